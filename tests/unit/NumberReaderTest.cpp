#include "base/NumberReader.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace gridward {
namespace {

struct ReadCase {
    std::string answer;
    float value;
};

class NumberReaderReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NumberReaderReads, GivesTheValueOfTheConstant) {
    const ReadCase& c = GetParam();
    const std::optional<float> value = numericValue(c.answer);
    ASSERT_TRUE(value.has_value()) << "answer \"" << c.answer << "\"";
    EXPECT_EQ(*value, c.value) << "answer \"" << c.answer << "\"";
    EXPECT_FALSE(std::signbit(*value) && *value == 0.0f) << "negative zero for " << c.answer;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NumberReaderReads,
    ::testing::Values(
        // Decimal, with the rest of the answer ignored.
        ReadCase{"12abc", 12.0f}, ReadCase{"abc", 0.0f}, ReadCase{"", 0.0f},
        ReadCase{"1e2", 100.0f}, ReadCase{"12.5", 12.5f}, ReadCase{"1D3", 1000.0f},
        ReadCase{"1d3", 1000.0f}, ReadCase{"2E-1", 0.2f}, ReadCase{"1e+2", 100.0f},
        ReadCase{"+7", 7.0f}, ReadCase{".5", 0.5f}, ReadCase{"-.25", -0.25f},
        ReadCase{"12.", 12.0f}, ReadCase{"1.2.3", 1.2f}, ReadCase{"0012", 12.0f},
        ReadCase{"10x5", 10.0f},
        // Blanks are skipped anywhere inside a decimal number.
        ReadCase{"1 2", 12.0f}, ReadCase{" -1", -1.0f}, ReadCase{"\t1\r\n2", 12.0f},
        ReadCase{"- 1 . 5", -1.5f}, ReadCase{"1 e 2", 100.0f}, ReadCase{"1e - 1", 0.1f},
        ReadCase{"   ", 0.0f},
        // Rounded to single precision.
        ReadCase{"255.000001", 255.0f}, ReadCase{"0.1", 0.1f}, ReadCase{"3.4028235e38", FLT_MAX},
        ReadCase{"-3.4028235e38", -FLT_MAX},
        // What has been read so far: a lone sign or point, an exponent without digits.
        ReadCase{"-", 0.0f}, ReadCase{"+", 0.0f}, ReadCase{".", 0.0f}, ReadCase{"-0", 0.0f},
        ReadCase{"1e", 1.0f}, ReadCase{"1e+", 1.0f}, ReadCase{"5Dx", 5.0f}, ReadCase{"e5", 0.0f},
        // Too small to hold is zero, not out of range.
        ReadCase{"1e-999", 0.0f}, ReadCase{"-1e-60", 0.0f}, ReadCase{"0e999", 0.0f},
        ReadCase{"0.0000000001e5", 1e-5f},
        // Hexadecimal and octal, no blanks skipped.
        ReadCase{"&HFF", 255.0f}, ReadCase{"&hff", 255.0f}, ReadCase{"&HfFz", 255.0f},
        ReadCase{"&O17", 15.0f}, ReadCase{"&o17", 15.0f}, ReadCase{"&17", 15.0f},
        ReadCase{"&178", 15.0f}, ReadCase{" &H10", 16.0f}, ReadCase{"&H1 0", 1.0f},
        ReadCase{"&", 0.0f}, ReadCase{"&H", 0.0f}, ReadCase{"&O", 0.0f}, ReadCase{"&8", 0.0f},
        ReadCase{"&X1", 0.0f}, ReadCase{"-&HFF", 0.0f},
        ReadCase{"&H0000000000000000000000000000000000000000FF", 255.0f},
        ReadCase{"&HFFFFFFFFFFFFFFFFFFFF", 0x1p80f},
        ReadCase{"&HFFFFFF0FFFFFFFFFFFFFFFFFFFFFFFFF", 0x1.fffffep127f}));

TEST(NumberReader, ValuesBeyondFloatRangeAreOutOfRange) {
    for (const char* answer :
         {"1e999", "1e39", "-1e39", "1D400", "3.5e38", "1e99999999999999999",
          "&H100000000000000000000000000000000", "&HFFFFFF80000000000000000000000000"}) {
        EXPECT_FALSE(numericValue(answer).has_value()) << answer;
    }
}

TEST(NumberReader, LongDigitStringsReadWithoutLoss) {
    // 400 digits: beyond double range.
    EXPECT_FALSE(numericValue(std::string(400, '9')).has_value());
    EXPECT_FALSE(numericValue("&H" + std::string(400, 'F')).has_value());
    EXPECT_FALSE(numericValue("&" + std::string(400, '7')).has_value());
    // Many digits that still make a small number.
    EXPECT_EQ(numericValue("0." + std::string(500, '0') + "1e503"), 100.0f);
    EXPECT_EQ(numericValue("1" + std::string(30, '0') + "e-30"), 1.0f);
    EXPECT_EQ(numericValue(std::string(1000, '0') + "42"), 42.0f);
}

TEST(NumberReader, RoundsTheExactValueOnceToTheNearestFloat) {
    // Each answer lies just off a float halfway point that the nearest double sits on, so
    // reading a double first and narrowing it would tie to even and give the wrong float.
    struct Case {
        const char* answer;
        float value;
    };
    for (const Case& c : {
             Case{"0.99999997019767761230468749", 0x1.fffffep-1f},
             Case{"255.0000076293945313", 0x1.fe0002p7f},
             Case{"16777217.000000000000000000001", 16777218.0f},
             Case{"1.00000005960464477539062501", 0x1.000002p0f},
             Case{"&H1000001000000001", 0x1.000002p60f},
             Case{"&100000001000000000001", 0x1.000002p60f},
         }) {
        EXPECT_EQ(numericValue(c.answer), c.value) << c.answer;
    }
    // Exact halfway points still tie to even.
    EXPECT_EQ(numericValue("16777217"), 16777216.0f);
    EXPECT_EQ(numericValue("&H1000001000000000"), 0x1p60f);
    // Anything else agrees with the C library's correctly rounded float reading.
    for (const char* answer :
         {"0.30000000000000004", "123456789012345678901234567890", "9.999999999999999e-5",
          "1.17549435e-38", "1.4e-45", "7e-46", "3.40282356e38"}) {
        EXPECT_EQ(numericValue(answer), std::strtof(answer, nullptr)) << answer;
    }
}

} // namespace
} // namespace gridward
