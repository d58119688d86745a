#include "editor/ListWindow.h"

#include "base/FieldTemplate.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/OpenMapFile.h"
#include "editor/PlanLegend.h"
#include "editor/PlanPane.h"
#include "editor/StatusLine.h"

namespace gridward {

std::string formatEntryRow(const App& app, int i) {
    return formatObjectRow(app.catalogue, app.list.entry(i), i, RowTemplate);
}

void drawListWindow(App& app, int top) {
    Console& console = app.console;
    console.clearScreen();
    console.setColour(ColourRole::Header);
    console.putLine(fittedText(ListHeader, StatusWidth));
    console.setColour(ColourRole::Normal);
    for (int i = top; i < top + WindowRows && i <= app.list.count; ++i) {
        console.putLine(formatEntryRow(app, i));
    }
    app.bar.barShown = false;
}

void moveCursorBar(App& app, int top, int cursor) {
    Console& console = app.console;
    ListWindowState& bar = app.bar;
    if (bar.barShown) {
        console.setCursor(bar.barRow, 1);
        console.setColour(ColourRole::Normal);
        console.putLine(formatEntryRow(app, bar.barEntry));
    }
    bar.barEntry = cursor;
    bar.barRow = cursor - top + 2;
    console.setCursor(bar.barRow, 1);
    console.setColour(ColourRole::CursorBar);
    console.putLine(formatEntryRow(app, bar.barEntry));
    console.setColour(ColourRole::Normal);
    bar.barShown = true;
}

void drawListPlan(App& app) {
    drawPlanPane(app.console, app.list, currentLooks(app), app.loop.savedList);
    drawPlanLegend(app.console, app.list, app.catalogue, currentLooks(app),
                   fileFactsText(fileFacts(app)));
}

} // namespace gridward
