/*
 * Checks how object lists turn into map-file bytes and back, using real files in a temporary
 * directory. A test either lays down raw bytes and reads them through readMapFile, or saves a list
 * with writeMapFile and then looks at the bytes or the file's metadata. The fixture gives both
 * sides one shared path, which has no file behind it until a test writes one; the test of a
 * missing file relies on that. The layout pinned down is three bytes to a record, code, x and y,
 * with a code of 0 ending the list.
 */
#include "mapfile/MapFile.h"

#include "support/ErrorCodePrinting.h"
#include "support/TempDir.h"

#include "support/ListOf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace gridward {
namespace {

// A list of count entries whose values differ from entry to entry and are never 0 as codes.
ObjectList numberedList(int count) {
    ObjectList list;
    list.count = count;
    for (int i = 1; i <= count; ++i) {
        // For the counts used here these are whole numbers from 0 to 255, so saving rounds nothing
        // and entries compare equal after a round trip: entry 120 is {121, 120, 135}. Beyond 255
        // entries the last value would turn negative.
        list.entry(i) = MapObject{static_cast<float>(1 + i % 255), static_cast<float>(i),
                                  static_cast<float>(255 - i)};
    }
    return list;
}

class MapFileTest : public ::testing::Test {
  protected:
    // Reads the file at path, failing the test when the read fails.
    ObjectList load(const std::string& path) {
        // GoogleTest's fatal assertions need a function that returns void, so a failed read is
        // recorded with EXPECT and the test goes on with the list as it stands.
        ObjectList list;
        EXPECT_EQ(readMapFile(path, list), ErrorCode::None);
        return list;
    }

    // Writes bytes to a file, reads it back and gives the count.
    int countRead(const Bytes& bytes) {
        EXPECT_TRUE(writeFileBytes(path, bytes));
        return load(path).count;
    }

    // dir must stay above path: members are initialised in the order of declaration, and path's
    // initialiser calls dir.
    TempDir dir;
    std::string path = dir.file("MAP01.DAT");
};

TEST_F(MapFileTest, ListsReadBackAsWrittenUpTo85Entries) {
    for (int count : {1, 85, 120}) {
        SCOPED_TRACE(count);
        const ObjectList written = numberedList(count);
        const WriteResult result = writeMapFile(path, written);
        // A list of 120 is cut to the 85 entries a file holds, and the cut shows only in the
        // written count, not as an error.
        const int saved = std::min(count, FileEntryLimit);
        EXPECT_EQ(result.error, ErrorCode::None);
        EXPECT_EQ(result.written, saved);

        const Bytes bytes = readFileBytes(path).value();
        ASSERT_EQ(bytes.size(), 256u);
        // The byte after the last saved record has to be 0 to end the reading: byte 3 after one
        // entry, byte 255 after 85.
        EXPECT_EQ(bytes[saved == 85 ? 255 : 3 * saved], 0);

        const ObjectList read = load(path);
        ASSERT_EQ(read.count, saved);
        for (int i = 1; i <= saved; ++i) {
            EXPECT_EQ(read.entry(i), written.entry(i)) << "entry " << i;
        }
    }
}

TEST_F(MapFileTest, EmptyEntryIsWrittenLikeAnyOther) {
    ASSERT_EQ(writeMapFile(path, listOf({EmptyEntry})).error, ErrorCode::None);
    Bytes expected(256, 0);
    // The empty entry is code 255 at 0, 0. Its code is not 0, so it counts as a record when read
    // back.
    expected[0] = 0xFF;
    EXPECT_EQ(readFileBytes(path), expected);

    const ObjectList read = load(path);
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(read.entry(1), EmptyEntry);
}

TEST_F(MapFileTest, AnEmptyListWritesZeros) {
    const WriteResult result = writeMapFile(path, ObjectList{});
    EXPECT_EQ(result.error, ErrorCode::None);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(readFileBytes(path), Bytes(256, 0));
}

TEST_F(MapFileTest, ValuesRoundToTheNearestByteWithTiesToEven) {
    // A tie goes to the even neighbour: 12.5 gives 12 but 13.5 gives 14, and 254.5 gives 254.
    // Rounding half up would fail on 12.5, 0.5 and 254.5.
    const struct {
        float value;
        unsigned char byte;
    } cases[] = {{12.5f, 0x0C},  {13.5f, 0x0E}, {200.7f, 0xC9}, {0.5f, 0x00},
                 {254.5f, 0xFE}, {1.49f, 0x01}, {255.0f, 0xFF}};
    for (const auto& c : cases) {
        ASSERT_EQ(writeMapFile(path, listOf({{7, c.value, c.value}})).error, ErrorCode::None);
        const Bytes bytes = readFileBytes(path).value();
        EXPECT_EQ(bytes[1], c.byte) << "x " << c.value;
        EXPECT_EQ(bytes[2], c.byte) << "y " << c.value;
    }
}

TEST_F(MapFileTest, RecordsRunToTheFirstCodeZeroOrTheEndOfTheFile) {
    // The count is not simply the length divided by three: a 0 in seventh place hides the records
    // after it, and a single fourth byte already makes a second record.
    const struct {
        const char* what;
        Bytes bytes;
        int count;
    } cases[] = {
        {"empty file", {}, 0},
        {"first code 0", {0, 1, 2, 3, 4, 5}, 0},
        {"two whole records", {1, 2, 3, 4, 5, 6}, 2},
        {"third code 0", {1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11}, 2},
        {"short last record", {5, 10, 11, 7}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countRead(c.bytes), c.count) << c.what;
    }
}

TEST_F(MapFileTest, AShortLastRecordTakesZerosForItsMissingBytes) {
    ASSERT_TRUE(writeFileBytes(path, {0x05, 0x0A, 0x0B, 0x07}));
    const ObjectList read = load(path);
    ASSERT_EQ(read.count, 2);
    EXPECT_EQ(read.entry(1), (MapObject{5, 10, 11}));
    EXPECT_EQ(read.entry(2), (MapObject{7, 0, 0}));
}

TEST_F(MapFileTest, TheClosingByteIsARecordWhenItIsNotZero) {
    // 85 records take bytes 0 to 254, so byte 255 is the code of record 86, whose x and y lie past
    // the end and read as 0.
    Bytes bytes(256, 0x11);
    bytes[255] = 0x42;
    ASSERT_TRUE(writeFileBytes(path, bytes));
    ObjectList read = load(path);
    ASSERT_EQ(read.count, 86);
    EXPECT_EQ(read.entry(85), (MapObject{0x11, 0x11, 0x11}));
    EXPECT_EQ(read.entry(86), (MapObject{0x42, 0, 0}));

    bytes[255] = 0;
    EXPECT_EQ(countRead(bytes), 85);
}

TEST_F(MapFileTest, ReadingStopsWhenTheListIsFull) {
    // 200 whole records and one byte, more than the list can hold. The changed code would show up
    // in the last entry if reading ran one record too far.
    Bytes bytes(3 * 200 + 1, 0x09);
    bytes[3 * 190] = 0x0A; // code of record 191, never stored
    ASSERT_TRUE(writeFileBytes(path, bytes));
    ObjectList read;
    ASSERT_EQ(readMapFile(path, read), ErrorCode::None);
    EXPECT_EQ(read.count, ListCapacity);
    EXPECT_EQ(read.entry(ListCapacity), (MapObject{9, 9, 9}));
}

TEST_F(MapFileTest, ReadingLeavesEntriesBeyondTheCountAlone) {
    ASSERT_TRUE(writeFileBytes(path, {1, 2, 3, 4, 5, 6}));
    ObjectList read;
    read.entry(3) = MapObject{33, 44, 55};
    ASSERT_EQ(readMapFile(path, read), ErrorCode::None);
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.entry(3), (MapObject{33, 44, 55}));
}

