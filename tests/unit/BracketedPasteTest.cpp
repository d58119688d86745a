/*
 * Drives PasteReader through start, take and finish, with the pasted bytes arriving in one or two
 * pieces. It checks that the end mark is found across a split, that stored text is capped, and
 * that an unfinished paste can still be collected.
 */
#include "console/BracketedPaste.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

TEST(PasteReader, FindsTheEndMarkWhereverTheInputIsSplit) {
    // Broken-off marks and a lone Esc inside are text; the bytes after the end are not taken.
    const std::string text = "a\x1b[20b\x1b\x1b[201c\x1b";
    // The text ends in a lone Esc directly before the mark, so a failed match must be able to
    // begin again on the next Esc.
    const std::string input = text + std::string{PasteEnd} + "rest";
    for (std::size_t split = 0; split <= input.size(); ++split) {
        PasteReader reader;
        reader.start();
        std::size_t taken = reader.take(std::string_view{input}.substr(0, split));
        if (!reader.finished()) {
            // Once the mark is complete the second piece is withheld; either way the four bytes of
            // "rest" stay uncounted.
            taken += reader.take(std::string_view{input}.substr(split));
        }
        ASSERT_TRUE(reader.finished()) << "split at " << split;
        EXPECT_EQ(taken, input.size() - 4) << "split at " << split;
        EXPECT_EQ(reader.finish(), text) << "split at " << split;
        EXPECT_FALSE(reader.active());
    }
}

TEST(PasteReader, KeepsAtMostTheLimitAndABrokenOffPasteAsItStands) {
    PasteReader reader;
    reader.start();
    const std::string big(PasteLimit + 1000, 'x');
    // Bytes beyond the limit are dropped yet still reported as taken.
    EXPECT_EQ(reader.take(big), big.size());
    EXPECT_EQ(reader.take(PasteEnd), PasteEnd.size());
    EXPECT_EQ(reader.finish(), std::string(PasteLimit, 'x'));

    reader.start();
    reader.take("abc\x1b[20");
    EXPECT_FALSE(reader.finished());
    EXPECT_EQ(reader.finish(), "abc\x1b[20");
}

} // namespace
} // namespace gridward
