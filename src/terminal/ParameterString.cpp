/*
 * Expands simple parameterised terminal strings in one pass from left to right, without the
 * terminal library. The result grows in a local string and joins out only after the last
 * character, so a form met late that it does not know leaves out untouched.
 */
#include "terminal/ParameterString.h"

#include <array>
#include <charconv>

namespace gridward {

bool appendPlainExpansion(std::string& out, std::string_view value, int a, int b) {
    std::string expanded;
    expanded.reserve(value.size() + 8);
    std::array<int, 2> parameters{a, b};
    std::size_t pos = 0;
    while (pos < value.size()) {
        const char ch = value[pos++];
        if (ch != '%') {
            expanded += ch;
            continue;
        }
        const std::string_view rest = value.substr(pos);
        if (rest.starts_with('%')) {
            expanded += '%';
            pos += 1;
        } else if (rest.starts_with('i')) {
            // Both parameters go up for every place after this one: with a = 4 and b = 9,
            // "%i%p1%d;%p2%d" gives "5;10".
            ++parameters[0];
            ++parameters[1];
            pos += 1;
        } else if (rest.starts_with("p1%d") || rest.starts_with("p2%d")) {
            std::array<char, 16> digits{};
            const int parameter = parameters[rest[1] == '1' ? 0 : 1];
            const auto end = std::to_chars(digits.begin(), digits.end(), parameter).ptr;
            expanded.append(digits.begin(), end);
            pos += 4;
        } else {
            return false;
        }
    }
    out += expanded;
    return true;
}

} // namespace gridward
