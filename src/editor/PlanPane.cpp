#include "editor/PlanPane.h"

#include "catalogue/Catalogue.h"
#include "console/Console.h"
#include "mapfile/ObjectList.h"
#include "plan/PlanPicture.h"

#include <algorithm>

namespace gridward {

int planPaneFieldRows(TerminalSize size) {
    if (size.columns < PlanPaneMinColumns || size.rows < PlanPaneMinRows) {
        return 0;
    }
    // Left of the field stand the list, a blank column and the frame's left side; right of
    // it the frame's right side and a spare column; above and below it the frame. The field
    // is square on the screen: twice as many columns as rows.
    return std::min(size.rows - 2, (size.columns - PlanPaneLeft - 2) / 2);
}

void drawPlanPane(Console& console, const ObjectList& list, const ObjectCatalogue& catalogue) {
    const int fieldRows = planPaneFieldRows(console.terminalSize());
    if (fieldRows == 0) {
        return;
    }
    const PlanPicture plan = drawPlan(list, catalogue, 2 * fieldRows, list.cursor);
    for (int row = 1; row <= plan.rows(); ++row) {
        for (int col = 1; col <= plan.columns(); ++col) {
            console.putCell(PlanPaneTop + row - 1, PlanPaneLeft + col - 1, plan.at(row, col));
        }
    }
}

} // namespace gridward
