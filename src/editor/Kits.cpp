/*
 * Asks for a file name on the status line, then either brings that map file's objects into the
 * list or writes entries of the list out as a map file. Both commands probe the file before
 * reading or writing it, and hand a failure back in the Redraw instead of drawing it themselves.
 * Each works through a local ObjectList: a failed read therefore leaves app.list as it was, and a
 * write never alters it.
 */
#include "editor/Kits.h"

#include "base/LetterCase.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/GroupEditing.h"
#include "editor/Marks.h"
#include "editor/OpenMapFile.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"

#include <cstdlib>
#include <optional>

namespace gridward {

namespace {

// The name typed at a question on the status line; none when cancelled or left empty.
std::optional<std::string> askName(Console& console, std::string_view prompt) {
    console.setCursor(StatusRow, 1);
    console.setColour(ColourRole::Question);
    console.putText(fittedText("", StatusWidth));
    console.setCursor(StatusRow, 1);
    std::optional<std::string> name = console.readCancellableLine(prompt);
    // A name of blanks alone counts as empty. Leading blanks are dropped below, trailing ones stay
    // in the name.
    if (!name || name->find_first_not_of(' ') == std::string::npos) {
        return std::nullopt;
    }
    return name->substr(name->find_first_not_of(' '));
}

bool missing(ErrorCode code) {
    return code == ErrorCode::FileNotFound || code == ErrorCode::PathNotFound;
}

Redraw failed(std::string_view message, ErrorCode code) {
    Redraw redraw;
    redraw.errorMessage = message;
    redraw.errorCode = code;
    return redraw;
}

} // namespace

std::string kitFileName(App& app, const std::string& typed, std::string_view kitsFolder) {
    const std::string here = resolveDiskName(app, upperCased(typed), typed);
    // Only a missing file sends the search on to the kits folder; any other error keeps this name,
    // so that the caller meets the error and can show it. With kitsFolder "/kits" and "fort"
    // typed, the names given to the second lookup are "/kits/FORT" and "/kits/fort".
    if (kitsFolder.empty() || typed.find('/') != std::string::npos ||
        !missing(probeMapFile(here, app.files))) {
        return here;
    }
    std::string folder(kitsFolder);
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    return resolveDiskName(app, folder + upperCased(typed), folder + typed);
}

Redraw insertKit(App& app) {
    const std::optional<std::string> typed = askName(app.console, InsertKitPrompt);
    if (!typed) {
        return {};
    }
    const char* kits = std::getenv(KitsVariable);
    const std::string name = kitFileName(app, *typed, kits != nullptr ? kits : "");
    // The existence test first, so that a name of no file is never created by the reading.
    ObjectList kit{};
    ErrorCode code = probeMapFile(name, app.files);
    if (code == ErrorCode::None) {
        code = readMapFile(name, kit, app.files);
    }
    if (code != ErrorCode::None) {
        return failed("Error accessing file!", code);
    }
    // Entries count from 1, so the range starts at entry(1) and takes count objects; a kit without
    // entries gives an empty vector.
    std::vector<MapObject> objects(&kit.entry(1), &kit.entry(1) + kit.count);
    return insertObjects(app, objects, ListStep::Action::Insert);
}

Redraw writeKit(App& app) {
    const bool marked = app.marks.any();
    const std::optional<std::string> typed =
        askName(app.console, marked ? WriteMarkedPrompt : WriteAllPrompt);
    if (!typed) {
        return {};
    }
    const std::string fileName = upperCased(*typed);
    const std::string name = resolveDiskName(app, fileName, *typed);
    const ErrorCode probe = probeMapFile(name, app.files);
    if (probe != ErrorCode::None && !missing(probe)) {
        return failed("Unable to write to file!", probe);
    }
    // Any answer but "Y" ends the command with the existing file untouched; a missing file is
    // written without the question.
    if (probe == ErrorCode::None && askYesNo(app.console, ReplaceQuestion) != "Y") {
        return {};
    }
    ObjectList kit{};
    for (int i = 1; i <= app.list.count; ++i) {
        if (!marked || app.marks[std::size_t(i)]) {
            // The count is raised before it is used, as entries start at 1: with entries 2 and 5
            // marked, they become entries 1 and 2 of the kit.
            kit.entry(++kit.count) = app.list.entry(i);
        }
    }
    const WriteResult result = writeMapFile(name, kit, app.files);
    if (result.error != ErrorCode::None) {
        return failed("Unable to write to file!", result.error);
    }
    Redraw redraw;
    // Built by appending, where GCC's Release optimiser warned falsely of overlapping copies.
    redraw.message.append(" ")
        .append(std::to_string(result.written))
        .append(" objects written to ")
        .append(fileName);
    return redraw;
}

} // namespace gridward
