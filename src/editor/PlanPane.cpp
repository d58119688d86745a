#include "editor/PlanPane.h"

#include "console/Console.h"
#include "editor/App.h"
#include "plan/PlanPicture.h"

#include <algorithm>

namespace gridward {

int planPaneFieldRows(TerminalSize size) {
    if (size.columns < PlanPaneMinColumns || size.rows < PlanPaneMinRows) {
        return 0;
    }
    // The frame takes a row above and below the field, and the right side a column after
    // the field's; the field is square on the screen, twice as wide as high.
    return std::min(size.rows - 2, (size.columns - PlanPaneLeft - 2) / 2);
}

void drawPlanPane(App& app) {
    Console& console = app.console;
    const int fieldRows = planPaneFieldRows(console.terminalSize());
    if (fieldRows == 0) {
        return;
    }
    const PlanPicture plan = drawPlan(app.list, app.catalogue, 2 * fieldRows, app.list.cursor);
    for (int row = 1; row <= plan.rows(); ++row) {
        for (int col = 1; col <= plan.columns(); ++col) {
            console.putCell(PlanPaneTop + row - 1, PlanPaneLeft + col - 1, plan.at(row, col));
        }
    }
}

} // namespace gridward
