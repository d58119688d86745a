#include "tools/MapTool.h"

#include "base/LetterCase.h"
#include "base/Rounding.h"
#include "base/TerminalText.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapCheck.h"
#include "catalogue/MapComparison.h"
#include "mapfile/MapFile.h"
#include "mapfile/ObjectList.h"
#include "tools/MapDiffText.h"
#include "tools/MapEdit.h"
#include "tools/MapImport.h"
#include "tools/MapListing.h"
#include "tools/MapMerge.h"
#include "tools/PlanText.h"
#include "tools/SvgPlan.h"
#include "tools/TiledMap.h"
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
    bool quiet = false;  // check's --quiet
    bool plan = false;   // diff's --plan
    std::string format;  // export's --format: csv, tmx or tmj; "" for csv
    bool dryRun = false; // edit's --dry-run
    bool csv = false;    // stats' --csv
    std::string object;  // edit's --object
    bool objectGiven = false;
    std::string area; // --area of edit and find
    bool areaGiven = false;
    std::vector<std::pair<std::string, std::string>> edits; // edit's operations and values
};

int usageError(const ToolStreams& streams, std::string_view problem);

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

// One text form of each map named, in turn, each written as soon as it is made: with more
// than one, each headed by its name as head(1) heads files ("==> NAME <==", a blank line
// between). A map that cannot be read is reported and the others still printed; then the
// status is 1.
int printEachMap(const ToolCommand& command, const ToolStreams& streams,
                 const std::function<std::string(const ObjectList&)>& form) {
    int status = ExitSuccess;
    const bool headed = command.operands.size() > 1;
    bool printedAny = false;
    for (const std::string& mapName : command.operands) {
        ObjectList list;
        std::vector<FileIdentity> inputs;
        if (std::string words = readMapInput(mapName, streams.in, list, inputs); !words.empty()) {
            status = fail(streams, inputName(mapName), words);
            continue;
        }
        std::string out;
        if (headed) {
            out.append(printedAny ? "\n" : "")
                .append("==> ")
                .append(terminalSafe(inputName(mapName)))
                .append(" <==\n");
        }
        out += form(list);
        if (out.empty()) {
            continue;
        }
        printedAny = true;
        if (const int printed = print(streams, out, inputs); printed != ExitSuccess) {
            return printed;
        }
    }
    return status;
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

// export: CSV, or a Tiled map (--format tmx or tmj), to the standard output or -o's file.
int runExport(const ToolCommand& command, const ToolStreams& streams) {
    if (command.format.empty() || command.format == "csv") {
        if (!command.outGiven) {
            return printMapAs(command, streams, mapCsvText);
        }
    } else if (command.format != "tmx" && command.format != "tmj") {
        return usageError(streams, "--format takes csv, tmx or tmj, not '" + command.format + "'");
    }
    const std::string& mapName = command.operands[0];
    ObjectList list;
    std::vector<FileIdentity> inputs;
    if (std::string words = readMapInput(mapName, streams.in, list, inputs); !words.empty()) {
        return fail(streams, inputName(mapName), words);
    }
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    const std::string text =
        command.format == "tmx"
            ? tiledMapText(list, catalogue, TiledFormat::Tmx, titleName(mapName))
        : command.format == "tmj"
            ? tiledMapText(list, catalogue, TiledFormat::Tmj, titleName(mapName))
            : mapCsvText(list, catalogue);
    const std::string outName = command.outGiven ? command.outName : "-";
    return outputResult(streams, outName, writeOutput(outName, text, streams, inputs));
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

// The bytes read to tell a Tiled map from CSV, and the most a Tiled map may have.
constexpr std::size_t SniffLength = 4096;
constexpr std::size_t TiledReadLimit = std::size_t(16) << 20;

// A CSV source that gives the bytes already read first, then the rest of the descriptor.
CsvSource prefixedSource(const std::string& first, int fd) {
    return [first, given = std::size_t(0),
            rest = descriptorSource(fd)](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
        if (given < first.size()) {
            const std::size_t n = std::min(size, first.size() - given);
            first.copy(buffer, n, given);
            given += n;
            return std::ptrdiff_t(n);
        }
        return rest(buffer, size);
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
    // The first bytes tell the format: a Tiled map (TMX or TMJ) is read whole, CSV as a
    // stream, those bytes first.
    std::string start;
    if (int error = readUpTo(input.fd(), SniffLength, start)) {
        return fail(streams, inputName(csvName), systemWords(error));
    }
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    ImportOutcome outcome;
    if (const auto format = sniffTiledFormat(start)) {
        std::string& text = start;
        if (int error = readUpTo(input.fd(), TiledReadLimit + 1 - text.size(), text)) {
            return fail(streams, inputName(csvName), systemWords(error));
        }
        if (text.size() > TiledReadLimit) {
            return fail(streams, inputName(csvName),
                        "longer than " + std::to_string(TiledReadLimit >> 20) +
                            " MiB, more than a Tiled map of a map file needs");
        }
        TiledImport read = objectListFromTiled(text, *format, catalogue);
        if (!read.reason.empty()) {
            return fail(streams, inputName(csvName), read.reason);
        }
        outcome.list = read.list;
    } else {
        CsvStream stream(prefixedSource(start, input.fd()));
        outcome = objectListFromCsv(stream, catalogue);
        if (outcome.readError) {
            return fail(streams, inputName(csvName), systemWords(outcome.readError));
        }
        if (!outcome.reason.empty()) {
            return fail(streams, inputName(csvName) + ":" + std::to_string(outcome.faultLine),
                        outcome.reason);
        }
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
// the file's own), each map's lines written as soon as they are made; 0 when none has any, 1
// when one has, 2 when a file cannot be read.
int runCheck(const ToolCommand& command, const ToolStreams& streams) {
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
        std::string out;
        const std::string shown = terminalSafe(inputName(name));
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        for (const std::string& message : checkMapBytes({data, bytes.size()})) {
            out += shown + ": " + message + "\n";
        }
        for (const EntryProblem& problem : checkMapList(list, catalogue)) {
            out += shown + ":" + std::to_string(problem.entry) + ": " + problem.message + "\n";
        }
        problems = problems || !out.empty();
        if (!command.quiet && !out.empty()) {
            if (const int status = print(streams, out, inputs); status != ExitSuccess) {
                return status;
            }
        }
    }
    return unreadable ? ExitUsage : problems ? ExitFailure : ExitSuccess;
}

// Where a map's bytes go: the file named, or the standard output, which must not be a
// terminal (a map is binary: its bytes could be taken by a terminal as commands).
std::string refusedMapOutput(const std::string& name, const ToolStreams& streams) {
    return name == "-" && ::isatty(streams.out) ? "a map file is not written to a terminal" : "";
}

std::string mapBytes(const ObjectList& list) {
    const auto bytes = encodeMapBytes(list);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A place that may lie outside the map: "270,84".
std::string rawPlace(const MapObject& object) {
    return std::to_string(roundHalfEven(object.x)) + "," + std::to_string(roundHalfEven(object.y));
}

// What one side made of an object in a conflict: "150,84", "removed", or the object it
// became, "6 Gate, N/S at 150,60".
std::string sideWords(const std::optional<MapObject>& side, const MapObject& base,
                      const ObjectCatalogue& catalogue) {
    if (!side) {
        return "removed";
    }
    if (side->code == base.code) {
        return placeWords(*side);
    }
    return objectWords(*side, catalogue) + " at " + placeWords(*side);
}

std::string conflictLine(const MergeConflict& conflict, const ObjectCatalogue& catalogue) {
    if (conflict.noRoom) {
        return "CONFLICT " + objectWords(*conflict.theirs, catalogue) + ": theirs added at " +
               placeWords(*conflict.theirs) + ", no room in the map (" +
               std::to_string(FileEntryLimit) + " objects)\n";
    }
    return "CONFLICT " + objectWords(conflict.base, catalogue) + ": ours " +
           sideWords(conflict.ours, conflict.base, catalogue) + ", theirs " +
           sideWords(conflict.theirs, conflict.base, catalogue) + ", base " +
           placeWords(conflict.base) + "\n";
}

// merge: BASE OURS THEIRS, three-way by object, to OUT (-o; OURS itself may be OUT, as git's
// merge driver has it) or the standard output; 0 when merged cleanly, 1 with conflicts (one
// line each on standard error), 2 for trouble.
int runMerge(const ToolCommand& command, const ToolStreams& streams) {
    std::array<ObjectList, 3> lists;
    std::vector<FileIdentity> others; // base's and theirs' files, which OUT must not be
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string& name = command.operands[i];
        std::vector<FileIdentity> identity;
        if (std::string words = readMapInput(name, streams.in, lists[i], identity);
            !words.empty()) {
            (void)fail(streams, inputName(name), words);
            return ExitUsage;
        }
        if (i != 1) {
            others.insert(others.end(), identity.begin(), identity.end());
        }
    }
    const std::string outName = command.outGiven ? command.outName : "-";
    if (std::string words = refusedMapOutput(outName, streams); !words.empty()) {
        (void)fail(streams, outputName(outName), words);
        return ExitUsage;
    }
    const MapMerge merge = mergeMaps(lists[0], lists[1], lists[2]);
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    std::string lines;
    for (const MergeConflict& conflict : merge.conflicts) {
        lines += conflictLine(conflict, catalogue);
    }
    if (const std::string words = writeOutput(outName, mapBytes(merge.list), streams, others, true);
        !words.empty()) {
        (void)outputResult(streams, outName, words);
        return ExitUsage;
    }
    (void)writeAll(streams.err, lines); // nowhere left to report a failure of this write
    return merge.conflicts.empty() ? ExitSuccess : ExitFailure;
}

// The filter that --object (or find's WHAT) and --area make.
std::string filterOf(const ToolCommand& command, std::string_view what, ObjectFilter& filter) {
    std::string problem = parseObjectFilter(what, catalogueOf(command.scheme), filter);
    if (problem.empty() && command.areaGiven) {
        problem = parseArea(command.area, filter);
    }
    return problem;
}

// The one edit that the options name, or the reason there is none.
std::string editingOf(const ToolCommand& command, MapEditing& editing) {
    if (command.edits.size() != 1) {
        return "edit takes one of --move, --replace, --delete, --mirror and --rotate";
    }
    const auto& [option, value] = command.edits.front();
    const auto number = [](std::string_view text, int& out) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && error == std::errc{} && end == text.data() + text.size();
    };
    if (option == "--move") {
        editing.kind = MapEditing::Kind::Move;
        const std::size_t comma = value.find(',');
        if (comma == std::string::npos || !number(value.substr(0, comma), editing.dx) ||
            !number(value.substr(comma + 1), editing.dy) || std::abs(editing.dx) > 255 ||
            std::abs(editing.dy) > 255) {
            return "--move takes DX,DY, each -255 to 255, not '" + value + "'";
        }
    } else if (option == "--replace") {
        editing.kind = MapEditing::Kind::Replace;
        const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
        int object = 0;
        if (!number(value, object) || object < 1 || object > catalogue.entryCount) {
            return "--replace takes an object number 1-" + std::to_string(catalogue.entryCount) +
                   ", not '" + value + "'";
        }
        editing.code = catalogue.codeOfNumber[std::size_t(object)];
    } else if (option == "--delete") {
        editing.kind = MapEditing::Kind::Delete;
    } else if (option == "--mirror") {
        editing.kind = MapEditing::Kind::Turn;
        const std::string axis = lowerCased(value);
        if (axis != "x" && axis != "y") {
            return "--mirror takes x (east and west change places) or y, not '" + value + "'";
        }
        editing.turn = axis == "x" ? Turn::MirrorX : Turn::MirrorY;
    } else {
        editing.kind = MapEditing::Kind::Turn;
        if (value == "90") {
            editing.turn = Turn::Quarter;
        } else if (value == "180") {
            editing.turn = Turn::Half;
        } else if (value == "270" || value == "-90") {
            editing.turn = Turn::ThreeQuarters;
        } else {
            return "--rotate takes 90, 180 or 270 (degrees clockwise), not '" + value + "'";
        }
    }
    return "";
}

// "48 maps changed, 2 refused, 150 unchanged", with ", 1 failed" when one could not be read
// or written.
std::string editSummary(int changed, int refused, int unchanged, int failed) {
    std::string line = " ";
    line.append(std::to_string(changed))
        .append(changed == 1 ? " map" : " maps")
        .append(" changed, ")
        .append(std::to_string(refused))
        .append(" refused, ")
        .append(std::to_string(unchanged))
        .append(" unchanged");
    if (failed != 0) {
        line.append(", ").append(std::to_string(failed)).append(" failed");
    }
    return line + "\n";
}

// edit: one edit of the objects the filters take, in every map named, each map rewritten in
// place as the editor saves (the file systems synced once at the end, before the summary)
// or, with --dry-run, its changes printed as diff prints them. A map where an object would leave
// 0-255 is left as it is and reported; 0 when none was refused, 1 when one was, 2 for trouble.
int runEdit(const ToolCommand& command, const ToolStreams& streams) {
    MapEditing editing;
    ObjectFilter filter;
    std::string problem = editingOf(command, editing);
    if (problem.empty()) {
        problem = filterOf(command, command.objectGiven ? command.object : "", filter);
    }
    if (!problem.empty()) {
        return usageError(streams, problem);
    }
    const ObjectCatalogue& catalogue = catalogueOf(command.scheme);
    const ObjectNames names = objectNamesOf(catalogue);
    const bool headed = command.operands.size() > 1;
    int changed = 0;
    int refused = 0;
    int unchanged = 0;
    int failed = 0;
    bool printedAny = false;
    FileSystemSyncs syncs;
    for (const std::string& name : command.operands) {
        // Read and written through one descriptor, in place, as the editor saves.
        MapInPlace file;
        std::string earlier;
        if (std::string words = file.open(name, MapReadLimit, earlier, command.dryRun);
            !words.empty()) {
            (void)fail(streams, name, words);
            ++failed;
            continue;
        }
        ObjectList list;
        decodeMapBytes({reinterpret_cast<const unsigned char*>(earlier.data()), earlier.size()},
                       list);
        std::vector<FileIdentity> inputs;
        if (auto identity = regularFileIdentity(file.fd())) {
            inputs.push_back(*identity);
        }
        const EditOutcome outcome = editMap(list, editing, filter);
        const std::string shown = terminalSafe(name);
        if (outcome.refusedEntry != 0) {
            const MapObject& object = list.entry(outcome.refusedEntry);
            (void)fail(streams, name + ":" + std::to_string(outcome.refusedEntry),
                       names.of(object) + " at " + placeWords(object) + " would go to " +
                           rawPlace(outcome.refusedAt) +
                           ", outside 0-255: the map is left as it was");
            ++refused;
            continue;
        }
        const std::string bytes = mapBytes(outcome.list);
        if (bytes == mapBytes(list)) {
            ++unchanged;
            continue;
        }
        for (const int entry : outcome.unturned) {
            (void)fail(streams, name + ":" + std::to_string(entry),
                       names.of(list.entry(entry)) +
                           " has no form that points the new way: it keeps its code");
        }
        if (command.dryRun) {
            std::string out;
            if (headed) {
                out.append(printedAny ? "\n" : "").append("==> ").append(shown).append(" <==\n");
            }
            out += mapChangeLines(outcome.changes, names);
            printedAny = true;
            if (const int printed = print(streams, out, inputs); printed != ExitSuccess) {
                return ExitUsage;
            }
        } else if (std::string words = file.write(bytes); !words.empty()) {
            (void)fail(streams, name, words);
            ++failed;
            continue;
        } else {
            syncs.note(file.fd());
        }
        ++changed;
    }
    // Nothing is taken as written before it is on the disk.
    if (std::string words = syncs.syncAll(); !words.empty()) {
        (void)fail(streams, "sync", words);
        failed += changed;
        changed = 0;
    }
    (void)writeAll(streams.err, editSummary(changed, refused, unchanged, failed));
    return failed != 0 ? ExitUsage : refused != 0 ? ExitFailure : ExitSuccess;
}

// find WHAT MAP...: every entry holding such an object, as FILE:ENTRY: 5 Hangar, N/S at
// 150,84; 0 when one is found, 1 when none, 2 for trouble, as grep has it.
int runFind(const ToolCommand& command, const ToolStreams& streams) {
    ObjectFilter filter;
    if (std::string problem = filterOf(command, command.operands[0], filter); !problem.empty()) {
        return usageError(streams, problem);
    }
    const ObjectNames names = objectNamesOf(catalogueOf(command.scheme));
    bool found = false;
    bool trouble = false;
    for (std::size_t m = 1; m < command.operands.size(); ++m) {
        const std::string& name = command.operands[m];
        ObjectList list;
        std::vector<FileIdentity> inputs;
        if (std::string words = readMapInput(name, streams.in, list, inputs); !words.empty()) {
            (void)fail(streams, inputName(name), words);
            trouble = true;
            continue;
        }
        std::string out;
        const std::string shown = terminalSafe(inputName(name));
        for (int i = 1; i <= list.count; ++i) {
            if (takes(filter, list.entry(i))) {
                out += shown + ":" + std::to_string(i) + ": " + names.of(list.entry(i)) + " at " +
                       placeWords(list.entry(i)) + "\n";
            }
        }
        found = found || !out.empty();
        if (!out.empty()) {
            if (print(streams, out, inputs) != ExitSuccess) {
                return ExitUsage;
            }
        }
    }
    return trouble ? ExitUsage : found ? ExitSuccess : ExitFailure;
}

// stats MAP...: how many objects of each kind each map holds, a row a map, and the totals;
// with --csv as CSV.
int runStats(const ToolCommand& command, const ToolStreams& streams) {
    constexpr std::size_t Kinds = std::size_t(ObjectKind::Unknown) + 1;
    ObjectFilter filter;
    (void)parseObjectFilter("", catalogueOf(command.scheme), filter); // each code's kind
    // The columns' widths, from what the names and the largest totals need, so that each row
    // is written as soon as its map is read.
    std::size_t nameWidth = 4;
    for (const std::string& name : command.operands) {
        nameWidth = std::max(nameWidth, terminalSafe(inputName(name)).size());
    }
    const std::size_t countWidth =
        std::to_string(std::size_t(ListCapacity) * command.operands.size()).size();
    std::vector<std::string> headings{"file"};
    for (std::size_t k = 0; k < Kinds; ++k) {
        headings.emplace_back(kindName(ObjectKind(k)));
    }
    headings.emplace_back("total");
    const auto row = [&](const std::vector<std::string>& fields) {
        std::string line;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (command.csv) {
                line.append(f == 0 ? "" : ",").append(csvField(fields[f]));
            } else if (f == 0) {
                line.append(fields[f]).append(nameWidth - std::min(nameWidth, fields[f].size()),
                                              ' ');
            } else {
                const std::size_t width = std::max(countWidth, headings[f].size());
                line.append(" ")
                    .append(width - std::min(width, fields[f].size()), ' ')
                    .append(fields[f]);
            }
        }
        return line + (command.csv ? "\r\n" : "\n");
    };
    if (const int printed = print(streams, row(headings)); printed != ExitSuccess) {
        return printed;
    }
    int status = ExitSuccess;
    std::array<std::size_t, Kinds + 1> totals{};
    for (const std::string& name : command.operands) {
        ObjectList list;
        std::vector<FileIdentity> inputs;
        if (std::string words = readMapInput(name, streams.in, list, inputs); !words.empty()) {
            status = fail(streams, inputName(name), words);
            continue;
        }
        std::array<std::size_t, Kinds + 1> counts{};
        for (int i = 1; i <= list.count; ++i) {
            const int code = toByte(list.entry(i).code);
            if (code != EmptyCode) {
                ++counts[std::size_t(filter.kindOfCode[std::size_t(code)])];
                ++counts[Kinds];
            }
        }
        std::vector<std::string> fields{command.csv ? inputName(name)
                                                    : terminalSafe(inputName(name))};
        for (std::size_t k = 0; k <= Kinds; ++k) {
            fields.push_back(std::to_string(counts[k]));
            totals[k] += counts[k];
        }
        if (const int printed = print(streams, row(fields), inputs); printed != ExitSuccess) {
            return printed;
        }
    }
    std::vector<std::string> fields{command.csv ? "" : "TOTAL"};
    for (std::size_t k = 0; k <= Kinds; ++k) {
        fields.push_back(std::to_string(totals[k]));
    }
    const int printed = print(streams, row(fields));
    return printed != ExitSuccess ? printed : status;
}

// tiled-types: Tiled's object types file, a type for each kind.
int runTiledTypes(const ToolCommand& command, const ToolStreams& streams) {
    const std::string outName = command.outGiven ? command.outName : "-";
    const std::string words =
        writeOutput(outName, tiledObjectTypesText(catalogueOf(command.scheme)), streams, {});
    return outputResult(streams, outName, words);
}

// The subcommands; a new one is one more row.
struct Subcommand {
    std::string_view name;
    std::size_t operands;          // file names it takes at least
    std::size_t mostOperands;      // and at most; 0: no limit
    std::string_view operandWords; // what a wrong count of them is told
    bool takesOutput;              // -o applies
    int (*run)(const ToolCommand&, const ToolStreams&);
};

constexpr std::array<Subcommand, 13> Subcommands = {{
    {"list", 1, 0, "one MAPFILE or more", false, runList},
    {"export", 1, 1, "one MAPFILE", true, runExport},
    {"text", 1, 0, "one MAPFILE or more", false, runText},
    {"import", 2, 2, "INFILE and MAPFILE", false, runImport},
    {"render", 1, 1, "one MAPFILE", true, runRender},
    {"show", 1, 0, "one MAPFILE or more", false, runShow},
    {"check", 1, 0, "one MAPFILE or more", false, runCheck},
    {"diff", 2, 2, "OLDFILE and NEWFILE", false, runDiff},
    {"merge", 3, 3, "BASE, OURS and THEIRS", true, runMerge},
    {"edit", 1, 0, "one MAPFILE or more", false, runEdit},
    {"find", 2, 0, "WHAT and one MAPFILE or more", false, runFind},
    {"stats", 1, 0, "one MAPFILE or more", false, runStats},
    {"tiled-types", 0, 0, "no file name", true, runTiledTypes},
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

// The options that take a value, as --name VALUE or --name=VALUE, beside those of their own.
constexpr std::array<std::string_view, 7> ValuedOptions = {
    "--format", "--object", "--area", "--move", "--replace", "--mirror", "--rotate"};

// The option of options that word is, alone or with "=VALUE"; "" when none.
std::string_view optionNamed(std::string_view word,
                             const std::array<std::string_view, 7>& options) {
    for (const std::string_view option : options) {
        if (word == option || (word.starts_with(option) && word.size() > option.size() &&
                               word[option.size()] == '=')) {
            return option;
        }
    }
    return {};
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
        } else if (word == "--dry-run" || word == "-n") {
            command.dryRun = true;
        } else if (word == "--csv") {
            command.csv = true;
        } else if (word == "--delete") {
            command.edits.emplace_back(word, "");
        } else if (const std::string_view option = optionNamed(word, ValuedOptions);
                   !option.empty()) {
            if (auto problem = valueOf(option, value); !problem.empty()) {
                return problem;
            }
            if (option == "--format") {
                command.format = lowerCased(value);
            } else if (option == "--object") {
                command.object = value;
                command.objectGiven = true;
            } else if (option == "--area") {
                command.area = value;
                command.areaGiven = true;
            } else {
                command.edits.emplace_back(option, value);
            }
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
    const std::size_t most = subcommand->operands == 0 ? 0 : subcommand->mostOperands;
    if (command.operands.size() < subcommand->operands ||
        (most != 0 && command.operands.size() > most) ||
        (subcommand->operands == 0 && !command.operands.empty())) {
        return sub + " takes " + std::string(subcommand->operandWords);
    }
    // Standard input is read once: a second - would read nothing and call that a map.
    // (import's second operand is its output, where - is standard output.)
    const auto inputsEnd = sub == "import" ? command.operands.begin() + 1 : command.operands.end();
    if (std::count(command.operands.begin(), inputsEnd, "-") > 1) {
        return "standard input (-) can be read only once";
    }
    if (command.outGiven && !subcommand->takesOutput) {
        return "-o is an option of render, export, merge and tiled-types only";
    }
    if (!command.format.empty() && sub != "export") {
        return "--format is an option of export only";
    }
    if ((command.dryRun || command.objectGiven || !command.edits.empty()) && sub != "edit") {
        return "--dry-run, --object, --move, --replace, --delete, --mirror and --rotate are "
               "options of edit only";
    }
    if (command.areaGiven && sub != "edit" && sub != "find") {
        return "--area is an option of edit and find only";
    }
    if (command.csv && sub != "stats") {
        return "--csv is an option of stats only";
    }
    if (sub == "edit" && std::find(command.operands.begin(), command.operands.end(), "-") !=
                             command.operands.end()) {
        return "edit changes each map in its file: a file name, not -";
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
