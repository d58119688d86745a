#pragma once

#include <string>

namespace gridward {

// Why the terminal type cannot carry a full-screen editor (unknown to the terminal
// database, or unable to move the cursor), or an empty string when it can.
std::string terminalTypeProblem(const std::string& term, int fd);

// The terminal description in force can position the cursor (and is no hard-copy terminal).
bool canMoveCursor();

// Drops the terminal's palette reset (oc) from the description in force. The palette is never
// changed here, so there is nothing to put back, and curses would otherwise send it every
// time it resumes (at the first show, after the interpreter), wiping colours the user set.
void keepTerminalPalette();

} // namespace gridward
