/*
 * Paints the list screen: the rows, the cursor bar over one of them, and the plan with its legend.
 * Row text and row colour each come from one function, so a row looks the same whether the whole
 * window is drawn or the bar has just left it. app.bar carries the bar's entry and screen row from
 * one call to the next, which lets a bar move repaint two rows only. After drawListWindow the bar
 * is gone until moveCursorBar is called.
 */
#include "editor/ListWindow.h"

#include "base/FieldTemplate.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/Marks.h"
#include "editor/OpenMapFile.h"
#include "editor/PlanLegend.h"
#include "editor/PlanPane.h"
#include "editor/StatusLine.h"

namespace gridward {

std::string formatEntryRow(const App& app, int i) {
    std::string row = formatObjectRow(app.catalogue, app.list.entry(i), i, RowTemplate);
    if (app.marks[std::size_t(i)] && !row.empty()) {
        row[0] = MarkSign;
    }
    return row;
}

ColourRole rowRole(const App& app, int i) {
    return app.marks[std::size_t(i)] ? ColourRole::Marked : ColourRole::Normal;
}

void drawListWindow(App& app, int top) {
    Console& console = app.console;
    console.clearScreen();
    console.setColour(ColourRole::Header);
    console.putLine(fittedText(ListHeader, StatusWidth));
    console.setColour(ColourRole::Normal);
    for (int i = top; i < top + WindowRows && i <= app.list.count; ++i) {
        console.setColour(rowRole(app, i));
        console.putLine(formatEntryRow(app, i));
    }
    console.setColour(ColourRole::Normal);
    // The clearing wiped the bar. Were it still held as shown, the next moveCursorBar would first
    // repaint its old entry at its old row, over the new window.
    app.bar.barShown = false;
}

void moveCursorBar(App& app, int top, int cursor) {
    Console& console = app.console;
    ListWindowState& bar = app.bar;
    if (bar.barShown) {
        console.setCursor(bar.barRow, 1);
        // The list may have shrunk since the bar was drawn, so the marks are asked for a colour
        // only while the old entry is still within it.
        console.setColour(bar.barEntry <= app.list.count ? rowRole(app, bar.barEntry)
                                                         : ColourRole::Normal);
        console.putLine(formatEntryRow(app, bar.barEntry));
    }
    bar.barEntry = cursor;
    // The header takes screen row 1, so entry top stands on row 2: with top 10 and cursor 12 the
    // bar is on row 4.
    bar.barRow = cursor - top + 2;
    console.setCursor(bar.barRow, 1);
    console.setColour(ColourRole::CursorBar);
    console.putLine(formatEntryRow(app, bar.barEntry));
    console.setColour(ColourRole::Normal);
    bar.barShown = true;
}

void drawListPlan(App& app) {
    // The words on the marks and the clipboard go in the legend where it has their row,
    // else on the frame's top side.
    const std::string words = groupSummary(app);
    const bool inLegend = app.console.terminalSize().rows >= LegendGroupRow;
    PlanOverlay overlay{&app.marks, std::nullopt, {}, {}};
    if (app.mouse.band.active) {
        overlay.bandFrom = app.mouse.band.from;
        overlay.bandTo = app.mouse.band.to;
    }
    if (!inLegend && !words.empty()) {
        overlay.frameWords.append(" ").append(words).append(" ");
    }
    drawPlanPane(app.console, app.list, currentLooks(app), app.loop.savedList, overlay);
    drawPlanLegend(app.console, app.list, app.catalogue, currentLooks(app),
                   fileFactsText(fileFacts(app)), inLegend ? std::string_view(words) : "");
}

} // namespace gridward
