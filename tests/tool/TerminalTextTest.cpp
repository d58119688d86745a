#include "base/TerminalText.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

TEST(TerminalTextTest, ControlsAndBrokenBytesAreShownEscaped) {
    struct Case {
        std::string_view raw;
        std::string_view shown;
    };
    for (const Case& c : {
             Case{"MAP01.DAT", "MAP01.DAT"},
             Case{"\x1B[2J", "\\x1B[2J"},
             Case{"a\tb\nc\rd\x7F", "a\\x09b\\x0Ac\\x0Dd\\x7F"},
             Case{"\xC2\x9B"
                  "31m",
                  "\\xC2\\x9B31m"}, // C1 CSI, as UTF-8
             Case{"\x9B"
                  "31m",
                  "\\x9B31m"}, // C1 CSI, a lone byte
             Case{"Stra\xC3\x9F"
                  "e \xE2\x9C\x88",
                  "Stra\xC3\x9F"
                  "e \xE2\x9C\x88"},
             Case{"bad\xC3", "bad\\xC3"},
             Case{"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
         }) {
        EXPECT_EQ(terminalSafe(c.raw), c.shown);
    }
    // For a printed page: its line ends, tabs and form feeds stay, every other control goes.
    EXPECT_EQ(terminalSafeLines("a\tb\r\n\fMAP\x1B]0;PWN\x07.DAT\x9B"),
              "a\tb\r\n\fMAP\\x1B]0;PWN\\x07.DAT\\x9B");
}

} // namespace
} // namespace gridward
