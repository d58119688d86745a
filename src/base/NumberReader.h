#pragma once

#include <optional>
#include <string_view>

namespace gridward {

// The numeric value of a typed answer, read the way a numeric constant is read:
// decimal with sign, point and E/D exponent (blanks skipped anywhere), &H hex,
// &O or & octal; stops at the first character that cannot go on; 0 when nothing
// reads. The exact value is rounded once to the nearest float (ties to even); nullopt
// when the value is not finite as a float.
// What has been read so far counts: a lone sign or point gives 0, "1e" and "1e+" give 1.
// A sign does not apply to the & forms ("-&HFF" gives 0). A decimal value too small for a
// float gives 0. Hex and octal digit strings of any length are read without overflow.
std::optional<float> numericValue(std::string_view answer);

} // namespace gridward
