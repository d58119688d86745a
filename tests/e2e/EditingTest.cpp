#include "console/Keys.h"
#include "support/EditorRun.h"
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

using Key::Del;
using Key::Ins;
using Key::Down;
using Key::PgDn;
using Key::End;

class Editing : public ::testing::Test {
  protected:
    void open(std::vector<MapObject> entries) {
        writeMapEntries(dir.file("MAP.DAT"), entries);
        editor.openList(dir.file("MAP.DAT"));
    }
    MapObject entry(int i) const { return editor.app.list.entry(i); }

    TempDir dir;
    EditorRun editor;
};

TEST_F(Editing, EditStoresTheAnswersAndShowsThemInTheRow) {
    open({{3, 1, 2}, {5, 3, 4}});
    editor.press("e", keys("5\r", "12.5\r", "7\r"));
    EXPECT_EQ(entry(1), (MapObject{17, 12.5f, 7}));
    EXPECT_TRUE(editor.app.list.modified);
    // X shows as 13 in its number field and as 0C in the FILE column.
    EXPECT_EQ(editor.row(2),
              "   1    5  Hangar,   N/S,   Red               13     7    00: 11 0C 07");
    EXPECT_EQ(editor.screen().cell(2, 1).bg, 7); // the bar stays on the edited row
    EXPECT_EQ(editor.row(23), RestingStatusCga);
}

TEST_F(Editing, ObjectNumberIsRoundedTiesToEven) {
    open({{3, 1, 2}, {3, 1, 2}});
    editor.press("E", keys("2.5\r", "\r", "\r"));
    EXPECT_EQ(entry(1).code, 5); // object 2
    editor.press(Down);
    editor.press("E", keys("3.5\r", "\r", "\r"));
    EXPECT_EQ(entry(2).code, 63); // object 4
}

TEST_F(Editing, EmptyAnswersKeepValuesButSetModified) {
    open({{3, 10, 20}});
    editor.press("E", keys("\r", "\r", "\r"));
    EXPECT_EQ(entry(1), (MapObject{3, 10, 20}));
    EXPECT_TRUE(editor.app.list.modified);
}

TEST_F(Editing, EmptyObjectAnswerTurnsAnUnlistedCodeIntoAnEmptyEntry) {
    open({{2, 10, 20}});
    EXPECT_EQ(editor.row(2).substr(0, 11), "   1    0  ");
    editor.press("E", keys("\r", "\r", "\r"));
    EXPECT_EQ(entry(1), (MapObject{255, 10, 20}));
}

TEST_F(Editing, ObjectAnswerOutOfRangeRingsTheBellAndAsksAgain) {
    open({{3, 10, 20}});
    editor.press("E", keys("0\r", "32\r", "abc\r", "31\r", "256\r", "-1\r", "255\r", "0\r"));
    EXPECT_EQ(entry(1), (MapObject{67, 255, 0}));
    EXPECT_EQ(editor.platform.backend.bellCount(), 5);
}

TEST_F(Editing, CutOfTheOnlyEntryEmptiesItAndKeepsTheClipboard) {
    open({{3, 10, 20}, {5, 1, 1}});
    editor.press(Down);
    editor.press(Del); // the clipboard now holds (5, 1, 1); one entry left
    ASSERT_EQ(editor.app.list.count, 1);
    editor.press(Del);
    EXPECT_EQ(entry(1), EmptyEntry);
    EXPECT_EQ(editor.app.clipboard, (std::vector<MapObject>{{5, 1, 1}}));
    editor.press(Del); // already empty: the alert, nothing changes
    EXPECT_EQ(editor.platform.backend.tones().size(), 2u);
    editor.press(Ins);
    EXPECT_EQ(editor.app.list.count, 2);
    EXPECT_EQ(entry(1), (MapObject{5, 1, 1}));
    EXPECT_EQ(entry(2), EmptyEntry);
}

TEST_F(Editing, CutThenPasteInTheMiddleRestoresTheList) {
    const auto entries = sampleEntries(5);
    open(entries);
    editor.press({Down, Down});
    editor.press(Del);
    EXPECT_EQ(editor.app.list.count, 4);
    EXPECT_EQ(entry(3), entries[3]);
    editor.press(extendedKey(Scan::AltB)); // Alt+B pastes like Ins
    EXPECT_EQ(editor.app.list.count, 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(entry(i), entries[std::size_t(i - 1)]) << i;
    }
    EXPECT_EQ(editor.app.list.cursor, 3);
}

TEST_F(Editing, CutOfTheLastEntryMovesTheCursorUp) {
    const auto entries = sampleEntries(5);
    open(entries);
    editor.press(End);
    editor.press(extendedKey(Scan::AltC)); // Alt+C cuts like Del
    EXPECT_EQ(editor.app.list.count, 4);
    EXPECT_EQ(editor.app.list.cursor, 4);
    editor.press(Ins); // in front of the entry that is now last
    EXPECT_EQ(entry(4), entries[4]);
    EXPECT_EQ(entry(5), entries[3]);
}

TEST_F(Editing, CutOfTheLastEntryAloneOnTheFirstRowMovesTheWindow) {
    open(sampleEntries(21));
    editor.press(PgDn);
    ASSERT_EQ(editor.app.list.top, 21);
    editor.press(Del);
    EXPECT_EQ(editor.app.list.top, 20);
    EXPECT_EQ(editor.app.list.cursor, 20);
    EXPECT_EQ(editor.screen().cell(2, 1).bg, 7);
    EXPECT_EQ(editor.row(2),
              "  20   20  River,    NW/SE, Blue/White        20    40    39: 29 14 28");
}

TEST_F(Editing, PasteBeforeAnyCutPastesTheEmptyEntry) {
    open({{3, 10, 20}});
    editor.press(Ins);
    EXPECT_EQ(entry(1), EmptyEntry);
    EXPECT_EQ(entry(2), (MapObject{3, 10, 20}));
    EXPECT_TRUE(editor.app.list.modified);
}

TEST_F(Editing, PasteIntoAFullListSoundsTheAlert) {
    open(sampleEntries(189));
    editor.press(Ins);
    EXPECT_EQ(editor.app.list.count, 190);
    editor.app.list.modified = false;
    editor.press(Ins);
    EXPECT_EQ(editor.app.list.count, 190);
    EXPECT_FALSE(editor.app.list.modified);
    EXPECT_EQ(editor.platform.backend.tones().size(), 2u);
}

// Entry 85 is the last one a save writes: its row ends with the FILE column, the rows after it
// end after Y, and the bar covers what the row writes.
TEST_F(Editing, EntryPushedPastEightyFiveLosesItsFileColumn) {
    const auto entries = sampleEntries(85);
    open(entries);
    editor.press(End);
    editor.press(Ins); // an empty entry in front: the old entry 85 moves to slot 86
    editor.press(Down);
    EXPECT_EQ(editor.app.list.cursor, 86);
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "list-bar-86"));
    editor.press(extendedKey(Scan::Up));
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "list-bar-85"));
    editor.press(Del); // and back to slot 85, with its FILE column
    EXPECT_EQ(entry(85), entries[84]);
    EXPECT_EQ(editor.row(20),
              "  85   23  Mountain, Large White Pyramid      85   170    FC: 1F 55 AA");
}

} // namespace
} // namespace gridward
