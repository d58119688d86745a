#include "editor/MouseCommands.h"

#include "console/Console.h"
#include "console/InputEvent.h"
#include "editor/App.h"
#include "editor/Editing.h"
#include "editor/GroupEditing.h"
#include "editor/Marks.h"
#include "editor/MoveEntry.h"
#include "editor/Navigation.h"
#include "editor/PlanPane.h"
#include "editor/StatusLine.h"
#include "plan/PlanPicture.h"

#include "base/Rounding.h"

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
        // An empty cell of the field starts a rubber band.
        const std::optional<FieldCell> cell =
            fieldCellAt(app.console.terminalSize(), mouse.row, mouse.column, false);
        if (cell) {
            app.mouse.band = PlanBand{true, *cell, *cell};
        }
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
    if (app.marks[std::size_t(held)]) {
        app.mouse.drag.groupBefore = entriesOf(app.list);
    }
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
    if (from.row == to.row && from.column == to.column) {
        return {change};
    }
    drag.moved = true;
    if (drag.groupBefore.empty()) {
        entry = target;
        return {atLeast(change, ListChange::Bar)};
    }
    // The group follows the held glyph from where they all were at the press.
    const MapObject& was = drag.groupBefore[std::size_t(drag.entry - 1)];
    const bool whole =
        shiftMarked(app, drag.groupBefore, point->x - toByte(was.x), point->y - toByte(was.y));
    if (!whole && !drag.atBound) {
        alertBeep(app.console);
    }
    drag.atBound = !whole;
    return {ListChange::List};
}

// The pointer moved during a rubber band: its far corner follows, held to the field.
Redraw bandTo(App& app, const MouseEvent& mouse) {
    const std::optional<FieldCell> cell =
        fieldCellAt(app.console.terminalSize(), mouse.row, mouse.column, true);
    if (cell) {
        app.mouse.band.to = *cell;
    }
    return {};
}

// The band let go: the entries drawn inside it are marked.
Redraw releaseBand(App& app) {
    const PlanBand band = app.mouse.band;
    app.mouse.band = PlanBand{};
    const PlanField field = planPaneField(app.console.terminalSize());
    if (field.rows == 0) {
        return {};
    }
    const LookTable& looks = currentLooks(app);
    const auto within = [](int value, int a, int b) {
        return std::min(a, b) <= value && value <= std::max(a, b);
    };
    for (int i = 1; i <= app.list.count; ++i) {
        const FieldCell cell = fieldCellOf(app.list.entry(i), field.rows, field.columns);
        if (looks.of(app.list.entry(i).code) && within(cell.row, band.from.row, band.to.row) &&
            within(cell.column, band.from.column, band.to.column)) {
            app.marks.set(std::size_t(i));
        }
    }
    Redraw redraw{ListChange::List};
    redraw.message = marksMessage(app.marks);
    return redraw;
}

// The button let go: a glyph that moved has made one step of the history.
Redraw releaseDrag(App& app) {
    return endDrag(app);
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
    if (mouse.button != 0) {
        return {};
    }
    return app.mouse.band.active ? bandTo(app, mouse) : dragTo(app, mouse);
}

Redraw mousePress(App& app, const MouseEvent& mouse) {
    MouseState& last = app.mouse;
    const Redraw ended = endDrag(app);
    if (mouse.button != 0) {
        return ended;
    }
    const bool onList =
        mouse.row >= 2 && mouse.row <= WindowRows + 1 && mouse.column <= ScreenColumns;
    const int entry = onList ? app.list.top + mouse.row - 2 : 0;
    // Two presses on one row are a double click only on the same entry: a wheel notch
    // between them may have brought another entry to that row.
    const bool again = last.pressed && last.row == mouse.row &&
                       last.column / 80 == mouse.column / 80 && last.entry == entry &&
                       mouse.timeMs - last.timeMs <= DoubleClickMs;
    last = MouseState{mouse.row, mouse.column, mouse.timeMs, entry, true, {}, {}};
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
    return app.mouse.drag.entry != 0 || app.mouse.band.active;
}

Redraw cancelDrag(App& app) {
    PlanDrag& drag = app.mouse.drag;
    ListChange change = ListChange::Nothing;
    if (drag.moved && !drag.groupBefore.empty()) {
        std::copy(drag.groupBefore.begin(), drag.groupBefore.end(), &app.list.entry(1));
        change = ListChange::List;
    } else if (drag.moved && drag.entry <= app.list.count) {
        app.list.entry(drag.entry) = drag.before;
        change = ListChange::Bar;
    }
    drag = PlanDrag{};
    app.mouse.band = PlanBand{};
    return {change};
}

Redraw endDrag(App& app) {
    if (app.mouse.band.active) {
        return releaseBand(app);
    }
    PlanDrag& drag = app.mouse.drag;
    if (drag.moved && !drag.groupBefore.empty()) {
        if (entriesOf(app.list) != drag.groupBefore) {
            recordGroup(app, ListStep::Action::Move, int(app.marks.count()), drag.groupBefore,
                        app.marks);
        }
    } else if (drag.moved && drag.entry <= app.list.count) {
        moveEntry(app.list, app.history, drag.entry, drag.before);
    }
    drag = PlanDrag{};
    return {};
}

} // namespace gridward
