#pragma once

#include <string>
#include <string_view>

namespace gridward {

// Appends a terminal description's parameterised string expanded for the parameters a and b,
// where it is made of literals, %%, %i and %p1%d or %p2%d alone (the cursor moves, erases
// and scroll regions of ECMA-48 terminals). Returns false, with nothing appended, for any
// other string, which the terminal library then expands.
bool appendPlainExpansion(std::string& out, std::string_view value, int a, int b);

} // namespace gridward
