/*
 * Checks two helpers that give 0 for anything that cannot be a character: one judges a lead byte
 * alone, the other the whole sequence at an offset.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

TEST(Utf8, SequenceLengthOfEachKindOfLeadByte) {
    struct Case {
        unsigned char lead;
        std::size_t length;
    };
    // No character starts with a continuation byte, with C0 or C1 (only ever overlong forms of
    // ASCII) or with F5 to FF (beyond U+10FFFF).
    const Case cases[] = {
        {0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
        {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
    };
    for (const Case& c : cases) {
        // The cast prints the byte as a number instead of a raw character.
        EXPECT_EQ(utf8SequenceLength(c.lead), c.length) << int(c.lead);
    }
}

TEST(Utf8, WellFormedLengthRefusesWhatIsNotUtf8) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;
    };
    // Lead bytes alone do not settle these: E0 promises three bytes, but E0 80 AF is overlong. ED
    // A0 80 would be U+D800 and F4 90 80 80 would be U+110000, so both give 0.
    const Case cases[] = {
        {"ascii", "Ab", 1},
        {"two bytes", "\xC3\xA9x", 2},
        {"four bytes", "\xF0\x9F\x9B\xA9", 4},
        {"the replacement character itself", "\xEF\xBF\xBD", 3},
        {"overlong two bytes", "\xC0\xAF", 0},
        {"overlong from C1", "\xC1\xBF", 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"cut short", "\xE2\x82", 0},
        {"stray continuation byte", "\x80", 0},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wellFormedUtf8Length(c.text, 0), c.length) << c.name;
    }
}

} // namespace
} // namespace gridward
