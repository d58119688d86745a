#include "tools/MapTool.h"

#include "base/LetterCase.h"
#include "base/TerminalText.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapCheck.h"
#include "catalogue/MapComparison.h"
#include "mapfile/MapFile.h"
#include "mapfile/ObjectList.h"
#include "tools/MapDiffText.h"
#include "tools/MapImport.h"
#include "tools/MapListing.h"
#include "tools/PlanText.h"
#include "tools/SvgPlan.h"
#include "tools/ToolInput.h"
#include "tools/ToolOutput.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>

namespace gridward {

namespace {

// A command line taken apart.
struct ToolCommand {
    std::string subcommand;
    std::vector<std::string> operands;
    int scheme = 1;
    int width = 0; // show's --width; 0 when not given
    std::string outName;
    bool outGiven = false;
    bool help = false;
    bool version = false;
    bool quiet = false; // check's --quiet
    bool plan = false;  // diff's --plan
};

// Shows "gridward-map: NAME: WORDS" on standard error; returns the failure status.
int fail(const ToolStreams& streams, std::string_view name, std::string_view words) {
    std::string line =
        std::string(ToolName) + ": " + terminalSafe(name) + ": " + terminalSafe(words) + "\n";
    (void)writeAll(streams.err, line); // nowhere left to report a failure of this write
    return ExitFailure;
}

// What a write to the output called name gave: nothing, or a failure shown. A reader that
// has gone (| head) ends the tool quietly, by the signal, as the usual filters end.
int outputResult(const ToolStreams& streams, const std::string& name, const std::string& words) {
    if (words == systemWords(EPIPE)) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    return words.empty() ? ExitSuccess : fail(streams, outputName(name), words);
}

// Writes text to the standard output; a write that fails is a failure too.
int print(const ToolStreams& streams, std::string_view text,
          const std::vector<FileIdentity>& inputs = {}) {
    return outputResult(streams, "-", writeOutput("-", text, streams, inputs));
}

// The name a picture's title shows: the file's base name.
std::string titleName(const std::string& name) {
    if (name == "-") {
        return "standard input";
    }
    std::string path = name;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// One text form of each map named, in turn: with more than one, each headed by its name as
// head(1) heads files ("==> NAME <==", a blank line between). A map that cannot be read is
// reported and the others still printed; then the status is 1.
int printEachMap(const ToolCommand& command, const ToolStreams& streams,
                 const std::function<std::string(const ObjectList&)>& form) {
    int status = ExitSuccess;
    const bool headed = command.operands.size() > 1;
    std::string out;
    std::vector<FileIdentity> inputs;
    for (std::size_t i = 0; i < command.operands.size(); ++i) {
        const std::string& mapName = command.operands[i];
        ObjectList list;
        if (std::string words = readMapInput(mapName, streams.in, list, inputs); !words.empty()) {
            status = fail(streams, inputName(mapName), words);
            continue;
        }
        if (headed) {
            out.append(out.empty() ? "" : "\n")
                .append("==> ")
                .append(terminalSafe(inputName(mapName)))
                .append(" <==\n");
        }
        out += form(list);
    }
    const int printed = out.empty() ? ExitSuccess : print(streams, out, inputs);
    return printed != ExitSuccess ? printed : status;
}

// list, export and text: one text form of each map.
int printMapAs(const ToolCommand& command, const ToolStreams& streams,
               std::string (*form)(const ObjectList&, const ObjectCatalogue&)) {
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    return printEachMap(command, streams,
                        [&](const ObjectList& list) { return form(list, catalogue); });
}

int runList(const ToolCommand& command, const ToolStreams& streams) {
    return printMapAs(command, streams, mapListText);
}

int runExport(const ToolCommand& command, const ToolStreams& streams) {
    return printMapAs(command, streams, mapCsvText);
}

int runText(const ToolCommand& command, const ToolStreams& streams) {
    return printMapAs(command, streams, mapDiffText);
}

// A CSV source on a descriptor.
CsvSource descriptorSource(int fd) {
    return [fd](char* buffer, std::size_t size) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, size);
            if (n >= 0 || errno != EINTR) {
                return n >= 0 ? static_cast<std::ptrdiff_t>(n)
                              : -static_cast<std::ptrdiff_t>(errno);
            }
        }
    };
}

