#include "terminal/ParameterString.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace gridward {
namespace {

std::optional<std::string> expanded(std::string_view value, int a, int b = 0) {
    std::string out = "<";
    if (!appendPlainExpansion(out, value, a, b)) {
        EXPECT_EQ(out, "<") << "nothing is appended for a string left to the library";
        return std::nullopt;
    }
    return out.substr(1);
}

TEST(ParameterString, ExpandsTheStringsOfCursorMovesErasesAndRegions) {
    struct Case {
        std::string_view value;
        int a;
        int b;
        std::string_view want;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},       // cup, from 0 to 1
        {"\x1b[%i%p1%d;%p2%dH", 23, 127, "\x1b[24;128H"}, // two and three digits
        {"\x1b[%i%p1%d;%p2%dr", 1, 20, "\x1b[2;21r"},     // csr
        {"\x1b[%p1%dX", 12, 0, "\x1b[12X"},               // ech, no increment
        {"\x1b[%p1%dC", 300, 0, "\x1b[300C"},             // cuf
        {"\x1b[%p2%d;%p1%dH", 4, 9, "\x1b[9;4H"},         // the parameters either way
        {"100%% %p1%d", -3, 0, "100% -3"},                // a percent sign, a negative
        {"\x1b[H$<5>", 0, 0, "\x1b[H$<5>"},               // padding stays as it was
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expanded(c.value, c.a, c.b), std::string(c.want)) << c.value;
    }
}

TEST(ParameterString, LeavesEveryOtherStringToTheLibrary) {
    for (const std::string_view value : {
             "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", // setaf
             "\x1b=%p1%' '%+%c%p2%' '%+%c", // cup in characters
             "\x1b[%p1%02dH",               // a width
             "\x1b[%p3%d",                  // a third parameter
             "\x1b[%p1",                    // cut short
             "\x1b[%",
         }) {
        EXPECT_EQ(expanded(value, 1, 2), std::nullopt) << value;
    }
}

} // namespace
} // namespace gridward
