#include "editor/ShellOut.h"

#include "console/Console.h"
#include "editor/StatusLine.h"

namespace gridward {

Redraw shellOut(Console& console) {
    drawTitleBar(console);
    console.putLine(ShellMessage);
    Redraw redraw{ListChange::List};
    if (const ErrorCode error = console.runCommandShell(); error != ErrorCode::None) {
        // Over the list drawn again, so the error line stays until the next key.
        redraw.errorMessage = ShellFailureMessage;
        redraw.errorCode = error;
    }
    return redraw;
}

} // namespace gridward
