#pragma once

#include <cmath>

namespace gridward {

// To a byte, a table index or a hex display: nearest whole number, ties to even.
inline long roundHalfEven(double value) {
    return std::lrint(value);
}

// In a number field of a template: nearest whole number, ties away from zero.
inline double roundHalfAway(double value) {
    return std::round(value);
}

// A map value as the byte a file holds. Values outside 0..255 wrap like a byte.
inline unsigned char toByte(double value) {
    return static_cast<unsigned char>(static_cast<unsigned long>(roundHalfEven(value)) & 0xFFu);
}

} // namespace gridward
