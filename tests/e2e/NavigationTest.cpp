/*
 * Drives the editor headlessly with scripted keys over generated lists and checks where the window
 * and the bar end up. The table-driven test compares the final window top and cursor with the
 * screen drawn from them, while the single tests compare screens taken before and after a key.
 * Each editor test opens its own list in a fresh folder, so no position carries over between them.
 * The last test needs no editor and checks the key numbering directly.
 */
#include "console/Keys.h"
#include "editor/KeyCode.h"
#include "support/EditorRun.h"
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

using Key::Down;
using Key::Up;
using Key::PgDn;
using Key::PgUp;
using Key::Home;
using Key::End;

struct ListCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    int count;
    KeyScript keys;
    // Expected once all keys are handled; the cursor must lie from top to top + 19, as the window
    // has 20 rows.
    int top;
    int cursor;
};

class NavigationTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(NavigationTest, MovesWindowAndCursorAsTheKeysSay) {
    const ListCase& c = GetParam();
    // Declared before the editor, so the folder outlives it.
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(c.count));
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    editor.press(c.keys);
    EXPECT_EQ(editor.app.list.top, c.top);
    EXPECT_EQ(editor.app.list.cursor, c.cursor);
    // The window shows entries from top on in its IDX column, rows past the list blank, and
    // the bar on the cursor row.
    for (int row = 2; row <= 21; ++row) {
        // Row 2 shows the top entry: with top 41, row 6 shows entry 45 and, in a list of 45, rows
        // 7 to 21 must be blank.
        const int entry = c.top + row - 2;
        const std::string idx = std::to_string(entry);
        const std::string text = editor.screen().rowText(row);
        if (entry <= c.count) {
            // The number is right-aligned in four columns; one of five digits would make the
            // padding length wrap round, so counts must stay below 10000.
            EXPECT_EQ(text.substr(0, 4), std::string(4 - idx.size(), ' ') + idx) << "row " << row;
        } else {
            EXPECT_EQ(text, std::string(80, ' ')) << "row " << row;
        }
    }
    const int barRow = c.cursor - c.top + 2;
    EXPECT_EQ(editor.screen().cell(barRow, 1).bg, 7);
    EXPECT_EQ(editor.screen().cell(barRow, 1).fg, 0);
    // Holds also for the cases that push against an end of the list: a movement key with nowhere
    // to go is not refused.
    EXPECT_TRUE(editor.platform.backend.tones().empty());
    EXPECT_FALSE(editor.app.list.modified);
}

