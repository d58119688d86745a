#include "editor/ListWindow.h"

#include "base/FieldTemplate.h"
#include "console/Console.h"
#include "editor/App.h"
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
    showStatus(console, app.catalogue.statusTitle, ColourRole::StatusTitle);
    // The plan follows the list at every show until another screen clears this one.
    console.paintSideArea([&console, &list = app.list, &catalogue = app.catalogue] {
        drawPlanPane(console, list, catalogue);
    });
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

void redrawListScreen(App& app) {
    drawListWindow(app, app.list.top);
    moveCursorBar(app, app.list.top, app.list.cursor);
}

} // namespace gridward
