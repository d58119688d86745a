#pragma once

#include "base/LetterCase.h"
#include "console/PcKey.h"

namespace gridward {

// The KeyCode of a key: 500 plus the character (only a-z upper-cased) of a character key,
// the scan code alone of an extended key, 1000 plus it of a Shift+arrow. The ranges never
// meet.
inline constexpr int NoKeyCode = -1; // no key (none pressed, or no more in a list of keys)

constexpr int characterKeyCode(char c) {
    return 500 + static_cast<unsigned char>(upperCased(c));
}

constexpr int extendedKeyCode(int scanCode) {
    return scanCode;
}

constexpr int shiftedKeyCode(int scanCode) {
    return 1000 + scanCode;
}

// A character of several UTF-8 bytes counts by its lead byte.
constexpr int keyCodeOf(const PcKey& key) {
    if (key.isExtended()) {
        return key.shifted ? shiftedKeyCode(key.scanCode) : extendedKeyCode(key.scanCode);
    }
    return key.isNone() ? NoKeyCode : characterKeyCode(key.lead());
}

} // namespace gridward
