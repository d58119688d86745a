/*
 * Drives a whole editor through scripted keys on a headless backend and compares the screens it
 * shows with stored ones, or with the screen from before the command. A test writes a map to a
 * temporary directory, opens it and presses keys; the editor keeps its list, scheme and screen
 * between presses. A page such as the help is already gone when press returns, so its screen has
 * to be caught by a callback set before the key that opens it. The list left behind is then
 * checked for its place, its entries and its modified state.
 */
#include "console/Keys.h"
#include "editor/HelpScreen.h"
#include "support/EditorRun.h"
#include "support/ErrorCodePrinting.h"
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

using Key::Down;
using Key::End;

// The framework builds a new fixture for each test, so the directory, the editor and the caught
// screen are not carried from one test to the next.
class Screens : public ::testing::Test {
  protected:
    void open(int count) {
        writeMapEntries(dir.file("MAP.DAT"), sampleEntries(count), 256);
        editor.openList(dir.file("MAP.DAT"));
    }
    // The screen at the first wait where row 24 holds the press-any-key text.
    void keepPausedScreen() {
        // The screen is copied, since the list is drawn over the page once a key ends it. The test
        // on paused keeps the first match when later shows match too.
        editor.platform.backend.onShow([this](const TextScreen& screen, int) {
            if (!paused && screen.rowText(24).starts_with("Press any key to continue...")) {
                paused = screen;
            }
        });
    }

    TempDir dir;
    EditorRun editor;
    // Empty until a pause is seen, so tests assert it before they dereference it.
    std::optional<TextScreen> paused;
};

TEST_F(Screens, HelpPageThenTheSameListScreen) {
    open(45);
    // End puts the bar on entry 45 and two Ups bring it to 43; a Down passed on to the list would
    // show as 44.
    editor.press({End, extendedKey(Scan::Up), extendedKey(Scan::Up)});
    const std::string before = screenText(editor.screen());
    keepPausedScreen();
    editor.press("h", {Down}); // an extended key ends the page and does not move the bar
    ASSERT_TRUE(paused);
    EXPECT_TRUE(matchesGoldenScreen(*paused, "help"));
    EXPECT_EQ(screenText(editor.screen()), before);
    EXPECT_EQ(editor.app.list.cursor, 43);
    expectScriptUsedUp(editor.platform);
}

// At 128 columns the keys added to the help page stand beside it; the page is as at 80.
TEST_F(Screens, WideHelpPageShowsTheNewKeysBesideIt) {
    // Set before the list opens, so that the list and the page are both laid out for 128 columns.
    editor.platform.backend.setSize({25, 128});
    open(5);
    keepPausedScreen();
    editor.press("H", {Down});
    ASSERT_TRUE(paused);
    // The text screen's part is the 80-column help page.
    EditorRun narrow;
    narrow.openList(dir.file("MAP.DAT"));
    std::optional<TextScreen> page;
    // keepPausedScreen watches the fixture's editor only, so the second editor needs its own
    // callback.
    narrow.platform.backend.onShow([&page](const TextScreen& screen, int) {
        if (!page && screen.rowText(24).starts_with("Press any key to continue...")) {
            page = screen;
        }
    });
    narrow.press("H", {Down});
    ASSERT_TRUE(page);
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int col = 1; col <= ScreenColumns; ++col) {
            // Asserting here stops at the first differing cell and names it, instead of reporting
            // each cell of a shifted page.
            ASSERT_EQ(paused->cell(row, col), page->cell(row, col)) << row << "," << col;
        }
    }
    std::string side;
    for (int row = 3; row <= 16; ++row) {
        std::string line;
        for (int col = HelpSideColumn; col <= 127; ++col) {
            line += static_cast<char>(paused->cell(row, col).ch);
        }
        // Trailing blanks are cut. On a blank row the search gives npos, and npos + 1 wraps to 0,
        // which leaves an empty line.
        side += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    EXPECT_EQ(side, " More single-key commands:\n\n    U: Undo the last change to the list\n"
                    "    R: Redo the last change undone\n    G: Go to an entry by its number\n"
                    "    F: Find the next entry of an object\n    V: Check the map for problems\n"
                    "    Shift+arrows: Move the entry by 1\n    Ctrl+arrows: Move the entry by 8\n"
                    "    , . - = and < > _ +: The same moves\n"
                    "\n Drag a glyph on the plan to move it.\n"
                    "\n See gridward --help and gridward(1).\n");
    // One block in the help page's colours, as wide as its longest line and a blank each side.
    EXPECT_EQ(paused->cell(4, HelpSideColumn).bg, paused->cell(3, HelpSideColumn + 38).bg);
}

