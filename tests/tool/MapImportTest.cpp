/*
 * Turns CSV text into object lists with objectListFromCsv and checks the list, or the line and
 * reason of a refusal. Most tests pass a whole text; one passes a CsvStream over a source that has
 * no end, to show that limits stop the reading early. Rows name an object by its code or by its
 * number in the catalogue, so the tests also show how the two are matched. Accepted texts go
 * through imported(), which expects an empty reason.
 */
#include "tools/MapImport.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

// Entries count from 1, so slot 0 is passed over; a count of 0 gives an empty vector.
std::vector<MapObject> entriesOf(const ObjectList& list) {
    return {list.entries.begin() + 1, list.entries.begin() + 1 + list.count};
}

// Uses EXPECT because ASSERT needs a function that returns void; a refused text is therefore
// reported with its line and the test goes on with whatever the list holds.
std::vector<MapObject> imported(std::string_view text, int scheme = 1) {
    ImportOutcome outcome = objectListFromCsv(text, catalogueOf(scheme));
    EXPECT_EQ(outcome.reason, "") << "line " << outcome.faultLine;
    return entriesOf(outcome.list);
}

TEST(MapImportTest, FindsColumnsByNameInAnyOrderAndLetterCase) {
    // With the columns Y, note, CODE, x, the row 40,hangar,17,150 becomes code 17, x 150, y 40;
    // the unknown note column is ignored.
    EXPECT_EQ(imported("Y,note,CODE,x\n40,hangar,17,150\n7,\"a, b\",3,8\n"),
              (std::vector<MapObject>{{17, 150, 40}, {3, 8, 7}}));
    // Blanks around header names do not matter, and object numbers become codes: object 1 is code
    // 3 and object 31 is code 67.
    EXPECT_EQ(imported(" x , y ,object\r\n1,2,1\r\n3,4,31\r\n"),
              (std::vector<MapObject>{{3, 1, 2}, {67, 3, 4}}));
}

TEST(MapImportTest, CodeOrObjectOrBothWhenTheyAgree) {
    const std::string header = "object,code,x,y\n";
    // The first row gives both and they agree (object 9 is code 21), the second a code alone, the
    // third an object alone, where 12 becomes code 27.
    EXPECT_EQ(imported(header + "9,21,1,1\n,25,2,2\n12,,3,3\n"),
              (std::vector<MapObject>{{21, 1, 1}, {25, 2, 2}, {27, 3, 3}}));
    // Codes outside the catalogue have object number 0, as export writes them.
    EXPECT_EQ(imported(header + "0,255,0,0\n0,7,1,1\n"),
              (std::vector<MapObject>{{255, 0, 0}, {7, 1, 1}}));
    // Every scheme numbers the same codes alike.
    EXPECT_EQ(imported("object,x,y\n30,5,5\n", 3), (std::vector<MapObject>{{1, 5, 5}}));
}

TEST(MapImportTest, KeepsFractionsAndReadsNumberForms) {
    // A code may be written 3.0 because its value is whole. A plus sign, an exponent (0.5e2 is
    // 50), a bare point at either end and blanks around the number are accepted too.
    EXPECT_EQ(imported("code,x,y\n3.0,12.5,13.5\n+5,0.5e2,254.5\n 7 , .25 ,255.\n"),
              (std::vector<MapObject>{{3, 12.5f, 13.5f}, {5, 50, 254.5f}, {7, 0.25f, 255}}));
}

TEST(MapImportTest, HeaderAloneIsAnEmptyMap) {
    EXPECT_EQ(imported("index,object,code,x,y,description\r\n"), std::vector<MapObject>{});
}

TEST(MapImportTest, TakesExactly85Objects) {
    std::string text = "code,x,y\n";
    for (int i = 0; i < 85; ++i) {
        text += "1,2,3\n";
    }
    EXPECT_EQ(imported(text).size(), 85u);
    ImportOutcome outcome = objectListFromCsv(text + "1,2,3\n", catalogueOf(1));
    EXPECT_EQ(outcome.faultLine, 87);
    EXPECT_EQ(outcome.reason, "more than 85 objects (a map file holds 85)");
}

