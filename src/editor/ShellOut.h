#pragma once

#include "editor/Redraw.h"

#include <string_view>

namespace gridward {

class Console;

inline constexpr std::string_view ShellMessage = "Type EXIT to return to GRIDWARD.";
inline constexpr std::string_view ShellFailureMessage = "Unable to start command interpreter!";

// C: the command interpreter, then the list screen exactly as before (and the error when it
// could not start).
Redraw shellOut(Console& console);

} // namespace gridward