// Ctrl+L on the list, a page, a question and a prompt: the whole screen is drawn again at the
// next show, and nothing else happens (no command, no answer, nothing typed, no alert).
TEST_F(Screens, CtrlLDrawsTheWholeScreenAgainEverywhere) {
    open(5);
    // Ctrl with a letter sends the letter's place in the alphabet: L is the 12th, hex 0c.
    const PcKey ctrlL = characterKey('\x0c');
    HeadlessBackend& backend = editor.platform.backend;
    editor.press(ctrlL, keys(Down));
    EXPECT_EQ(editor.app.list.cursor, 2);
    EXPECT_EQ(backend.wholeRedraws(), 1);
    keepPausedScreen();
    // The space is what ends the page; had Ctrl+L ended it, the space would be left for the list.
    editor.press("H", keys(ctrlL, " "));
    EXPECT_EQ(backend.wholeRedraws(), 2);
    EXPECT_EQ(editor.row(1).substr(0, 4), " IDX");
    // The cut makes the list modified, without which Esc would leave at once and ask nothing.
    editor.press(extendedKey(Scan::Del));
    editor.press(characterKey(Key::Esc), keys(ctrlL, "n"));
    EXPECT_FALSE(editor.app.loop.leaveFile);
    // Taken after the cut, which moves later entries up, so it is the entry the prompts below
    // offer.
    const MapObject second = editor.app.list.entry(2);
    editor.press("E", keys(ctrlL, "\r", ctrlL, "\r", "\r"));
    EXPECT_EQ(editor.app.list.entry(2), second);
    // One redraw on the list, one on the page, one at the question and two at the prompts make 5.
    EXPECT_EQ(backend.wholeRedraws(), 5);
    EXPECT_TRUE(backend.tones().empty());
    EXPECT_EQ(backend.bellCount(), 0);
    expectScriptUsedUp(editor.platform);
}

TEST_F(Screens, ObjectListInSchemeOne) {
    open(3);
    // With the bar off entry 1, a list that came back at its start would differ from the screen
    // kept here.
    editor.press(Down);
    const std::string before = screenText(editor.screen());
    keepPausedScreen();
    editor.press("O", keys("x"));
    ASSERT_TRUE(paused);
    EXPECT_TRUE(matchesGoldenScreen(*paused, "object-list-cga"));
    EXPECT_EQ(screenText(editor.screen()), before);
    EXPECT_TRUE(editor.platform.backend.tones().empty());
}

TEST_F(Screens, ObjectListInSchemeThree) {
    open(3);
    // Two presses go from scheme 1 through 2 to 3, in either letter case.
    editor.press(keys("D", "d"));
    keepPausedScreen();
    editor.press("o", keys(" "));
    ASSERT_TRUE(paused);
    EXPECT_TRUE(matchesGoldenScreen(*paused, "object-list-hga"));
}

