#include "app/KeyDispatch.h"

#include "app/CommandTable.h"
#include "console/InputEvent.h"
#include "editor/App.h"
#include "editor/MouseCommands.h"
#include "editor/StatusLine.h"

namespace gridward {

Redraw dispatchCommand(App& app, const InputEvent& event) {
    const Command* command =
        findCommand(event, dragging(app) ? CommandState::Dragging : CommandState::List);
    if (command == nullptr && dragging(app) && event.isKey()) {
        endDrag(app);
        command = findCommand(event, CommandState::List);
    }
    if (event.isKey() && (command == nullptr || !command->continuesMoves)) {
        app.history.endRun(); // any key but a move ends a run of moves
    }
    if (command == nullptr || command->run == nullptr) {
        if (event.isKey()) {
            alertBeep(app.console);
        }
        return {};
    }
    return command->run(app, event);
}

} // namespace gridward