// PgDn shifts window and bar by 20 but stops at the last entry: with 45 entries, 1/5 becomes
// 21/25, then 41/45, and a third press changes nothing. End instead fills the window, so top is 45
// - 19 = 26.
INSTANTIATE_TEST_SUITE_P(
    Keys, NavigationTest,
    ::testing::Values(
        ListCase{"PgDnOnce", 45, {Down, Down, Down, Down, PgDn}, 21, 25},
        ListCase{"PgDnTwice", 45, {Down, Down, Down, Down, PgDn, PgDn}, 41, 45},
        ListCase{"PgDnThrice", 45, {Down, Down, Down, Down, PgDn, PgDn, PgDn}, 41, 45},
        ListCase{"PgDnThenPgUp", 45, {Down, Down, Down, Down, PgDn, PgDn, PgUp}, 21, 25},
        ListCase{"PgDnThenPgUpTwice", 45, {Down, Down, Down, Down, PgDn, PgDn, PgUp, PgUp}, 1, 5},
        ListCase{"PgDnShortLastPage", 25, {PgDn}, 21, 21},
        ListCase{"EndLongList", 45, {End}, 26, 45},
        ListCase{"EndShortListMovesOnlyTheBar", 15, {End}, 1, 15},
        ListCase{"HomeAfterEnd", 45, {End, Home}, 1, 1},
        ListCase{"DownPastTheLastRowScrollsByOne", 45, KeyScript(20, Down), 2, 21},
        ListCase{"UpAboveTheFirstRowScrollsByOne", 45, {End, Up, Up, Home, End}, 26, 45},
        ListCase{"UpFromTopOfScrolledWindow", 45, {PgDn, PgDn, Up}, 40, 40},
        ListCase{"OneEntryNothingMoves", 1, {Down, Up, PgDn, PgUp, Home, End}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A key that changes nothing draws nothing: the screen stays as it was and nothing sounds.
TEST(Navigation, KeysAtTheEndsChangeNothing) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(30));
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    const std::string before = screenText(editor.screen());
    editor.press({Up, Home, PgUp});
    EXPECT_EQ(screenText(editor.screen()), before);
    editor.press(End);
    const std::string atEnd = screenText(editor.screen());
    editor.press({Down, End, PgDn});
    EXPECT_EQ(screenText(editor.screen()), atEnd);
    EXPECT_TRUE(editor.platform.backend.tones().empty());
}

// Moving the bar inside the window rewrites the old and the new bar row only.
TEST(Navigation, BarMoveInsideTheWindowChangesTwoRows) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(30));
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    editor.press(Down);
    // A copy, to be compared with the screen after the next key.
    const TextScreen before = editor.screen();
    editor.press(Down);
    for (int row = 1; row <= ScreenRows; ++row) {
        bool changed = false;
        for (int col = 1; col <= ScreenColumns; ++col) {
            changed = changed || !(before.cell(row, col) == editor.screen().cell(row, col));
        }
        // The bar goes from entry 2 on row 3 to entry 3 on row 4; both rows must differ and all
        // others match.
        EXPECT_EQ(changed, row == 3 || row == 4) << "row " << row;
    }
    // The bar covers the 70 characters of the row, the rest of the row stays normal.
    EXPECT_EQ(editor.screen().cell(4, 70).bg, 7);
    EXPECT_EQ(editor.screen().cell(4, 71).bg, 0);
    EXPECT_EQ(editor.screen().cell(3, 1).bg, 0);
}

TEST(Navigation, KeysWithoutACommandSoundTheAlertAndChangeNothing) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(30));
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    editor.press(Down);
    const std::string before = screenText(editor.screen());
    // The local name hides the helper function of the same name, hence the qualified call.
    const KeyScript keys =
        gridward::keys("\r\t\b1x", extendedKey(Scan::F1), extendedKey(Scan::F1 + 9),
                       extendedKey(Scan::Left), extendedKey(Scan::Right), extendedKey(Scan::F12));
    editor.press(keys);
    EXPECT_EQ(screenText(editor.screen()), before);
    // Each refused key sounds one alert of two tones, so ten keys give 20.
    EXPECT_EQ(editor.platform.backend.tones().size(), 2 * keys.size());
    EXPECT_EQ(editor.app.list.cursor, 2);
}

TEST(Navigation, KeyCodesOfKeys) {
    // Characters count from 500 after folding to upper case: 'E' is 69, giving 569 for both cases.
    // Extended keys keep their bare scan code, so the two ranges stay apart.
    EXPECT_EQ(keyCodeOf(characterKey('E')), 569);
    EXPECT_EQ(keyCodeOf(characterKey('e')), 569);
    EXPECT_EQ(keyCodeOf(characterKey(EscChar)), 527);
    EXPECT_EQ(keyCodeOf(characterKey(EnterChar)), 513);
    EXPECT_EQ(keyCodeOf(extendedKey(Scan::PgDn)), 81);
    // The byte must be taken as unsigned, 500 + 255; as a signed -1 it would give 499.
    EXPECT_EQ(keyCodeOf(characterKey('\xff')), 755);
    EXPECT_EQ(keyCodeOf(characterKey("\xC3\xA9")), 500 + 0xC3); // by its lead byte
    EXPECT_EQ(keyCodeOf(PcKey{}), NoKeyCode);
}

} // namespace
} // namespace gridward
