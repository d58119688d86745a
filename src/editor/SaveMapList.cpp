#include "editor/SaveMapList.h"

#include "editor/App.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"

#include <string>

namespace gridward {

void saveMapList(App& app, int keyCode) {
    WriteResult result = writeMapFile(app.loop.diskName, app.list, app.files, app.loop.seen,
                                      SaveCheck::UnlessChanged);
    if (result.changed) {
        if (askYesNo(app.console, ChangedQuestion) != "Y") {
            showStatus(app.console, app.catalogue.statusTitle, ColourRole::StatusTitle);
            return;
        }
        result = writeMapFile(app.loop.diskName, app.list, app.files, app.loop.seen,
                              SaveCheck::Overwrite);
    }
    if (result.error != 0) {
        showError(app.console, "Unable to write to file!", result.error);
        return;
    }
    if (result.changed) {
        // Another file took the name while this one was written: nothing is saved.
        alertBeep(app.console);
        showStatus(app.console, app.catalogue.statusTitle, ColourRole::StatusTitle);
        return;
    }
    std::string message(1, ' ');
    message += std::to_string(result.written);
    message += " objects saved to ";
    message += app.loop.fileName;
    showStatus(app.console, message, ColourRole::StatusMessage);
    app.list.modified = false;
    if (keyCode == QuitKeyCode) {
        waitAnyKey(app.console);
        app.loop.leaveFile = true;
    }
}

void leaveMapFile(App& app) {
    if (!app.list.modified) {
        app.loop.leaveFile = true;
        return;
    }
    if (askYesNo(app.console, LeaveQuestion) == "Y") {
        app.loop.leaveFile = true;
    }
    showStatus(app.console, app.catalogue.statusTitle, ColourRole::StatusTitle);
}

} // namespace gridward
