#pragma once

#include "catalogue/RowLayout.h"

#include <string_view>

namespace gridward {

struct App;

inline constexpr std::string_view PrintingMessage = " Printing in progress...";
inline constexpr char FormFeed = 12;

// P: the whole list on the printer in pages of 50 rows; the first failure is shown.
void printMapList(App& app); // the status line is the key loop's again after it

} // namespace gridward