TEST_F(MapFileTest, ReadingAMissingFileCreatesItEmpty) {
    // The list starts with three entries so that a count of 0 proves the read reset it.
    ObjectList read = numberedList(3);
    ASSERT_EQ(readMapFile(path, read), ErrorCode::None);
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(readFileBytes(path), Bytes{});
}

TEST_F(MapFileTest, SavingCreatesAFileOfExactly256Bytes) {
    ASSERT_EQ(writeMapFile(path, numberedList(3)).error, ErrorCode::None);
    EXPECT_EQ(readFileBytes(path).value().size(), 256u);

    ASSERT_TRUE(writeFileBytes(path, Bytes(10, 0xEE))); // shorter files grow to 256 bytes as well
    ASSERT_EQ(writeMapFile(path, numberedList(3)).error, ErrorCode::None);
    const Bytes bytes = readFileBytes(path).value();
    ASSERT_EQ(bytes.size(), 256u);
    // Three entries fill bytes 0 to 8, so byte 9 held 0xEE before the save and must have been
    // cleared by it.
    EXPECT_EQ(bytes[9], 0);
}

TEST_F(MapFileTest, SavingKeepsALongerFilesTail) {
    Bytes earlier(300);
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        // The high bit keeps these bytes from being 0, so the 0 found at byte 255 can only come
        // from the save.
        earlier[i] = static_cast<unsigned char>(0x80 | i);
    }
    ASSERT_TRUE(writeFileBytes(path, earlier));
    ASSERT_EQ(writeMapFile(path, numberedList(85)).error, ErrorCode::None);

    const Bytes bytes = readFileBytes(path).value();
    ASSERT_EQ(bytes.size(), 300u);
    EXPECT_EQ(bytes[255], 0);
    EXPECT_EQ(Bytes(bytes.begin() + 256, bytes.end()), Bytes(earlier.begin() + 256, earlier.end()));
    EXPECT_EQ(load(path).count, 85);
}

TEST_F(MapFileTest, SavingRewritesTheFileInPlace) {
    ASSERT_TRUE(writeFileBytes(path, Bytes(256, 0x33)));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string link = dir.file("LINK.DAT");
    // The local string hides the function of the same name, hence the leading colons. The second
    // name would keep the old contents if a save replaced the file by renaming a new one over it.
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    ASSERT_EQ(writeMapFile(path, numberedList(2)).error, ErrorCode::None);

    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(readFileBytes(link), readFileBytes(path));
}

} // namespace
} // namespace gridward
