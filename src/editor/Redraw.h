#pragma once

#include "base/ErrorTable.h"

#include <string>
#include <string_view>

namespace gridward {

// What of the list screen a command changed, for the key loop to draw.
enum class ListChange {
    Nothing,
    Bar,  // the bar's entry moved, or the entry under it changed: its row and the old one
    List, // the whole list screen: other rows, the window's place, the scheme, another screen
};

// What the key loop draws after a command.
struct Redraw {
    ListChange list = ListChange::Nothing;
    bool statusShown = false; // the command's own words stay on the status line
    std::string message{};    // words for the status line over the drawn list, when not empty
    // An error shown on the status line over the drawn list, when not empty.
    std::string_view errorMessage{};
    ErrorCode errorCode = ErrorCode::None;
};

} // namespace gridward
