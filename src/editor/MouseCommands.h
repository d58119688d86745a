#pragma once

#include "editor/Redraw.h"

namespace gridward {

struct App;
struct MouseEvent;

// The last press, to know a double click and a second click on the same plan cell.
struct MouseState {
    int row = 0;
    int column = 0;
    long timeMs = 0;
    bool pressed = false; // a press came before
};

// Two presses on one row at most this far apart are a double click.
inline constexpr long DoubleClickMs = 400;

// A mouse press or wheel notch on the list screen:
// - a press on a list row puts the bar on its entry (a double click edits it, as E);
// - a notch of the wheel moves the bar three entries, as three Up or Down;
// - a press in the plan puts the bar on the entry drawn in that cell, and, when the bar is
//   on an entry of that cell already, on the next entry that shares it.
// Anything else does nothing.
Redraw mouseCommand(App& app, const MouseEvent& mouse);

} // namespace gridward
