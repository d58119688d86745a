#include "editor/HelpScreen.h"

#include "console/Console.h"
#include "editor/StatusLine.h"

#include <cstdint>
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
    const TerminalSize size = console.terminalSize();
    if (size.columns >= HelpSideMinColumns && size.rows >= TextRows) {
        const PcColours colours = coloursOf(ColourRole::HelpText);
        int row = 3;
        for (const std::string_view line : HelpSideText) {
            int column = HelpSideColumn;
            for (std::size_t at = 0; at < line.size(); ++at, ++column) {
                console.putCell(row, column,
                                Cell{static_cast<char32_t>(line[at]),
                                     static_cast<std::uint8_t>(colours.fg),
                                     static_cast<std::uint8_t>(colours.bg)});
            }
            ++row;
        }
    }
    waitAnyKey(console);
    return ListChange::List;
}

} // namespace gridward
