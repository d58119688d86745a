/*
 * Changes the case of a copy, byte by byte, through the header's char overloads, so the length
 * never changes.
 */
#include "base/LetterCase.h"

namespace gridward {

std::string upperCased(std::string_view text) {
    std::string out{text};
    for (char& c : out) {
        c = upperCased(c);
    }
    return out;
}

std::string lowerCased(std::string_view text) {
    std::string out{text};
    for (char& c : out) {
        c = lowerCased(c);
    }
    return out;
}

} // namespace gridward
