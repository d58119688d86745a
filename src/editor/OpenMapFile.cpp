/*
 * Brings a map file into the app's list and resets the state that editing starts from. The file is
 * probed before it is read, so a missing one can be offered for creation and other probe failures
 * are reported without touching the list. The read also fills app.loop.seen, which later saves
 * hand to the writer.
 */
#include "editor/OpenMapFile.h"

#include "base/ErrorTable.h"
#include "editor/App.h"
#include "editor/StatusLine.h"
#include "mapfile/FileAccess.h"
#include "mapfile/MapFile.h"

namespace gridward {

namespace {

bool reportLoadFailure(App& app, ErrorCode code) {
    showError(app.console, "Error accessing file!", code);
    waitAnyKey(app.console);
    return false;
}

} // namespace

bool openMapFile(App& app, const std::string& name) {
    app.loop.seen = {};
    const ErrorCode probe = probeMapFile(name, app.files);
    if (probe == ErrorCode::FileNotFound) {
        if (askYesNo(app.console, CreateQuestion) != "Y") {
            return false;
        }
    } else if (probe != ErrorCode::None) {
        return reportLoadFailure(app, probe);
    }

    const ErrorCode loaded = readMapFile(name, app.list, app.files, &app.loop.seen);
    if (loaded != ErrorCode::None) {
        return reportLoadFailure(app, loaded);
    }
    app.list.modified = false;
    app.history.clear(); // a new file starts a new history
    // An empty file still gives the cursor one entry to stand on; added before savedList is
    // copied, it is no difference from the saved list.
    if (app.list.count == 0) {
        app.list.count = 1;
        app.list.entry(1) = EmptyEntry;
    }
    app.loop.savedList = app.list;
    return true;
}

TitleFacts fileFacts(const App& app) {
    return {app.loop.fileName, app.loop.place, app.loop.files, app.list.modified,
            app.loop.seen.readOnly};
}

std::string resolveDiskName(App& app, const std::string& upperName, const std::string& typedName) {
    if (upperName == typedName) {
        return upperName;
    }
    const ErrorCode probe = probeMapFile(upperName, app.files);
    // Any other failure keeps the upper-cased name.
    const bool missing = probe == ErrorCode::FileNotFound || probe == ErrorCode::PathNotFound;
    return missing ? typedName : upperName;
}

} // namespace gridward
