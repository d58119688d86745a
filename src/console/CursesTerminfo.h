#pragma once

#include <string>

namespace gridward {

// Why the terminal type cannot carry a full-screen editor (unknown to the terminal
// database, or unable to move the cursor), or an empty string when it can.
std::string terminalTypeProblem(const std::string& term, int fd);

// The terminal description in force can position the cursor (and is no hard-copy terminal).
bool canMoveCursor();

} // namespace gridward
