#pragma once

#include <optional>
#include <string_view>

namespace gridward {

// The numeric value of a typed answer, read the way a numeric constant is read:
// decimal with sign, point and E/D exponent (blanks skipped anywhere), &H hex,
// &O or & octal; stops at the first character that cannot go on; 0 when nothing
// reads. Narrowed to float; nullopt when the value is not finite as a float.
std::optional<float> numericValue(std::string_view answer);

} // namespace gridward
