#pragma once

#include <string_view>

namespace gridward {

struct App;

// Row of the object list screen: [code]  number description.
inline constexpr std::string_view ObjectRowTemplate = "[\\\\]  ## \\                            \\";

inline constexpr std::string_view ObjectListHeading = "CODE OBJ DESCRIPTION                   ";

// O: every object of the catalogue in two columns, until a key; then the list screen again.
void showObjectList(App& app);

} // namespace gridward
