#pragma once

#include "editor/KeyCode.h"
#include "editor/Redraw.h"

namespace gridward {

struct App;
class Console;

// Waits for the next key and gives its KeyCode; NoKeyCode once the input has closed, and
// after a resize of the terminal (the input then is still open).
int readKeyCode(Console& console);

// Runs the command bound to a KeyCode and gives what it changed; a code without a command
// gets the alert.
Redraw dispatchKey(App& app, int keyCode);

} // namespace gridward
