#include "console/Keys.h"

#include "base/LetterCase.h"

#include <string_view>

namespace gridward {

int altLetterScanCode(char letter) {
    // The letters in the order of the keyboard's rows, each row with its first scan code.
    constexpr std::string_view Rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int First[] = {Scan::AltQ, Scan::AltA, Scan::AltZ};
    const char upper = upperCased(letter);
    for (int r = 0; r < 3; ++r) {
        const auto at = Rows[r].find(upper);
        if (at != std::string_view::npos) {
            return First[r] + static_cast<int>(at);
        }
    }
    return 0;
}

} // namespace gridward
