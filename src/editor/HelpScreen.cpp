#include "editor/HelpScreen.h"

#include "console/Console.h"
#include "editor/StatusLine.h"

#include <string>

namespace gridward {

ListChange showHelp(Console& console) {
    drawTitleBar(console);
    console.setColour(ColourRole::HelpText);
    for (std::string_view line : HelpText) {
        std::string row(1, ' '); // each line starts one column in
        row += line;
        console.putLine(fittedText(row, StatusWidth));
    }
    console.setColour(ColourRole::Normal);
    waitAnyKey(console);
    return ListChange::List;
}

} // namespace gridward
