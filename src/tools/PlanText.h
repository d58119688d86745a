#pragma once

#include "plan/PlanPicture.h"

#include <string>

namespace gridward {

// Field widths gridward-map show draws: the narrowest plan, and one column per X value.
inline constexpr int ShowMinWidth = PlanMinFieldColumns;
inline constexpr int ShowMaxWidth = 256;
// The field width when none is asked for: the terminal's width less 4, at most this, or
// PipeShowWidth when standard output is not a terminal.
inline constexpr int TerminalShowMaxWidth = 128;
inline constexpr int PipeShowWidth = 64;

// The field width to draw: the one asked for (0 for none), else by where the plan goes; on a
// terminal the whole plan fits its width and, with a line to spare for the prompt, its height
// (terminalRows 0: not known).
int showWidth(int asked, bool toTerminal, int terminalColumns, int terminalRows = 0);

// The plan as lines of text, each ended by '\n'; with colour, every cell that is not in the
// normal colours is set in them by ANSI escape sequences, and every line ends in the normal
// colours. The normal colours, and a black background, are the terminal's own.
std::string planText(const PlanPicture& plan, bool colour);

} // namespace gridward
