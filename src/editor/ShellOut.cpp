#include "editor/ShellOut.h"

#include "console/Console.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/StatusLine.h"

namespace gridward {

void shellOut(App& app) {
    Console& console = app.console;
    drawTitleBar(console);
    console.putLine(ShellMessage);
    const int error = console.runCommandShell();
    redrawListScreen(app);
    if (error != 0) {
        // After the redraw, so the error line stays until the next key.
        showError(console, ShellFailureMessage, error);
    }
}

} // namespace gridward
