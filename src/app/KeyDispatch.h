#pragma once

#include "editor/Redraw.h"

namespace gridward {

struct App;
struct InputEvent;

// Runs the command of the command table that takes an event (a key, a mouse report) in the
// editor's state and gives what it changed; a key without a command gets the alert, a mouse
// report without one does nothing. While a glyph is held, a key that only the list takes
// first lets the glyph go where it stands.
Redraw dispatchCommand(App& app, const InputEvent& event);

} // namespace gridward
