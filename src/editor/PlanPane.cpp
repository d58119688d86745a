#include "editor/PlanPane.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MapComparison.h"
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

void drawPlanPane(Console& console, const ObjectList& list, const LookTable& looks,
                  const ObjectList& savedList) {
    const PlanField field = planPaneField(console.terminalSize());
    if (field.rows == 0) {
        return;
    }
    const PlanPicture plan =
        drawPlan(list, looks, field.columns, list.cursor, changedEntries(savedList, list));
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