TEST(MapImportTest, RefusesWithLineAndReason) {
    struct Case {
        std::string_view text;
        int line;
        std::string_view reason;
    };
    // The reasons quote a value that cannot be used as a number of the right kind (code "3.5") and
    // give a number outside its range bare (code 256). The limits themselves are tried from just
    // outside, such as 255.01 and -0.5.
    for (const Case& c : {
             Case{"", 1, "there is no header line"},
             Case{"code,x\n3,4\n", 1, "the header has no y column"},
             Case{"x,y,name\n", 1, "the header has neither a code nor an object column"},
             Case{"code,x,y,X\n", 1, "the column x appears twice"},
             Case{"code,x,y\n3,4\n", 2, "the line has 2 fields, the header 3"},
             Case{"code,x,y\n3,4,5\n3,4,\"5\n", 3, "a quoted field is not closed"},
             Case{"code,x,y\nabc,4,5\n", 2, "code \"abc\" is not a number"},
             Case{"code,x,y\n3.5,4,5\n", 2, "code \"3.5\" is not a whole number"},
             Case{"code,x,y\n0,4,5\n", 2,
                  "code 0 is not an object (it ends the list in a map file)"},
             Case{"code,x,y\n256,4,5\n", 2, "code 256 is out of range 1 to 255"},
             Case{"code,x,y\n-3,4,5\n", 2, "code -3 is out of range 1 to 255"},
             Case{"code,x,y\n1e300,4,5\n", 2, "code 1e300 is out of range 1 to 255"},
             Case{"object,x,y\n32,4,5\n", 2, "object 32 is not in the catalogue (1 to 31)"},
             Case{"object,x,y\n0,4,5\n", 2, "object 0 is not in the catalogue (1 to 31)"},
             Case{"object,code,x,y\n2,3,4,5\n", 2, "code 3 is object 1, not object 2"},
             Case{"object,code,x,y\n,,4,5\n", 2, "neither a code nor an object number is given"},
             Case{"code,x,y\n3,256,5\n", 2, "x 256 is out of range 0 to 255"},
             Case{"code,x,y\n3,4,-0.5\n", 2, "y -0.5 is out of range 0 to 255"},
             Case{"code,x,y\n3,255.01,5\n", 2, "x 255.01 is out of range 0 to 255"},
             Case{"code,x,y\n3,1e39,5\n", 2, "x 1e39 is out of range 0 to 255"},
             Case{"code,x,y\n3,inf,5\n", 2, "x \"inf\" is not a number"},
             Case{"code,x,y\n3,0x10,5\n", 2, "x \"0x10\" is not a number"},
             Case{"code,x,y\n3,4,\n", 2, "y is missing"},
         }) {
        SCOPED_TRACE(c.text);
        ImportOutcome outcome = objectListFromCsv(c.text, catalogueOf(1));
        EXPECT_EQ(outcome.faultLine, c.line);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.list.count, 0);
    }
}

// An endless source of one text repeated, counting what it gives.
struct EndlessSource {
    std::string_view start;
    std::string_view repeat;
    std::size_t given = 0;

    // The function keeps a pointer to this object, so the object must stay in place while the
    // source is in use; given can then be read after the import.
    CsvSource source() {
        return [this](char* buffer, std::size_t size) -> std::ptrdiff_t {
            for (std::size_t i = 0; i < size; ++i, ++given) {
                // Gives start once, then repeat round and round. With a start of 9 bytes and a
                // repeat of 6, bytes 9 and 15 are both repeat[0]. An empty repeat would divide by
                // zero.
                buffer[i] = given < start.size() ? start[given]
                                                 : repeat[(given - start.size()) % repeat.size()];
            }
            return static_cast<std::ptrdiff_t>(size);
        };
    }
};

TEST(MapImportTest, EndlessInputIsRefusedAfterReadingLittle) {
    struct Case {
        EndlessSource endless;
        int line;
        std::string reason;
    };
    // Each case is copied, since reading changes its count and a const one could not give a
    // source.
    for (Case c : {
             // The length is given because a NUL would otherwise end the literal and leave repeat
             // empty.
             Case{{"", std::string_view("\0", 1)}, 1, "the line is longer than 65536 bytes"},
             Case{{"code,x,y\n", "3,1,1\n"}, 87, "more than 85 objects (a map file holds 85)"},
             Case{{"code,x,y\n3,\"", "a\n"}, 2, "the line is longer than 65536 bytes"},
             Case{{"code,x,y\n", "\r\n"}, 65538, "more than 65536 empty lines in a row"},
         }) {
        SCOPED_TRACE(c.reason);
        CsvStream stream(c.endless.source());
        ImportOutcome outcome = objectListFromCsv(stream, catalogueOf(1));
        EXPECT_EQ(outcome.faultLine, c.line);
        EXPECT_EQ(outcome.reason, c.reason);
        // The empty lines take the most: 9 bytes of header and 65537 line ends of two bytes are
        // 131083, which leaves room for what a buffer reads ahead.
        EXPECT_LT(c.endless.given, 200000u); // a record's limit and a buffer, no more
    }
}

TEST(MapImportTest, NumbersOutOfRangeSaySoAndTooSmallIsZero) {
    struct Case {
        std::string_view csv;
        std::string reason;
    };
    // 1e400 is beyond the largest double, about 1.8e308, yet it must be reported as out of range
    // and not as something that is no number.
    for (const Case& c : {
             Case{"code,x,y\n3,1e400,1\n", "x 1e400 is out of range 0 to 255"},
             Case{"code,x,y\n3,1,-1e400\n", "y -1e400 is out of range 0 to 255"},
             Case{"code,x,y\n1e400,1,1\n", "code 1e400 is out of range 1 to 255"},
             Case{"object,x,y\n1e999999999999,1,1\n",
                  "object 1e999999999999 is not in the catalogue (1 to 31)"},
         }) {
        SCOPED_TRACE(c.csv);
        EXPECT_EQ(objectListFromCsv(c.csv, catalogueOf(1)).reason, c.reason);
    }
    // 1e-400 is below the smallest double and counts as 0; the minus sign does not make it fall
    // under the lower limit.
    EXPECT_EQ(imported("code,x,y\n3,1e-400,-1e-400\n"), (std::vector<MapObject>{{3, 0, 0}}));
}

} // namespace
} // namespace gridward
