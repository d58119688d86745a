#include "editor/MouseCommands.h"

#include "console/Console.h"
#include "console/InputEvent.h"
#include "editor/App.h"
#include "editor/Editing.h"
#include "editor/MoveEntry.h"
#include "editor/Navigation.h"
#include "editor/PlanPane.h"
#include "plan/PlanPicture.h"

#include <algorithm>
#include <vector>

namespace gridward {

namespace {

ListChange atLeast(ListChange a, ListChange b) {
    return std::max(a, b);
}

// A press on the list's rows: the bar on that entry, or E on a double click.
Redraw pressOnList(App& app, const MouseEvent& mouse, bool again) {
    const int entry = app.list.top + mouse.row - 2;
    if (entry < 1 || entry > app.list.count) {
        return {};
    }
    if (again && entry == app.list.cursor) {
        return {editEntry(app.console, app.catalogue, app.list, app.history)};
    }
    app.list.cursor = entry;
    return {ListChange::Bar};
}

// A press in the plan: the entry drawn in the cell, or the next that shares it. It takes
// hold of the glyph drawn there, the current entry's when it is in the cell.
Redraw pressOnPlan(App& app, const MouseEvent& mouse) {
    const std::vector<int> entries = planEntriesAt(app.console.terminalSize(), app.list,
                                                   currentLooks(app), mouse.row, mouse.column);
    if (entries.empty()) {
        return {};
    }
    int next = entries.front();
    int held = entries.front();
    const auto current = std::find(entries.begin(), entries.end(), app.list.cursor);
    if (current != entries.end()) {
        held = *current;
        next = std::next(current) != entries.end() ? *std::next(current) : entries.front();
    }
    app.mouse.drag = PlanDrag{held, app.list.entry(held), false};
    return {goToEntry(app.list, next)};
}

// The pointer moved with the button held: the glyph held comes to its cell, as the current
// entry.
Redraw dragTo(App& app, const MouseEvent& mouse) {
    PlanDrag& drag = app.mouse.drag;
    const std::optional<PlanPoint> point =
        planPointAt(app.console.terminalSize(), mouse.row, mouse.column);
    if (drag.entry == 0 || drag.entry > app.list.count || !point) {
        return {};
    }
    MapObject& entry = app.list.entry(drag.entry);
    const MapObject target{entry.code, float(point->x), float(point->y)};
    const PlanField field = planPaneField(app.console.terminalSize());
    const FieldCell from = fieldCellOf(entry, field.rows, field.columns);
    const FieldCell to = fieldCellOf(target, field.rows, field.columns);
    ListChange change = goToEntry(app.list, drag.entry);
    if (from.row != to.row || from.column != to.column) {
        entry = target;
        drag.moved = true;
        change = atLeast(change, ListChange::Bar);
    }
    return {change};
}

// The button let go: a glyph that moved has made one step of the history.
Redraw releaseDrag(App& app) {
    endDrag(app);
    return {};
}

} // namespace

Redraw mouseWheel(App& app, const MouseEvent& mouse) {
    ListChange change = ListChange::Nothing;
    for (int i = 0; i < 3; ++i) {
        change = atLeast(change, mouse.action == MouseEvent::Action::WheelUp ? lineUp(app.list)
                                                                             : lineDown(app.list));
    }
    return {change};
}

Redraw mouseDrag(App& app, const MouseEvent& mouse) {
    if (mouse.action == MouseEvent::Action::Release) {
        return releaseDrag(app);
    }
    return mouse.button == 0 ? dragTo(app, mouse) : Redraw{};
}

Redraw mousePress(App& app, const MouseEvent& mouse) {
    MouseState& last = app.mouse;
    endDrag(app);
    if (mouse.button != 0) {
        return {};
    }
    const bool onList =
        mouse.row >= 2 && mouse.row <= WindowRows + 1 && mouse.column <= ScreenColumns;
    const int entry = onList ? app.list.top + mouse.row - 2 : 0;
    // Two presses on one row are a double click only on the same entry: a wheel notch
    // between them may have brought another entry to that row.
    const bool again = last.pressed && last.row == mouse.row &&
                       last.column / 80 == mouse.column / 80 && last.entry == entry &&
                       mouse.timeMs - last.timeMs <= DoubleClickMs;
    last = MouseState{mouse.row, mouse.column, mouse.timeMs, entry, true};
    if (onList) {
        Redraw redraw = pressOnList(app, mouse, again);
        if (redraw.list == ListChange::Bar && again) {
            last.pressed = false; // a third press starts again
        }
        return redraw;
    }
    return pressOnPlan(app, mouse);
}

bool dragging(const App& app) {
    return app.mouse.drag.entry != 0;
}

Redraw cancelDrag(App& app) {
    PlanDrag& drag = app.mouse.drag;
    ListChange change = ListChange::Nothing;
    if (drag.moved && drag.entry <= app.list.count) {
        app.list.entry(drag.entry) = drag.before;
        change = ListChange::Bar;
    }
    drag = PlanDrag{};
    return {change};
}

void endDrag(App& app) {
    PlanDrag& drag = app.mouse.drag;
    if (drag.moved && drag.entry <= app.list.count) {
        moveEntry(app.list, app.history, drag.entry, drag.before);
    }
    drag = PlanDrag{};
}

} // namespace gridward
