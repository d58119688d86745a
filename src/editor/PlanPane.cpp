#include "editor/PlanPane.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MapComparison.h"
#include "console/ColourRole.h"
#include "console/Console.h"
#include "editor/App.h"
#include "mapfile/ObjectList.h"
#include "plan/ObjectLook.h"
#include "plan/PlanPicture.h"

#include <algorithm>

namespace gridward {

PlanField planPaneField(TerminalSize size) {
    if (size.columns < PlanPaneMinColumns || size.rows < PlanPaneMinRows) {
        return {};
    }
    // Left of the field stand the list, a blank column and the frame's left side; right of
    // it the frame's right side and a spare column; above and below it the frame. The field
    // is square on the screen: twice as many columns as rows.
    const int rows = std::min(size.rows - 2, (size.columns - PlanPaneLeft - 2) / 2);
    return {rows, 2 * rows};
}

namespace {

Cell& cellOf(PlanPicture& plan, int row, int col) {
    return plan.cells[std::size_t(row - 1) * std::size_t(plan.columns()) + std::size_t(col - 1)];
}

// The marked entries' glyphs in their own colours, where a marked entry is the one a cell
// shows (the lower entry of a shared cell; the current entry keeps the bar's colours).
void showMarked(PlanPicture& plan, const ObjectList& list, const LookTable& looks,
                const EntryMarks& marks) {
    constexpr PcColours Marked = coloursOf(ColourRole::Marked);
    const auto drawn = [&](int i) { return looks.of(list.entry(i).code).has_value(); };
    const auto cellOfEntry = [&](int i) {
        return fieldCellOf(list.entry(i), plan.fieldRows, plan.fieldColumns);
    };
    const auto sameCell = [](FieldCell a, FieldCell b) {
        return a.row == b.row && a.column == b.column;
    };
    const bool currentDrawn = list.cursor <= list.count && drawn(list.cursor);
    for (int i = 1; i <= list.count; ++i) {
        if (!marks[std::size_t(i)] || !drawn(i)) {
            continue;
        }
        const FieldCell cell = cellOfEntry(i);
        bool shown = !(currentDrawn && sameCell(cellOfEntry(list.cursor), cell));
        for (int k = 1; k < i && shown; ++k) {
            shown = !(drawn(k) && sameCell(cellOfEntry(k), cell));
        }
        if (shown) {
            Cell& glyph = cellOf(plan, cell.row + 2, cell.column + 2);
            glyph.fg = std::uint8_t((glyph.fg & (Blinking | Underlined)) | Marked.fg);
            glyph.bg = std::uint8_t(Marked.bg); // a colour, never the terminal's own ground
        }
    }
}

// A rubber band's outline over the field, the glyphs under it kept, white on the marked
// entries' ground.
void showBand(PlanPicture& plan, FieldCell from, FieldCell to) {
    constexpr PcColours Marked = coloursOf(ColourRole::Marked);
    constexpr int BandText = 15;
    const int top = std::min(from.row, to.row);
    const int bottom = std::max(from.row, to.row);
    const int left = std::min(from.column, to.column);
    const int right = std::max(from.column, to.column);
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            if (row == top || row == bottom || col == left || col == right) {
                Cell& cell = cellOf(plan, row + 2, col + 2);
                cell.fg = std::uint8_t(BandText);
                cell.bg = std::uint8_t(Marked.bg);
            }
        }
    }
}

// Words on the frame's top side, from its second column, cut to the field's width.
void showFrameWords(PlanPicture& plan, std::string_view words) {
    for (std::size_t i = 0; i < words.size() && int(i) < plan.fieldColumns; ++i) {
        cellOf(plan, 1, 2 + int(i)).ch = char32_t(static_cast<unsigned char>(words[i]));
    }
}

} // namespace

void drawPlanPane(Console& console, const ObjectList& list, const LookTable& looks,
                  const ObjectList& savedList, const PlanOverlay& overlay) {
    const PlanField field = planPaneField(console.terminalSize());
    if (field.rows == 0) {
        return;
    }
    PlanPicture plan =
        drawPlan(list, looks, field.columns, list.cursor, changedEntries(savedList, list));
    if (overlay.marks != nullptr && overlay.marks->any()) {
        showMarked(plan, list, looks, *overlay.marks);
    }
    if (overlay.bandFrom) {
        showBand(plan, *overlay.bandFrom, overlay.bandTo);
    }
    showFrameWords(plan, overlay.frameWords);
    for (int row = 1; row <= plan.rows(); ++row) {
        console.putCells(PlanPaneTop + row - 1, PlanPaneLeft,
                         std::span<const Cell>(&plan.at(row, 1), std::size_t(plan.columns())));
    }
}

std::optional<PlanPoint> planPointAt(TerminalSize size, int row, int column) {
    const PlanField field = planPaneField(size);
    const int cellRow = row - PlanPaneTop - 1;
    const int cellColumn = column - PlanPaneLeft - 1;
    if (field.rows == 0 || cellRow < 0 || cellRow >= field.rows || cellColumn < 0 ||
        cellColumn >= field.columns) {
        return std::nullopt;
    }
    // Cell c of n holds the values from c * 256 / n up to (c + 1) * 256 / n; Y counts rows
    // from the bottom.
    const auto centre = [](int cell, int cells) {
        return std::clamp((2 * cell + 1) * 256 / (2 * cells), 0, 255);
    };
    return PlanPoint{centre(cellColumn, field.columns),
                     centre(field.rows - 1 - cellRow, field.rows)};
}

std::optional<FieldCell> fieldCellAt(TerminalSize size, int row, int column, bool clamped) {
    const PlanField field = planPaneField(size);
    FieldCell cell{row - PlanPaneTop - 1, column - PlanPaneLeft - 1};
    if (field.rows == 0) {
        return std::nullopt;
    }
    if (clamped) {
        cell.row = std::clamp(cell.row, 0, field.rows - 1);
        cell.column = std::clamp(cell.column, 0, field.columns - 1);
    }
    if (cell.row < 0 || cell.row >= field.rows || cell.column < 0 || cell.column >= field.columns) {
        return std::nullopt;
    }
    return cell;
}

std::vector<int> planEntriesAt(TerminalSize size, const ObjectList& list, const LookTable& looks,
                               int row, int column) {
    std::vector<int> entries;
    const PlanField field = planPaneField(size);
    if (field.rows == 0) {
        return entries;
    }
    // The picture's field starts one cell in from its frame, at the pane's corner.
    const FieldCell wanted{row - PlanPaneTop - 1, column - PlanPaneLeft - 1};
    for (int i = 1; i <= list.count; ++i) {
        const FieldCell cell = fieldCellOf(list.entry(i), field.rows, field.columns);
        if (cell.row == wanted.row && cell.column == wanted.column &&
            looks.of(list.entry(i).code)) {
            entries.push_back(i);
        }
    }
    return entries;
}

const LookTable& currentLooks(App& app) {
    PlanLooks& looks = app.planLooks;
    if (looks.scheme != app.catalogue.currentScheme) {
        looks.table = lookTableOf(app.catalogue);
        looks.scheme = app.catalogue.currentScheme;
    }
    return looks.table;
}

} // namespace gridward
