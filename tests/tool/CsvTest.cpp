/*
 * Feeds literal texts to parseCsv and compares the records, their start lines and any fault, then
 * checks when csvField and csvRecord add quotes, and last parses a written record again. The
 * reading tests assert the fault first, so a table is compared field by field after a parse
 * without one.
 */
#include "tools/Csv.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> fieldsOf(const CsvTable& table) {
    std::vector<Fields> out;
    for (const CsvRecord& record : table.records) {
        out.push_back(record.fields);
    }
    return out;
}

TEST(CsvTest, ReadsQuotedFieldsAndBothLineEnds) {
    CsvTable table = parseCsv("a,b,c\r\n"
                              "1,\"x, y\",\"say \"\"hi\"\"\"\n"
                              "\"\",,\"two\r\nlines\"\n"
                              "last,,\n");
    ASSERT_FALSE(table.fault);
    EXPECT_EQ(fieldsOf(table), (std::vector<Fields>{{"a", "b", "c"},
                                                    {"1", "x, y", "say \"hi\""},
                                                    {"", "", "two\r\nlines"},
                                                    {"last", "", ""}}));
    // A record's line is where it starts; the quoted line break moves the next one down.
    EXPECT_EQ(table.records[2].line, 3);
    EXPECT_EQ(table.records[3].line, 5);
}

TEST(CsvTest, SkipsByteOrderMarkAndEmptyLinesAndNeedsNoFinalLineEnd) {
    CsvTable table = parseCsv("\xEF\xBB\xBFx,y\n\n\r\n1,2");
    ASSERT_FALSE(table.fault);
    EXPECT_EQ(fieldsOf(table), (std::vector<Fields>{{"x", "y"}, {"1", "2"}}));
    EXPECT_EQ(table.records[1].line, 4);
}

TEST(CsvTest, ReportsMalformedTextWithItsLine) {
    struct Case {
        std::string_view text;
        int line;
        std::string_view reason;
    };
    for (const Case& c : {
             Case{"a,b\n1,\"open\n\n", 2, "a quoted field is not closed"},
             Case{"a,b\n1,2\n3,4\"5\n", 3, "a quote inside a field that is not quoted"},
             Case{"a,b\n\"1\"x,2\n", 2, "text after the closing quote of a field"},
         }) {
        SCOPED_TRACE(c.text);
        CsvTable table = parseCsv(c.text);
        ASSERT_TRUE(table.fault);
        EXPECT_EQ(table.fault->line, c.line);
        EXPECT_EQ(table.fault->reason, c.reason);
    }
}

TEST(CsvTest, QuotesOnlyFieldsThatNeedIt) {
    EXPECT_EQ(csvField("Runway,   N/S"), "\"Runway,   N/S\"");
    EXPECT_EQ(csvField("Balloon 300'"), "Balloon 300'");
    EXPECT_EQ(csvField("a \"b\""), "\"a \"\"b\"\"\"");
    EXPECT_EQ(csvField(" lead"), "\" lead\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    // An empty field is written bare, without quotes.
    EXPECT_EQ(csvRecord({"1", "", "x,y"}), "1,,\"x,y\"\r\n");
}

TEST(CsvTest, WrittenRecordsReadBack) {
    // Fields that a careless reader would lose: a line end alone, a single blank, and an empty
    // field at the end.
    std::string text = csvRecord({"odd \"one\", here", "\r\n", " ", ""});
    CsvTable table = parseCsv(text);
    ASSERT_FALSE(table.fault);
    EXPECT_EQ(fieldsOf(table), (std::vector<Fields>{{"odd \"one\", here", "\r\n", " ", ""}}));
}

} // namespace
} // namespace gridward
