/*
 * Writes the list to disk and handles leaving the file, with or without a save. saveMapList first
 * asks for a write that holds back if the file has changed, and overwrites only after a Y. Until a
 * write succeeds, the modified flag, history mark and saved list stay as they were. Both functions
 * leave by setting app.loop.leaveFile and close nothing themselves.
 */
#include "editor/SaveMapList.h"

#include "editor/App.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"

#include <algorithm>
#include <string>

namespace gridward {

Redraw saveMapList(App& app, bool leaveAfter) {
    WriteResult result = writeMapFile(app.loop.diskName, app.list, app.files, &app.loop.seen,
                                      SaveCheck::UnlessChanged);
    if (result.changed) {
        // Any answer but Y ends here with the list still unsaved.
        if (askYesNo(app.console, ChangedQuestion) != "Y") {
            return {};
        }
        result = writeMapFile(app.loop.diskName, app.list, app.files, &app.loop.seen,
                              SaveCheck::Overwrite);
    }
    if (result.error != ErrorCode::None) {
        Redraw failed;
        failed.errorMessage = "Unable to write to file!";
        failed.errorCode = result.error;
        return failed;
    }
    if (result.changed) {
        // Another file took the name while this one was written: nothing is saved.
        alertBeep(app.console);
        return {};
    }
    std::string message(1, ' ');
    message += std::to_string(result.written);
    message += " objects saved to ";
    message += app.loop.fileName;
    app.list.modified = false;
    app.history.markSaved();
    app.loop.savedList = app.list;
    // With 90 entries and a limit of 85, entries 86 to 90 are left out of the saved list.
    app.loop.savedList.count = std::min(app.list.count, FileEntryLimit); // the rest is dropped
    if (leaveAfter) {
        // The message shows during the pause before the file is left.
        showStatus(app.console, message, ColourRole::StatusMessage);
        waitAnyKey(app.console);
        app.loop.leaveFile = true;
        return {ListChange::Nothing, true};
    }
    Redraw saved;
    saved.message = std::move(message);
    return saved;
}

void leaveMapFile(App& app) {
    if (!app.list.modified) {
        app.loop.leaveFile = true;
        return;
    }
    if (askYesNo(app.console, LeaveQuestion) == "Y") {
        app.loop.leaveFile = true;
    }
}

} // namespace gridward