int runImport(const ToolCommand& command, const ToolStreams& streams) {
    const std::string& csvName = command.operands[0];
    const std::string& mapName = command.operands[1];
    // A map is binary: its bytes could be taken by a terminal as commands.
    if (mapName == "-" && ::isatty(streams.out)) {
        return fail(streams, outputName(mapName), "a map file is not written to a terminal");
    }
    InputStream input;
    if (int error = openInput(csvName, streams.in, input)) {
        return fail(streams, inputName(csvName), systemWords(error));
    }
    std::vector<FileIdentity> inputs;
    if (auto identity = regularFileIdentity(input.fd())) {
        inputs.push_back(*identity);
    }
    if (std::string words = refusedOutput(mapName, streams.out, inputs); !words.empty()) {
        return fail(streams, outputName(mapName), words);
    }
    CsvStream stream(descriptorSource(input.fd()));
    ImportOutcome outcome = objectListFromCsv(stream, catalogueOf(command.scheme));
    if (outcome.readError) {
        return fail(streams, inputName(csvName), systemWords(outcome.readError));
    }
    if (!outcome.reason.empty()) {
        return fail(streams, inputName(csvName) + ":" + std::to_string(outcome.faultLine),
                    outcome.reason);
    }
    const auto bytes = encodeMapBytes(outcome.list);
    // Bytes past a map's 256 are kept, as the editor's save keeps them.
    std::string words = writeOutput(
        mapName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        streams, inputs, true);
    return outputResult(streams, mapName, words);
}

int runRender(const ToolCommand& command, const ToolStreams& streams) {
    const std::string& mapName = command.operands[0];
    ObjectList list;
    std::vector<FileIdentity> inputs;
    if (std::string words = readMapInput(mapName, streams.in, list, inputs); !words.empty()) {
        return fail(streams, inputName(mapName), words);
    }
    std::string svg = renderSvgPlan(list, catalogueOf(command.scheme), titleName(mapName),
                                    displayScheme(command.scheme).tag);
    const std::string outName = command.outGiven ? command.outName : "-";
    std::string words = writeOutput(outName, svg, streams, inputs);
    return outputResult(streams, outName, words);
}

// How a text plan is drawn where it goes: a terminal's width and colours unless NO_COLOR
// is set, else 64 columns of plain text.
struct PlanLook {
    int width = PipeShowWidth;
    bool colour = false;
};

PlanLook planLookFor(const ToolCommand& command, const ToolStreams& streams) {
    const bool toTerminal = ::isatty(streams.out) != 0;
    winsize size{};
    const bool sized = toTerminal && ::ioctl(streams.out, TIOCGWINSZ, &size) == 0;
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    // No colour where it is not wanted, nor on a terminal that has none.
    PlanLook look;
    look.colour = toTerminal && (noColour == nullptr || *noColour == '\0') &&
                  !(term != nullptr && std::string_view{term} == "dumb");
    look.width = showWidth(command.width, toTerminal, sized ? int(size.ws_col) : 0,
                           sized ? int(size.ws_row) : 0);
    return look;
}

int runShow(const ToolCommand& command, const ToolStreams& streams) {
    const PlanLook look = planLookFor(command, streams);
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    return printEachMap(command, streams, [&](const ObjectList& list) {
        return planText(drawPlan(list, catalogue, look.width, 0), look.colour);
    });
}

