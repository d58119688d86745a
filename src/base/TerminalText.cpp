/*
 * Turns text into a form whose control characters no longer act on a terminal. One pass walks the
 * text a character at a time, copies well-formed printable characters unchanged and writes the
 * rest as hex escapes; both public functions share it and differ only in whether layout controls
 * pass through.
 */
#include "base/TerminalText.h"

#include "base/Utf8.h"

#include <algorithm>

namespace gridward {

namespace {

bool isControl(char32_t ch) {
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

namespace {

std::string escapedControls(std::string_view text, bool keepLayout) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = wellFormedUtf8Length(text, pos);
        // A malformed byte has length 0 but is taken as one byte, so the loop moves on in every
        // round.
        const std::string_view bytes = text.substr(pos, std::max<std::size_t>(length, 1));
        std::size_t end = pos;
        const char32_t ch = length == 0 ? 0 : decodeUtf8(text, end);
        const bool layout = ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
        if (length == 0 || (isControl(ch) && !(keepLayout && layout))) {
            appendEscaped(out, bytes);
        } else {
            out.append(bytes);
        }
        pos += bytes.size();
    }
    return out;
}

} // namespace

std::string terminalSafe(std::string_view text) {
    return escapedControls(text, false);
}

std::string terminalSafeLines(std::string_view text) {
    return escapedControls(text, true);
}

} // namespace gridward
