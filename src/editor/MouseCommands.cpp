#include "editor/MouseCommands.h"

#include "console/Console.h"
#include "console/InputEvent.h"
#include "editor/App.h"
#include "editor/Editing.h"
#include "editor/Navigation.h"
#include "editor/PlanPane.h"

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

// A press in the plan: the entry drawn in the cell, or the next that shares it.
Redraw pressOnPlan(App& app, const MouseEvent& mouse) {
    const std::vector<int> entries =
        planEntriesAt(app.console.terminalSize(), app.list, app.catalogue, mouse.row, mouse.column);
    if (entries.empty()) {
        return {};
    }
    int next = entries.front();
    const auto current = std::find(entries.begin(), entries.end(), app.list.cursor);
    if (current != entries.end()) {
        next = std::next(current) != entries.end() ? *std::next(current) : entries.front();
    }
    return {goToEntry(app.list, next)};
}

} // namespace

Redraw mouseCommand(App& app, const MouseEvent& mouse) {
    MouseState& last = app.mouse;
    switch (mouse.action) {
    case MouseEvent::Action::WheelUp:
    case MouseEvent::Action::WheelDown: {
        ListChange change = ListChange::Nothing;
        for (int i = 0; i < 3; ++i) {
            change =
                atLeast(change, mouse.action == MouseEvent::Action::WheelUp ? lineUp(app.list)
                                                                            : lineDown(app.list));
        }
        return {change};
    }
    case MouseEvent::Action::Press:
        break;
    default:
        return {};
    }
    if (mouse.button != 0) {
        return {};
    }
    const bool again = last.pressed && last.row == mouse.row &&
                       last.column / 80 == mouse.column / 80 &&
                       mouse.timeMs - last.timeMs <= DoubleClickMs;
    last = MouseState{mouse.row, mouse.column, mouse.timeMs, true};
    if (mouse.row >= 2 && mouse.row <= WindowRows + 1 && mouse.column <= ScreenColumns) {
        Redraw redraw = pressOnList(app, mouse, again);
        if (redraw.list == ListChange::Bar && again) {
            last.pressed = false; // a third press starts again
        }
        return redraw;
    }
    return pressOnPlan(app, mouse);
}

} // namespace gridward
