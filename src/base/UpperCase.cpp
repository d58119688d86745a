/*
 * Upper-cases a copy of the text through the header's char overload.
 */
#include "base/UpperCase.h"

namespace gridward {

std::string upperCased(std::string_view text) {
    std::string out{text};
    for (char& c : out) {
        c = upperCased(c);
    }
    return out;
}

} // namespace gridward
