#pragma once

#include <string>
#include <string_view>

namespace gridward {

// Only the ASCII letters change case; every other byte (UTF-8 ones too) stays as it is.
constexpr char upperCased(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char lowerCased(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);

} // namespace gridward