// The window of entries 26 to 45, an empty entry and a code no catalogue lists among them,
// in each scheme: only the descriptions and the tag change, the bar stays on entry 44.
TEST_F(Screens, DisplaySchemeCyclesAndKeepsThePlace) {
    std::vector<MapObject> entries = sampleEntries(45);
    // Indexes count from 0 and entries from 1, so these two are entries 30 and 31, inside the
    // window of 26 to 45.
    entries[29] = EmptyEntry;
    entries[30] = {2, 10, 20};
    writeMapEntries(dir.file("MAP.DAT"), entries, 256);
    editor.openList(dir.file("MAP.DAT"));
    editor.press({End, extendedKey(Scan::Up)});
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "list-cga"));
    editor.press("D");
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "list-ega"));
    editor.press("d");
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "list-hga"));
    // The third press wraps from the last scheme to the first, so the first golden screen must
    // match again.
    editor.press("D");
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "list-cga"));
    EXPECT_EQ(editor.app.list.top, 26);
    EXPECT_EQ(editor.app.list.cursor, 44);
    EXPECT_FALSE(editor.app.list.modified);
    EXPECT_TRUE(editor.platform.backend.tones().empty());
}

TEST_F(Screens, DisplaySchemeChangesDescriptionsOnly) {
    writeMapEntries(dir.file("MAP.DAT"), {{5, 1, 2}, {255, 3, 4}}, 256);
    editor.openList(dir.file("MAP.DAT"));
    editor.press("D");
    // Row 1 holds the headings, so entry 1 is on row 2. The text compared is 37 characters here
    // and 36 below, as Green is one letter longer than Grey.
    EXPECT_EQ(editor.row(2).substr(0, 37), "   1    2  Building, Green Blockhouse");
    EXPECT_EQ(editor.row(3).substr(0, 12), "   2    0   ");
    editor.press("D");
    EXPECT_EQ(editor.row(2).substr(0, 36), "   1    2  Building, Grey Blockhouse");
    EXPECT_TRUE(editor.row(23).ends_with("[HGA]"));
    editor.press("\x1b"); // unchanged: leaves without the question
    EXPECT_TRUE(editor.app.loop.leaveFile);
}

TEST_F(Screens, ShellRunsTheInterpreterAndComesBackToTheSameList) {
    open(30);
    editor.press({Down, Down});
    // The prompts ask for code, X and Y: only X changes, to 7. This leaves an unsaved edit that
    // must outlast the interpreter.
    editor.press("E", keys("\r", "7\r", "\r"));
    const std::string before = screenText(editor.screen());
    std::string seen;
    // Runs inside the press of c below, so it sees the screen as handed to the interpreter, with
    // the cursor shown; back on the list the cursor is hidden again.
    editor.platform.backend.setInterpreter([&](const TextScreen& screen) {
        seen = screenText(screen);
        EXPECT_TRUE(screen.cursorVisible());
        return ErrorCode::None;
    });
    editor.press("c");
    EXPECT_EQ(editor.platform.backend.interpreterRuns(), 1);
    EXPECT_NE(seen.find("Type EXIT to return to GRIDWARD."), std::string::npos);
    EXPECT_TRUE(seen.starts_with(" GRIDWARD - WR-WPA Mapfile Scenery Editor - A.00.00"));
    EXPECT_EQ(screenText(editor.screen()), before);
    EXPECT_FALSE(editor.screen().cursorVisible());
    EXPECT_TRUE(editor.app.list.modified);
}

TEST_F(Screens, ShellThatCannotStartIsReportedOverTheSameList) {
    open(5);
    editor.platform.backend.failInterpreter(ErrorCode{53});
    editor.press("C");
    EXPECT_EQ(editor.row(1).substr(0, 9), " IDX  OBJ");
    // The text after the two blanks comes from error code 53, set above.
    EXPECT_EQ(editor.row(23), " Unable to start command interpreter!  File not found.");
    // One showError call sounds six tones, so a second report would raise the count.
    EXPECT_EQ(editor.platform.backend.tones().size(), 6u);
    EXPECT_EQ(editor.app.list.count, 5);
}

} // namespace
} // namespace gridward
