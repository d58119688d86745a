#pragma once

#include <string>
#include <string_view>

namespace gridward {

// The text cut to width characters, or padded with blanks to width.
inline std::string fitToWidth(std::string_view text, std::size_t width) {
    std::string line(text.substr(0, width));
    line.resize(width, ' ');
    return line;
}

} // namespace gridward
