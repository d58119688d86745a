#pragma once

#include "editor/KeyCode.h"

namespace gridward {

struct App;
class Console;

// Waits for the next key and gives its KeyCode; NoKeyCode once the input has closed.
int readKeyCode(Console& console);

// Runs the command bound to a KeyCode; a code without a command gets the alert.
void dispatchKey(App& app, int keyCode);

} // namespace gridward
