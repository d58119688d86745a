#pragma once

#include <string_view>

namespace gridward {

struct App;
class Console;

inline constexpr int NoKeyCode = -1; // readKeyCode once the input has closed

// 500 + the character (a-z upper-cased) for a one-character key; the scan code
// for an extended key (NUL + scan code).
int keyCodeOf(std::string_view key);

// Waits for the next key and gives its KeyCode; NoKeyCode once the input has closed.
int readKeyCode(Console& console);

// Runs the command bound to a KeyCode; a code without a command gets the alert.
void dispatchKey(App& app, int keyCode);

} // namespace gridward
