/*
 * Checks the text made when number and text values are laid into templates of fixed-width fields,
 * and the two hex digits made from a number. The named templates are tried with full and partial
 * rows; short templates written in the tests then show single rules such as rounding, alignment,
 * cutting, overflow and reuse. The tests share no state, and because padding is part of the
 * expected text, a field that shifts by one column fails.
 */
#include "base/FieldTemplate.h"
#include "editor/ListWindow.h"
#include "editor/ObjectListScreen.h"
#include "editor/PrintMapList.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace gridward {
namespace {

TEST(FieldTemplate, TemplatesHaveTheirLengths) {
    EXPECT_EQ(RowTemplate.size(), 70u);
    EXPECT_EQ(PrintRowTemplate.size(), 75u);
    EXPECT_EQ(PageHeaderTemplate.size(), 75u);
    EXPECT_EQ(ObjectRowTemplate.size(), 39u);
}

TEST(FieldTemplate, ListRowWithAllValues) {
    const std::string line = formatWithTemplate(
        RowTemplate, {1.0, 1.0, "Building, Red House w/Roof", 100.0, 7.0, "00", "03", "64", "07"});
    EXPECT_EQ(line, "   1    1  Building, Red House w/Roof        100     7    00: 03 64 07");
    EXPECT_EQ(line.size(), 70u);
}

TEST(FieldTemplate, FewerValuesEndTheLineBeforeTheFirstEmptyField) {
    // Five values leave the four hex fields unfilled. Output stops where the sixth value is due,
    // but the literal blanks before that field are kept, hence 58 columns and not a trimmed line.
    const std::string row =
        formatWithTemplate(RowTemplate, {1.0, 1.0, "Building, Red House w/Roof", 100.0, 7.0});
    EXPECT_EQ(row, "   1    1  Building, Red House w/Roof        100     7    ");
    EXPECT_EQ(row.size(), 58u);

    const std::string printed =
        formatWithTemplate(PrintRowTemplate, {12.0, 30.0, "Balloon,  Red, at 300'", 5.0, 255.0});
    EXPECT_EQ(printed, "       12   30  Balloon,  Red, at 300'              5   255    ");
    EXPECT_EQ(printed.size(), 63u);

    // Without values just the literals before the first field come out: one space here, nothing
    // for the header, which opens with a field.
    EXPECT_EQ(formatWithTemplate(RowTemplate, {}), " ");
    EXPECT_EQ(formatWithTemplate(PageHeaderTemplate, {}), "");
    EXPECT_EQ(formatWithTemplate(PageHeaderTemplate, {"MAP01"}),
              "MAP01                               WR-WPA Mapfile Scenery Editor -- Page ");
}

TEST(FieldTemplate, PageHeader) {
    const std::string name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    const std::string cut = formatWithTemplate(PageHeaderTemplate, {name40, 1.0});
    EXPECT_EQ(cut.substr(0, 33), name40.substr(0, 33));
    EXPECT_EQ(cut.substr(33), "   WR-WPA Mapfile Scenery Editor -- Page 1");

    const std::string page2 = formatWithTemplate(PageHeaderTemplate, {"MAP01", 2.0});
    EXPECT_EQ(page2, "MAP01                               WR-WPA Mapfile Scenery Editor -- Page 2");
    EXPECT_EQ(page2.size(), 75u);

    const std::string page10 = formatWithTemplate(PageHeaderTemplate, {"MAP01", 10.0});
    // The page field is one digit wide. A number that doesn't fit is written whole behind a %, so
    // 10 takes three columns and the line grows from 75 to 77.
    EXPECT_EQ(page10.size(), 77u);
    EXPECT_EQ(page10.substr(74), "%10");
}

TEST(FieldTemplate, ObjectListRowCutsTheDescriptionTo30) {
    const std::string description = "Mountain, E/W Black/Grey Wedge!"; // 31 characters
    const std::string line = formatWithTemplate(ObjectRowTemplate, {"03", 1.0, description});
    EXPECT_EQ(line, "[03]   1 Mountain, E/W Black/Grey Wedge");
    EXPECT_EQ(line.size(), 39u);
}

TEST(FieldTemplate, NumberFieldsRoundHalfAwayAndAlignRight) {
    struct Case {
        double value;
        std::string text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding comes before the width check: 999.5 becomes 1000, four characters for three
    // columns, and gets the %. Halves go away from zero. A minus sign takes a column, so -100
    // overflows; it stays on -0.4 but not on -0.0.
    const Case cases[] = {
        {0.0, "  0"},
        {255.0, "255"},
        {12.5, " 13"},
        {0.5, "  1"},
        {0.4, "  0"},
        {13.5, " 14"},
        {2.5, "  3"},
        {-12.5, "-13"},
        {-0.5, " -1"},
        {-5.0, " -5"},
        {-0.4, " -0"},
        {-0.0, "  0"},
        {999.4, "999"},
        {999.5, "%1000"},
        {-100.0, "%-100"},
        {12345678.0, "%12345678"},
        {1e20, "%100000000000000000000"},
        {inf, "inf"},
        {-inf, "%-inf"},
        {std::nan(""), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatWithTemplate("###", {c.value}), c.text) << c.value;
    }
    EXPECT_EQ(formatWithTemplate("#", {std::numeric_limits<double>::max()}).size(), 310u);
}

TEST(FieldTemplate, TextFields) {
    // Both backslashes count towards the width, so this field takes 4 characters. Short text is
    // padded on the right, long text is cut without a %.
    EXPECT_EQ(formatWithTemplate("<\\  \\>", {"ab"}), "<ab  >");
    EXPECT_EQ(formatWithTemplate("<\\  \\>", {"abcdefg"}), "<abcd>");
    EXPECT_EQ(formatWithTemplate("<\\\\>", {""}), "<  >");
    EXPECT_EQ(formatWithTemplate("<\\\\>", {"xyz"}), "<xy>");
}

TEST(FieldTemplate, TemplateIsUsedAgainWhenValuesRemain) {
    // Literals after the last value are still written up to the next field, hence the closing
    // dash.
    EXPECT_EQ(formatWithTemplate("#-", {1.0, 2.0, 3.0}), "1-2-3-");
    EXPECT_EQ(formatWithTemplate("a\\\\b##c", {"x", 5.0, "yz", 42.0}), "ax b 5ca"
                                                                       "yzb42c");
}

TEST(FieldTemplate, OddTemplatesAndValuesStaySafe) {
    // No fields: the template once, the values ignored, no endless scan.
    EXPECT_EQ(formatWithTemplate("abc", {1.0, "x"}), "abc");
    EXPECT_EQ(formatWithTemplate("", {1.0}), "");
    EXPECT_EQ(formatWithTemplate("", {}), "");
    // A backslash without its closing partner is a literal.
    EXPECT_EQ(formatWithTemplate("\\ x#", {4.0}), "\\ x4");
    EXPECT_EQ(formatWithTemplate("#\\", {4.0}), "4\\");
    // A value of the other kind: a number in a text field, a text in a number field.
    EXPECT_EQ(formatWithTemplate("[\\   \\]", {12.5}), "[13   ]");
    // The number becomes text first and is then cut like text: two columns of -1234 are -1, with
    // no % as a sign of the loss.
    EXPECT_EQ(formatWithTemplate("[\\\\]", {-1234.0}), "[-1]");
    EXPECT_EQ(formatWithTemplate("[###]", {"ab"}), "[ ab]");
    EXPECT_EQ(formatWithTemplate("[###]", {"abcdef"}), "[abc]");
}

TEST(HexByte, TwoUpperCaseDigitsOfTheByte) {
    struct Case {
        double value;
        const char* hex;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Halves go to the even neighbour here, unlike in number fields: 12.5 gives 12 (0C), 13.5
    // gives 14 (0E). The rounded value is taken modulo 256, so 255.5 becomes 256 and wraps to 00,
    // and -1 wraps to FF. Infinities and NaN give 00.
    const Case cases[] = {
        {0.0, "00"},    {12.5, "0C"},         {13.5, "0E"},          {252.0, "FC"},
        {255.0, "FF"},  {256.0, "00"},        {10.0, "0A"},          {12.4, "0C"},
        {12.6, "0D"},   {255.5, "00"},        {254.5, "FE"},         {-1.0, "FF"},
        {-256.0, "00"}, {-0.5, "00"},         {257.0, "01"},         {1e30, "00"},
        {-1e30, "00"},  {0x1p52 + 3, "03"},   {-(0x1p52 + 1), "FF"}, {inf, "00"},
        {-inf, "00"},   {std::nan(""), "00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexByte(c.value), c.hex) << c.value;
    }
}

} // namespace
} // namespace gridward
