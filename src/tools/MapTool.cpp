#include "tools/MapTool.h"

#include "base/ErrorTable.h"
#include "base/LetterCase.h"
#include "catalogue/Catalogue.h"
#include "mapfile/FileAccess.h"
#include "mapfile/MapFile.h"
#include "mapfile/ObjectList.h"
#include "tools/MapImport.h"
#include "tools/MapListing.h"
#include "tools/SvgPlan.h"

#include <array>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>

namespace gridward {

namespace {

void showFailure(std::ostream& err, std::string_view name, std::string_view words) {
    err << ToolName << ": " << name << ": " << words << '\n';
}

int failWithCode(std::ostream& err, std::string_view name, int code) {
    showFailure(err, name, errorText(code));
    return ExitFailure;
}

ObjectCatalogue catalogueOf(int scheme) {
    ObjectCatalogue catalogue;
    clearCodeTable(catalogue);
    loadCatalogue(catalogue, scheme);
    return catalogue;
}

// The whole of an existing file.
int readWholeFile(const std::string& name, std::string& text) {
    FileHandle file;
    if (int code = openForReading(name, systemFileCalls(), file)) {
        return code;
    }
    std::array<unsigned char, 65536> chunk{};
    for (std::int64_t offset = 0;;) {
        std::size_t got = 0;
        if (int code = file.readAt(offset, chunk, got)) {
            return code;
        }
        text.append(reinterpret_cast<const char*>(chunk.data()), got);
        offset += static_cast<std::int64_t>(got);
        if (got < chunk.size()) {
            break;
        }
    }
    return file.close();
}

// Replaces a file's contents with text, creating it when missing, and syncs it.
int writeWholeFile(const std::string& name, std::string_view text) {
    FileHandle file;
    if (int code = openForUpdate(name, systemFileCalls(), file)) {
        return code;
    }
    auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size());
    if (int code = file.writeAt(0, data)) {
        return code;
    }
    if (file.length() > static_cast<std::int64_t>(text.size())) {
        if (int code = file.truncate(static_cast<std::int64_t>(text.size()))) {
            return code;
        }
    }
    if (int code = file.sync()) {
        return code;
    }
    return file.close();
}

// Output to standard output that does not arrive is a failure too.
int finishOutput(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        return failWithCode(err, "standard output", Err::DeviceIoError);
    }
    return ExitSuccess;
}

} // namespace

int listMap(const std::string& mapName, int scheme, std::ostream& out, std::ostream& err) {
    ObjectList list;
    if (int code = readExistingMapFile(mapName, list)) {
        return failWithCode(err, mapName, code);
    }
    out << mapListText(list, catalogueOf(scheme));
    return finishOutput(out, err);
}

int exportMap(const std::string& mapName, int scheme, std::ostream& out, std::ostream& err) {
    ObjectList list;
    if (int code = readExistingMapFile(mapName, list)) {
        return failWithCode(err, mapName, code);
    }
    out << mapCsvText(list, catalogueOf(scheme));
    return finishOutput(out, err);
}

int importMap(const std::string& csvName, const std::string& mapName, int scheme, std::istream& in,
              std::ostream& err) {
    std::string text;
    if (csvName == "-") {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return failWithCode(err, "standard input", Err::DeviceIoError);
        }
    } else if (int code = readWholeFile(csvName, text)) {
        return failWithCode(err, csvName, code);
    }
    ImportOutcome outcome = objectListFromCsv(text, catalogueOf(scheme));
    if (!outcome.reason.empty()) {
        std::string where = (csvName == "-" ? std::string("standard input") : csvName) + ":" +
                            std::to_string(outcome.faultLine);
        showFailure(err, where, outcome.reason);
        return ExitFailure;
    }
    WriteResult result = writeMapFile(mapName, outcome.list);
    if (result.error) {
        return failWithCode(err, mapName, result.error);
    }
    return ExitSuccess;
}

int renderMap(const std::string& mapName, int scheme, const std::string& outName, std::ostream& out,
              std::ostream& err) {
    ObjectList list;
    if (int code = readExistingMapFile(mapName, list)) {
        return failWithCode(err, mapName, code);
    }
    std::string svg = renderSvgPlan(list, catalogueOf(scheme), mapName, displayScheme(scheme).tag);
    if (outName.empty()) {
        out << svg;
        return finishOutput(out, err);
    }
    if (int code = writeWholeFile(outName, svg)) {
        return failWithCode(err, outName, code);
    }
    return ExitSuccess;
}

namespace {

// A command line taken apart.
struct ToolCommand {
    std::string subcommand;
    std::vector<std::string> operands;
    int scheme = 1;
    std::string outName;
    bool outGiven = false;
    bool help = false;
    bool version = false;
};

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
        } else if (word == "--scheme" || word.starts_with("--scheme=")) {
            if (auto problem = valueOf("--scheme", value); !problem.empty()) {
                return problem;
            }
            auto scheme = schemeNumber(value);
            if (!scheme) {
                return "unknown scheme '" + value + "' (cga, ega or hga)";
            }
            command.scheme = *scheme;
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

std::string checkOperands(const ToolCommand& command) {
    const std::string& sub = command.subcommand;
    std::size_t wanted = sub == "import" ? 2 : 1;
    if (sub != "list" && sub != "export" && sub != "import" && sub != "render") {
        return sub.empty() ? "no command given" : "unknown command '" + sub + "'";
    }
    if (command.operands.size() != wanted) {
        return sub + (wanted == 2 ? " takes CSVFILE and MAPFILE" : " takes one MAPFILE");
    }
    if (command.outGiven && sub != "render") {
        return "-o is an option of render only";
    }
    if (command.outGiven && command.outName.empty()) {
        return "-o needs a file name";
    }
    return "";
}

int usageError(std::ostream& err, std::string_view problem) {
    err << ToolName << ": " << problem << '\n' << MapToolUsage;
    return ExitUsage;
}

} // namespace

int runMapTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    ToolCommand command;
    std::string problem = parseCommandLine(args, command);
    if (problem.empty() && command.help) {
        out << MapToolUsage;
        return finishOutput(out, err);
    }
    if (problem.empty() && command.version) {
        out << ToolName << ' ' << GRIDWARD_VERSION << '\n';
        return finishOutput(out, err);
    }
    if (problem.empty()) {
        problem = checkOperands(command);
    }
    if (!problem.empty()) {
        return usageError(err, problem);
    }
    const std::vector<std::string>& names = command.operands;
    if (command.subcommand == "list") {
        return listMap(names[0], command.scheme, out, err);
    }
    if (command.subcommand == "export") {
        return exportMap(names[0], command.scheme, out, err);
    }
    if (command.subcommand == "import") {
        return importMap(names[0], names[1], command.scheme, in, err);
    }
    return renderMap(names[0], command.scheme, command.outName, out, err);
}

} // namespace gridward
