/*
 * Makes text fit to show on a terminal: it is walked one UTF-8 character at a time, printable
 * characters are copied, and control characters and malformed bytes become hex escapes, so U+001B
 * comes out as \x1B.
 */
#include "tools/TerminalText.h"

#include "base/Utf8.h"

namespace gridward {

namespace {

bool isControl(char32_t ch) {
    // Besides the ASCII controls this takes in DEL and U+0080 to U+009F, some of which terminals
    // may obey as commands.
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

void appendEscaped(std::string& out, std::string_view bytes) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += Hex[byte >> 4];
        out += Hex[byte & 0x0F];
    }
}

} // namespace

std::string terminalSafe(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        // The loop ends only because pos moves forward for malformed bytes too.
        const std::optional<char32_t> ch = decodeWellFormedUtf8(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        if (!ch || isControl(*ch)) {
            appendEscaped(out, bytes);
        } else {
            out.append(bytes);
        }
    }
    return out;
}

} // namespace gridward
