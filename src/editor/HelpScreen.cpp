#include "editor/HelpScreen.h"

#include "console/Console.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/StatusLine.h"

#include <string>

namespace gridward {

void showHelp(App& app) {
    Console& console = app.console;
    drawTitleBar(console);
    console.setColour(ColourRole::HelpText);
    for (std::string_view line : HelpText) {
        std::string row(1, ' '); // each line starts one column in
        row += line;
        console.putLine(fittedText(row, StatusWidth));
    }
    console.setColour(ColourRole::Normal);
    waitAnyKey(console);

    redrawListScreen(app);
}

} // namespace gridward
