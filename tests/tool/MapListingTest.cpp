/*
 * Checks the text list and the CSV export of an object list made by mapListText and mapCsvText.
 * The example map is compared with stored fixtures, and lists built by hand cover what that map
 * lacks: more entries than the file holds, an entry outside the catalogue, and no entries at all.
 */
#include "tools/MapListing.h"

#include "mapfile/MapFile.h"
#include "support/ErrorCodePrinting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gridward {
namespace {

// A fixture that cannot be read fails here by name; the empty text returned then lets the caller's
// comparison run on.
std::string fixture(const std::string& name) {
    const std::optional<std::string> text =
        readFileText(std::string(GRIDWARD_FIXTURES) + "/tool/" + name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

ObjectList exampleMap() {
    ObjectList list;
    EXPECT_EQ(readMapFile(std::string(GRIDWARD_EXAMPLES) + "/AIRFIELD.DAT", list), ErrorCode::None);
    EXPECT_EQ(list.count, 28);
    return list;
}

TEST(MapListingTest, ExampleMapListsAndExportsAsTheFixtures) {
    EXPECT_EQ(mapListText(exampleMap(), catalogueOf(1)), fixture("AIRFIELD.list"));
    EXPECT_EQ(mapCsvText(exampleMap(), catalogueOf(1)), fixture("AIRFIELD.csv"));
    EXPECT_EQ(mapCsvText(exampleMap(), catalogueOf(3)), fixture("AIRFIELD-hga.csv"));
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // start moves past each LF, so it ends equal to the size just when the last byte is an LF.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line has no LF";
    return lines;
}

TEST(MapListingTest, RowsPast85HaveNoFileColumn) {
    ObjectList list;
    list.count = 86;
    for (int i = 1; i <= list.count; ++i) {
        list.entry(i) = MapObject{67, 1, 2};
    }
    list.entry(86) = MapObject{200, 0, 0}; // a last byte read as an 86th record
    std::vector<std::string> lines = linesOf(mapListText(list, catalogueOf(1)));

    ASSERT_EQ(lines.size(), 2u + 86u);
    // Two heading lines come first and entries count from 1, so row 85 is at index 86. Its file
    // column shows the offset and three bytes: 84 * 3 is 252, or FC, and code 67 is 43.
    EXPECT_EQ(lines[2 + 84].size(), 75u);
    EXPECT_EQ(lines[2 + 84].substr(63), "FC: 43 01 02");
    // Record 86 would start at byte 255 of 256 and cannot be whole there. Code 200 is not in the
    // catalogue, hence object 0 and a blank description.
    EXPECT_EQ(lines[2 + 85], "       86    0" + std::string(38, ' ') + "0     0    ");
}

TEST(MapListingTest, EmptyEntryAndEmptyMap) {
    ObjectList list;
    list.count = 1; // the one entry of a new map: (255, 0, 0)
    ObjectCatalogue catalogue = catalogueOf(1);
    EXPECT_EQ(linesOf(mapListText(list, catalogue)).back(),
              "        1    0" + std::string(38, ' ') + "0     0    00: FF 00 00");
    EXPECT_EQ(mapCsvText(list, catalogue), std::string(CsvHeader) + "\r\n1,0,255,0,0,\r\n");

    list.count = 0;
    EXPECT_EQ(linesOf(mapListText(list, catalogue)),
              (std::vector<std::string>{
                  "      IDX  OBJ  DESCRIPTION                        X     Y         FILE    ",
                  "      ---  ---  -------------------------------   ---   ---    ------------"}));
}

} // namespace
} // namespace gridward
