#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gridward {

inline constexpr char32_t ReplacementChar = U'\uFFFD';

// Decodes the code point that starts at pos and moves pos behind it. A byte that does not
// start a well-formed sequence (overlong, surrogate, above U+10FFFF, cut short) gives
// U+FFFD and is consumed alone or with the continuation bytes that were valid so far.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// As decodeUtf8, but a malformed sequence gives nullopt, told apart from a U+FFFD
// that the text really holds.
std::optional<char32_t> decodeWellFormedUtf8(std::string_view text, std::size_t& pos);

// The length in bytes of the character that starts at pos, as decodeUtf8 would consume it.
std::size_t utf8Length(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point; an invalid one is written as U+FFFD.
void appendUtf8(std::string& out, char32_t ch);

} // namespace gridward
