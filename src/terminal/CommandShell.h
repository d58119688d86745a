#pragma once

#include "base/ErrorTable.h"
#include "terminal/Interruption.h"

#include <string>

namespace gridward {

// The interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string interpreterPath();

// Starts the interpreter directly (no arguments) on the current terminal, waits for
// it and ignores its exit status. 0, or 53 when it does not exist, 75 when it cannot run.
// When the run must end meanwhile (interruption), the interpreter is sent a hangup, as a
// closed terminal would, and given a moment to end; the wait stops then either way. Without an
// interruption SIGINT and SIGQUIT are ignored meanwhile; with one the caller sees to them.
ErrorCode runInterpreterProgram(const Interruption& interruption = {});

} // namespace gridward