// diff: the changes from OLD to NEW, one line each, and with --plan NEW's plan with them
// marked; 0 when the maps hold the same objects, 1 when they differ, 2 for trouble, as
// diff(1) has it.
int runDiff(const ToolCommand& command, const ToolStreams& streams) {
    std::array<ObjectList, 2> lists;
    std::vector<FileIdentity> inputs;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string& name = command.operands[i];
        if (std::string words = readMapInput(name, streams.in, lists[i], inputs); !words.empty()) {
            (void)fail(streams, inputName(name), words);
            return ExitUsage;
        }
    }
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    const MapComparison comparison = compareMaps(lists[0], lists[1]);
    std::string out = mapChangeLines(comparison, catalogue);
    if (command.plan) {
        const PlanLook look = planLookFor(command, streams);
        out += out.empty() ? "" : "\n";
        out += planText(diffPlan(lists[1], comparison, catalogue, look.width), look.colour);
        out += DiffPlanKey;
    }
    if (!out.empty()) {
        if (const int printed = print(streams, out, inputs); printed != ExitSuccess) {
            return ExitUsage;
        }
    }
    return comparison.same() ? ExitSuccess : ExitFailure;
}

// check: every problem of each map, one line each as FILE:ENTRY: message (FILE: message for
// the file's own); 0 when none has any, 1 when one has, 2 when a file cannot be read.
int runCheck(const ToolCommand& command, const ToolStreams& streams) {
    std::string out;
    bool problems = false;
    bool unreadable = false;
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    for (const std::string& name : command.operands) {
        ObjectList list;
        std::vector<FileIdentity> inputs;
        std::string bytes;
        if (std::string words = readMapInput(name, streams.in, list, inputs, &bytes);
            !words.empty()) {
            (void)fail(streams, inputName(name), words);
            unreadable = true;
            continue;
        }
        const std::string shown = terminalSafe(inputName(name));
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        for (const std::string& message : checkMapBytes({data, bytes.size()})) {
            out += shown + ": " + message + "\n";
            problems = true;
        }
        for (const EntryProblem& problem : checkMapList(list, catalogue)) {
            out += shown + ":" + std::to_string(problem.entry) + ": " + problem.message + "\n";
            problems = true;
        }
    }
    if (!command.quiet && !out.empty()) {
        if (const int status = print(streams, out); status != ExitSuccess) {
            return status;
        }
    }
    return unreadable ? ExitUsage : problems ? ExitFailure : ExitSuccess;
}

// The subcommands; a new one is one more row.
struct Subcommand {
    std::string_view name;
    std::size_t operands;          // file names it takes; 0: one or more
    std::string_view operandWords; // what a wrong count of them is told
    bool takesOutput;              // -o applies
    int (*run)(const ToolCommand&, const ToolStreams&);
};

constexpr std::array<Subcommand, 8> Subcommands = {{
    {"list", 0, "one MAPFILE or more", false, runList},
    {"export", 1, "one MAPFILE", false, runExport},
    {"text", 0, "one MAPFILE or more", false, runText},
    {"import", 2, "CSVFILE and MAPFILE", false, runImport},
    {"render", 1, "one MAPFILE", true, runRender},
    {"show", 0, "one MAPFILE or more", false, runShow},
    {"check", 0, "one MAPFILE or more", false, runCheck},
    {"diff", 2, "OLDFILE and NEWFILE", false, runDiff},
}};

const Subcommand* findSubcommand(std::string_view name) {
    for (const Subcommand& subcommand : Subcommands) {
        if (subcommand.name == name) {
            return &subcommand;
        }
    }
    return nullptr;
}

std::optional<int> schemeNumber(std::string_view name) {
    const std::string lower = lowerCased(name);
    for (int s = 1; s <= 3; ++s) {
        if (lower == lowerCased(displayScheme(s).tag)) {
            return s;
        }
    }
    return std::nullopt;
}

