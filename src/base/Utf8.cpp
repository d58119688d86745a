/*
 * Decodes, measures and writes UTF-8 one code point at a time. In decodeUtf8 the lead byte fixes
 * the length, the second byte must lie in a range that depends on the lead, and later bytes need
 * only be continuations. The two functions that measure at a position run this decoder on a copy
 * of it, so the caller's position stays put.
 */
#include "base/Utf8.h"

namespace gridward {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The accepted range of the second byte for a lead byte, which rules out overlong forms,
// surrogates and code points above U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
    // E0 80 to E0 9F would spell values below U+0800, which fit in two bytes.
    if (lead == 0xE0) {
        return second >= 0xA0 && second <= 0xBF;
    }
    // ED A0 and up would give the surrogates from U+D800.
    if (lead == 0xED) {
        return second >= 0x80 && second <= 0x9F;
    }
    if (lead == 0xF0) {
        return second >= 0x90 && second <= 0xBF;
    }
    // F4 90 would already be U+110000.
    if (lead == 0xF4) {
        return second >= 0x80 && second <= 0x8F;
    }
    return isContinuation(second);
}

// The bits of the code point that a lead byte of a sequence of this length carries.
char32_t leadBits(unsigned char lead, std::size_t length) {
    // Indexed by length, 1 to 4; decodeUtf8 returns before a length of 0 gets here.
    constexpr unsigned char Masks[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    return lead & Masks[length];
}

} // namespace

std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

std::size_t wellFormedUtf8Length(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    std::size_t end = pos;
    const char32_t ch = decodeUtf8(text, end);
    const std::size_t length = end - pos;
    // A U+FFFD really present in the text decodes to the same value as an error, so only its bytes
    // tell the two apart.
    const bool replaced = ch == ReplacementChar && text.substr(pos, length) != "\xEF\xBF\xBD";
    return replaced ? 0 : length;
}

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    // Needs pos < text.size(); there is no check here.
    const auto lead = static_cast<unsigned char>(text[pos]);
    ++pos;
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 0) {
        return ReplacementChar;
    }
    char32_t value = leadBits(lead, length);
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (pos >= text.size()) {
            return ReplacementChar;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        const bool fits = i == 0 ? secondByteFits(lead, byte) : isContinuation(byte);
        if (!fits) {
            // pos still points at the byte that did not fit, so the next call starts there: E2 82
            // 41 gives U+FFFD, then 'A'.
            return ReplacementChar;
        }
        // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
        ++pos;
    }
    return value;
}

std::size_t utf8Length(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    decodeUtf8(text, end);
    return end - pos;
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ch = ReplacementChar;
    }
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

} // namespace gridward
