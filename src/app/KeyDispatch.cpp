/*
 * Looks an event up in the held or the plain list state, tries a key refused while holding again
 * as a list command, runs what it finds and merges both redraws.
 */
#include "app/KeyDispatch.h"

#include "app/CommandTable.h"
#include "console/InputEvent.h"
#include "editor/App.h"
#include "editor/MouseCommands.h"
#include "editor/StatusLine.h"

#include <algorithm>

namespace gridward {

Redraw dispatchCommand(App& app, const InputEvent& event) {
    const Command* command =
        findCommand(event, dragging(app) ? CommandState::Dragging : CommandState::List);
    Redraw ended;
    // Mouse reports and pastes are left out, so one that finds no command leaves the glyph held
    // and falls through to the empty Redraw.
    if (command == nullptr && dragging(app) && event.isKey()) {
        ended = endDrag(app);
        command = findCommand(event, CommandState::List);
    }
    if (event.isKey() && (command == nullptr || !command->continuesMoves)) {
        app.history.endRun(); // any key but a move ends a run of moves
    }
    if (command == nullptr || command->run == nullptr) {
        if (event.isKey()) {
            alertBeep(app.console);
        }
        return ended;
    }
    Redraw redraw = command->run(app, event);
    redraw.list = std::max(redraw.list, ended.list); // a band let go marked entries
    return redraw;
}

} // namespace gridward
