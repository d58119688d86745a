#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace gridward {

// A key as the PC keyboard gives it: one character, case as typed (a UTF-8 character of up
// to four bytes), or an extended key, which the keyboard sends as NUL and its scan code.
// Decoded once from the terminal's bytes; every layer above takes it as it is.
struct PcKey {
    enum class Kind : unsigned char {
        None, // no key (none waiting, or the input has closed)
        Character,
        Extended,
    };

    Kind kind = Kind::None;
    unsigned char scanCode = 0;  // an extended key's scan code
    unsigned char length = 0;    // the bytes of a character
    std::array<char, 4> bytes{}; // a character's bytes, the unused ones 0
    // Shift held with an arrow key. The PC gives the arrow's own scan code and tells Shift
    // in its keyboard flags; here the flag travels with the key.
    bool shifted = false;

    constexpr bool isNone() const { return kind == Kind::None; }
    constexpr bool isExtended() const { return kind == Kind::Extended; }
    // A character's bytes; empty for an extended key or none.
    constexpr std::string_view text() const { return {bytes.data(), length}; }
    // A character's first byte, which stands for the whole character where one byte must;
    // NUL for an extended key or none.
    constexpr char lead() const { return bytes[0]; }

    constexpr bool operator==(const PcKey&) const = default;
};

constexpr PcKey extendedKey(int scanCode) {
    PcKey key;
    key.kind = PcKey::Kind::Extended;
    key.scanCode = static_cast<unsigned char>(scanCode);
    return key;
}

// An arrow key with Shift held.
constexpr PcKey shiftedKey(int scanCode) {
    PcKey key = extendedKey(scanCode);
    key.shifted = true;
    return key;
}

// The key of one character's bytes (at most four are kept); no key for an empty text.
constexpr PcKey characterKey(std::string_view utf8) {
    PcKey key;
    if (utf8.empty()) {
        return key;
    }
    key.kind = PcKey::Kind::Character;
    key.length = static_cast<unsigned char>(utf8.size() < 4 ? utf8.size() : 4);
    for (std::size_t i = 0; i < key.length; ++i) {
        key.bytes[i] = utf8[i];
    }
    return key;
}

constexpr PcKey characterKey(char c) {
    return characterKey(std::string_view{&c, 1});
}

} // namespace gridward
