#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gridward {

inline constexpr char32_t ReplacementChar = U'\uFFFD';

// The bytes a UTF-8 character that starts with lead has in all: 1 for ASCII, 2 to 4 for a
// lead byte, 0 for a byte that cannot start one (a continuation byte, the overlong leads C0
// and C1, and F5 to FF, which would lie beyond U+10FFFF).
std::size_t utf8SequenceLength(unsigned char lead);

// The length of the well-formed character that starts at pos, or 0 when the bytes there are
// not one (overlong, a surrogate, above U+10FFFF, cut short, a stray continuation byte).
std::size_t wellFormedUtf8Length(std::string_view text, std::size_t pos);

// Decodes the code point that starts at pos and moves pos behind it. A byte that does not
// start a well-formed sequence (overlong, surrogate, above U+10FFFF, cut short) gives
// U+FFFD and is consumed alone or with the continuation bytes that were valid so far.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// The length in bytes of the character that starts at pos, as decodeUtf8 would consume it.
std::size_t utf8Length(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point; an invalid one is written as U+FFFD.
void appendUtf8(std::string& out, char32_t ch);

} // namespace gridward
