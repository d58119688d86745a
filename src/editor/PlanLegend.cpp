/*
 * Draws the rows under the list screen: file facts, the current entry, and a key to the glyphs on
 * the plan. drawPlanLegend blanks the whole area and then writes from the top down; legendItems
 * reduces the list to its distinct looks through itemOf, and legendItemRows tells how many rows
 * they get. Nothing is kept between calls, so a draw depends on its arguments and the terminal's
 * size.
 */
#include "editor/PlanLegend.h"

#include "base/FieldTemplate.h"
#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "console/ColourRole.h"
#include "console/Console.h"
#include "editor/PlanPane.h"
#include "mapfile/ObjectList.h"
#include "plan/ObjectDescription.h"
#include "plan/ObjectLook.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace gridward {

namespace {

// With 80 screen columns, 80 / 26 gives 3 items side by side.
constexpr int ItemColumns = ScreenColumns / LegendItemWidth;
constexpr Cell Blank{U' ', 7, 0};

// One look of the plan and what it stands for.
struct LegendItem {
    ObjectKind kind = ObjectKind::Unknown;
    ObjectLook look;
    std::string words; // "hangar, red"

    bool operator==(const LegendItem& other) const {
        return look == other.look && words == other.words;
    }
};

LegendItem itemOf(const CodeLook& code) {
    LegendItem item{code.kind, code.look, std::string(kindName(code.kind))};
    if (code.kind == ObjectKind::Unknown) {
        item.words = "not in the catalogue";
    } else if (code.colour) {
        item.words += ", " + std::string(colourWord(*code.colour));
    }
    return item;
}

// The looks of the map's objects, by kind and then by what they say; each once.
std::vector<LegendItem> legendItems(const ObjectList& list, const LookTable& looks) {
    // Indexed by code, so a repeated code is skipped; the search below then drops a different code
    // whose look and words are the same.
    std::array<bool, 256> seen{};
    std::vector<LegendItem> items;
    for (int i = 1; i <= list.count; ++i) {
        const std::optional<CodeLook>& code = looks.of(list.entry(i).code);
        if (!code || seen[toByte(list.entry(i).code)]) {
            continue; // an empty entry is drawn as nothing; a code's look comes once
        }
        seen[toByte(list.entry(i).code)] = true;
        LegendItem item = itemOf(*code);
        if (std::find(items.begin(), items.end(), item) == items.end()) {
            items.push_back(std::move(item));
        }
    }
    // Items equal in kind and words but not in look keep the order of the list.
    std::stable_sort(items.begin(), items.end(), [](const LegendItem& a, const LegendItem& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.words < b.words;
    });
    return items;
}

// A value as the list shows it: a whole number.
std::string valueText(float value) {
    const std::string field = formatWithTemplate("###", {double(value)});
    // The number may have blanks before it; min turns npos into the field's size, so an all-blank
    // field gives an empty string instead of making substr throw.
    return field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

} // namespace

int legendItemRows(TerminalSize size) {
    if (planPaneField(size).rows == 0) {
        return 0;
    }
    // The file and entry rows come first: a terminal of 30 rows leaves 30 - 26 - 1 = 3, rows 28 to
    // 30.
    return std::max(0, size.rows - LegendTop - 1);
}

void drawPlanLegend(Console& console, const ObjectList& list, const ObjectCatalogue& catalogue,
                    const LookTable& looks, std::string_view fileFacts,
                    std::string_view groupWords) {
    const TerminalSize size = console.terminalSize();
    if (planPaneField(size).rows == 0 || size.rows < LegendTop) {
        return;
    }
    // Cleared to the last row, as shorter words or fewer items would leave old text behind.
    std::array<Cell, ScreenColumns> blanks;
    blanks.fill(Blank);
    for (int row = LegendTop; row <= size.rows; ++row) {
        console.putCells(row, 1, blanks);
    }
    const MapObject& current = list.entry(list.cursor);
    std::string line = " Entry " + std::to_string(list.cursor) + ": ";
    const std::string_view description = descriptionOf(catalogue, current.code);
    if (description.empty()) {
        line += "no object";
    }
    // Runs of blanks shrink to one, and the blank after the colon swallows leading ones.
    for (const char c : description) {
        if (c != ' ' || (line.back() != ' ' && line.back() != ',')) {
            line += c;
        } else if (line.back() == ',') {
            line += ' ';
        }
    }
    line += "  X " + valueText(current.x) + "  Y " + valueText(current.y);
    // Built by appending, where GCC's Release optimiser warned falsely of overlapping copies.
    std::string top(1, ' ');
    top.append(fileFacts);
    if (!groupWords.empty()) {
        top.append(fileFacts.empty() ? "" : "  ").append(groupWords);
    }
    console.putCells(LegendTop, 1, top, ColourRole::Normal, ScreenColumns - 1);
    if (size.rows > LegendTop) {
        console.putCells(LegendTop + 1, 1, line, ColourRole::Normal, ScreenColumns - 1);
    }

    const std::vector<LegendItem> items = legendItems(list, looks);
    const int rows = legendItemRows(size);
    for (std::size_t i = 0; i < items.size() && int(i) < rows * ItemColumns; ++i) {
        // Items fill a column downwards before the next begins: with 3 rows, i = 4 lands on row
        // 29, column 28. At 0 rows the loop does not run, and max keeps the divisor from being
        // zero.
        const int row = LegendTop + 2 + int(i) % std::max(rows, 1);
        const int column = 2 + int(i) / std::max(rows, 1) * LegendItemWidth;
        const LegendItem& item = items[i];
        console.putCell(row, column,
                        Cell{char32_t(item.look.glyph), item.look.fg, std::uint8_t(ExactColour)});
        console.putCells(row, column + 2, item.words, ColourRole::Normal,
                         column + LegendItemWidth - 2);
    }
}

} // namespace gridward
