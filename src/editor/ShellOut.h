#pragma once

#include <string_view>

namespace gridward {

struct App;

inline constexpr std::string_view ShellMessage = "Type EXIT to return to GRIDWARD.";
inline constexpr std::string_view ShellFailureMessage = "Unable to start command interpreter!";

// C: the command interpreter, then the list screen exactly as before.
void shellOut(App& app);

} // namespace gridward
