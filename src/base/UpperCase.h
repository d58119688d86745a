#pragma once

#include <string>
#include <string_view>

namespace gridward {

// The letters a to z in upper case; every other byte (UTF-8 ones too) as it is.
constexpr char upperCased(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCased(std::string_view text);

} // namespace gridward
