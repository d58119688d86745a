#include "editor/HelpScreen.h"

#include "console/Console.h"
#include "editor/StatusLine.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace gridward {

ListChange showHelp(Console& console, const std::vector<std::string>& side) {
    drawTitleBar(console);
    console.setColour(ColourRole::HelpText);
    for (std::string_view line : HelpText) {
        std::string row(1, ' '); // each line starts one column in
        row += line;
        console.putLine(fittedText(row, StatusWidth));
    }
    console.setColour(ColourRole::Normal);
    const TerminalSize size = console.terminalSize();
    if (size.columns >= HelpSideMinColumns && size.rows >= TextRows) {
        // A block as the page is, each line one column in and padded to the longest.
        std::size_t width = 0;
        for (const std::string& line : side) {
            width = std::max(width, line.size() + 2);
        }
        int row = 3;
        for (const std::string& line : side) {
            if (row > size.rows) {
                break; // what finds no room is in --help and the manual
            }
            // Built by appending, where GCC's Release optimiser warned falsely of overlapping
            // copies.
            std::string padded(1, ' ');
            padded.append(line);
            const std::string text = fittedText(padded, static_cast<int>(width));
            console.putCells(row, HelpSideColumn, text, ColourRole::HelpText, size.columns);
            ++row;
        }
    }
    waitAnyKey(console);
    return ListChange::List;
}

} // namespace gridward
