#pragma once

#include <string>
#include <string_view>

namespace gridward {

// Text made safe to echo to a terminal: control characters (C0, DEL and C1) and bytes
// that start no UTF-8 character are shown as \xHH, one escape per byte, so a file name
// or a CSV cell cannot move the cursor, clear the screen or retitle the window.
std::string terminalSafe(std::string_view text);
// The same, keeping the controls that lay text out on a printer or a terminal alike: line
// feed, carriage return, tab and form feed. For printed pages sent to a terminal.
std::string terminalSafeLines(std::string_view text);

} // namespace gridward
