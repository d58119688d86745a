#pragma once

#include "editor/Redraw.h"

#include <string_view>

namespace gridward {

class Console;
struct ObjectCatalogue;

// Row of the object list screen: [code]  number description.
inline constexpr std::string_view ObjectRowTemplate = "[\\\\]  ## \\                            \\";

inline constexpr std::string_view ObjectListHeading = "CODE OBJ DESCRIPTION                   ";

// O: every object of the catalogue in two columns, until a key; then the list screen again.
ListChange showObjectList(Console& console, const ObjectCatalogue& catalogue);

} // namespace gridward
