#pragma once

#include "editor/Redraw.h"
#include "mapfile/ObjectList.h"
#include "plan/PlanPicture.h"

#include <vector>

namespace gridward {

struct App;
struct MouseEvent;

// A glyph of the plan held by the left button: it follows the pointer cell by cell.
struct PlanDrag {
    int entry = 0;      // the entry held; 0 when none is
    MapObject before{}; // where it was when pressed
    bool moved = false; // it has left its cell
    // A marked glyph held drags every marked entry: the list as it was when pressed.
    std::vector<MapObject> groupBefore{};
    bool atBound = false; // the group's move is held at a bound of the map
};

// A rubber band drawn on the plan from an empty cell: the field cells of its corners.
struct PlanBand {
    bool active = false;
    FieldCell from{}; // where it was pressed
    FieldCell to{};   // where the pointer is
};

// The last press, to know a double click and a second click on the same plan cell.
struct MouseState {
    int row = 0;
    int column = 0;
    long timeMs = 0;
    int entry = 0;        // the list's entry under the press (0: none)
    bool pressed = false; // a press came before
    PlanDrag drag{};
    PlanBand band{};
};

// Two presses on one row at most this far apart are a double click.
inline constexpr long DoubleClickMs = 400;

// The mouse on the list screen:
// - a press on a list row puts the bar on its entry (a double click edits it, as E);
// - a press in the plan puts the bar on the entry drawn in that cell, and, when the bar is
//   on an entry of that cell already, on the next entry that shares it; it also takes hold
//   of the entry drawn there (the current one when it is in that cell);
// - moving with the button held drags the entry held cell by cell, its X and Y the whole
//   numbers at the centre of the cell, and the release makes the move one step of the
//   history;
// - a press on a marked glyph takes hold of every marked entry: they move together, the
//   group held at the map's bounds (with the alert) so that it keeps its shape;
// - a press on an empty cell of the plan starts a rubber band; at the release every entry
//   drawn inside it is marked, added to the marks;
// - a notch of the wheel moves the bar three entries, as three Up or Down.
// Other buttons do nothing.
Redraw mousePress(App& app, const MouseEvent& mouse);
Redraw mouseDrag(App& app, const MouseEvent& mouse); // a motion or a release
Redraw mouseWheel(App& app, const MouseEvent& mouse);

// A glyph is held, or a rubber band is drawn.
bool dragging(const App& app);
// Esc while a glyph is held: it goes back where it was (the group with it), and the drag
// ends; Esc during a rubber band: the band goes, nothing marked.
Redraw cancelDrag(App& app);
// Another key while a glyph is held: the drag ends where the glyph stands, as a release;
// during a band, it marks what the band holds, as a release. Gives what it changed.
Redraw endDrag(App& app);

} // namespace gridward
