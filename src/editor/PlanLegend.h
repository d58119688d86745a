#pragma once

#include "console/ConsoleBackend.h"

#include <string_view>

namespace gridward {

class Console;
struct LookTable;
struct ObjectCatalogue;
struct ObjectList;

// The legend under the 80 x 25 screen, on a terminal that shows the plan and has rows below
// that screen: the file (its name, place and state, as the terminal's title has them) on the
// first row, the current entry (its description, X and Y) on the second, then one item for
// each look the map's objects have on the plan: the glyph in its colour and what it is
// ("hangar, red"), in columns of LegendItemWidth. Items that find no room are left out.
inline constexpr int LegendTop = 26;
inline constexpr int LegendItemWidth = 26;

// Rows of items the legend has room for at a terminal size; 0 when it has none, or no plan.
int legendItemRows(TerminalSize size);

// The row of the legend that holds the words on the work on groups (the marks and the
// clipboard): the file's row, after the file.
inline constexpr int LegendGroupRow = LegendTop;

// Draws the legend, or nothing on a terminal without room for it; groupWords, when not
// empty, after the file's facts on their row.
void drawPlanLegend(Console& console, const ObjectList& list, const ObjectCatalogue& catalogue,
                    const LookTable& looks, std::string_view fileFacts,
                    std::string_view groupWords = {});

} // namespace gridward