// Takes the words apart; returns the problem of a word it cannot take, or "".
std::string parseCommandLine(const std::vector<std::string>& args, ToolCommand& command) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        auto valueOf = [&](std::string_view option, std::string& value) -> std::string {
            if (word.size() > option.size() && word[option.size()] == '=') {
                value = word.substr(option.size() + 1);
                return "";
            }
            if (i + 1 >= args.size()) {
                return "option " + std::string(option) + " needs a value";
            }
            value = args[++i];
            return "";
        };
        std::string value;
        if (optionsEnded || word == "-" || !word.starts_with("-")) {
            (command.subcommand.empty() ? command.subcommand : command.operands.emplace_back()) =
                word;
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            command.help = true;
        } else if (word == "--version") {
            command.version = true;
        } else if (word == "--quiet" || word == "-q") {
            command.quiet = true;
        } else if (word == "--plan") {
            command.plan = true;
        } else if (word == "--scheme" || word.starts_with("--scheme=")) {
            if (auto problem = valueOf("--scheme", value); !problem.empty()) {
                return problem;
            }
            auto scheme = schemeNumber(value);
            if (!scheme) {
                return "unknown scheme '" + value + "' (cga, ega or hga)";
            }
            command.scheme = *scheme;
        } else if (word == "--width" || word.starts_with("--width=")) {
            if (auto problem = valueOf("--width", value); !problem.empty()) {
                return problem;
            }
            int width = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), width);
            if (error != std::errc{} || end != value.data() + value.size() ||
                width < ShowMinWidth || width > ShowMaxWidth) {
                return "--width takes a number from " + std::to_string(ShowMinWidth) + " to " +
                       std::to_string(ShowMaxWidth) + ", not '" + value + "'";
            }
            command.width = width;
        } else if (word == "-o" || word == "--output" || word.starts_with("--output=")) {
            if (auto problem = valueOf(word == "-o" ? "-o" : "--output", value); !problem.empty()) {
                return problem;
            }
            command.outName = value;
            command.outGiven = true;
        } else {
            return "unknown option '" + word + "'";
        }
    }
    return "";
}

std::string checkOperands(const ToolCommand& command, const Subcommand* subcommand) {
    const std::string& sub = command.subcommand;
    if (subcommand == nullptr) {
        return sub.empty() ? "no command given" : "unknown command '" + sub + "'";
    }
    if (subcommand->operands == 0 ? command.operands.empty()
                                  : command.operands.size() != subcommand->operands) {
        return sub + " takes " + std::string(subcommand->operandWords);
    }
    // Standard input is read once: a second - would read nothing and call that a map.
    // (import's second operand is its output, where - is standard output.)
    const auto inputsEnd = sub == "import" ? command.operands.begin() + 1 : command.operands.end();
    if (std::count(command.operands.begin(), inputsEnd, "-") > 1) {
        return "standard input (-) can be read only once";
    }
    if (command.outGiven && !subcommand->takesOutput) {
        return "-o is an option of render only";
    }
    if (command.width != 0 && sub != "show" && !(sub == "diff" && command.plan)) {
        return "--width is an option of show and diff --plan only";
    }
    if (command.plan && sub != "diff") {
        return "--plan is an option of diff only";
    }
    if (command.quiet && sub != "check") {
        return "--quiet is an option of check only";
    }
    if (command.outGiven && command.outName.empty()) {
        return "-o needs a file name";
    }
    return "";
}

// Two lines, as the usual tools give them: what is wrong, and where to look.
int usageError(const ToolStreams& streams, std::string_view problem) {
    std::string text = std::string(ToolName) + ": " + terminalSafe(problem) + "\n";
    text += "Try '" + std::string(ToolName) + " --help'.\n";
    (void)writeAll(streams.err, text);
    return ExitUsage;
}

} // namespace

int runMapTool(const std::vector<std::string>& args, const ToolStreams& streams) {
    ToolCommand command;
    std::string problem = parseCommandLine(args, command);
    if (problem.empty() && command.help) {
        return print(streams, MapToolUsage);
    }
    if (problem.empty() && command.version) {
        return print(streams, std::string(ToolName) + " " + GRIDWARD_VERSION + "\n");
    }
    const Subcommand* subcommand = findSubcommand(command.subcommand);
    if (problem.empty()) {
        problem = checkOperands(command, subcommand);
    }
    if (!problem.empty()) {
        return usageError(streams, problem);
    }
    return subcommand->run(command, streams);
}

} // namespace gridward
