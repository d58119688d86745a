#pragma once

#include <string>

namespace gridward {

// The interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string interpreterPath();

// Starts the interpreter directly (no arguments) on the current terminal, waits for
// it and ignores its exit status. 0, or 53 when it does not exist, 75 when it cannot run.
int runInterpreterProgram();

} // namespace gridward
