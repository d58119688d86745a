// The mouse on the list screen: clicks, double clicks, the wheel and the plan.
#include "console/Keys.h"
#include "support/EditorRun.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

using Action = MouseEvent::Action;

class Mouse : public ::testing::Test {
  protected:
    void open(int count, TerminalSize size = {25, 80}) {
        editor.platform.backend.setSize(size);
        writeMapEntries(dir.file("MAP.DAT"), sampleEntries(count), 256);
        editor.openList(dir.file("MAP.DAT"));
    }
    const ObjectList& list() const { return editor.app.list; }

    TempDir dir;
    EditorRun editor;
};

TEST_F(Mouse, AClickPutsTheBarOnTheRowAndADoubleClickEditsIt) {
    open(40);
    editor.press(mouseReport(Action::Press, 8, 20, 1000)); // row 8: entry 7
    EXPECT_EQ(list().cursor, 7);
    editor.press(mouseReport(Action::Release, 8, 20, 1010)); // does nothing
    editor.press(mouseReport(Action::Press, 8, 20, 1200), keys("5\r", "99\r", "\r"));
    EXPECT_EQ(list().entry(7).x, 99); // the second press within 400 ms: E on entry 7
    EXPECT_TRUE(list().modified);
    editor.press(mouseReport(Action::Press, 12, 5, 5000));
    editor.press(mouseReport(Action::Press, 12, 5, 6000)); // too late for a double click
    EXPECT_EQ(list().cursor, 11);
    editor.press(mouseReport(Action::Press, 24, 5, 7000));    // below the window: nothing
    editor.press(mouseReport(Action::Press, 8, 20, 7100, 2)); // the right button: nothing
    EXPECT_EQ(list().cursor, 11);
    EXPECT_EQ(editor.platform.backend.keysLeft(), 0u);
}

// A wheel notch between two presses on one row brings another entry there: no double click.
TEST_F(Mouse, TwoPressesOnOneRowAreADoubleClickOnlyOnOneEntry) {
    open(40);
    editor.press(mouseReport(Action::Press, 21, 20, 1000)); // the last row: entry 20
    editor.press(mouseReport(Action::WheelDown, 21, 20, 1050));
    ASSERT_EQ(list().cursor, 23);
    ASSERT_EQ(list().top + 21 - 2, 23); // the bar's entry is on that row now
    editor.press(mouseReport(Action::Press, 21, 20, 1100));
    EXPECT_EQ(list().cursor, 23);
    EXPECT_FALSE(list().modified);
    EXPECT_EQ(editor.platform.backend.keysLeft(), 0u);
}

TEST_F(Mouse, TheWheelMovesThreeEntriesAndMotionDoesNothing) {
    open(40);
    editor.press(mouseReport(Action::WheelDown, 5, 5));
    EXPECT_EQ(list().cursor, 4);
    for (int i = 0; i < 7; ++i) {
        editor.press(mouseReport(Action::WheelDown, 5, 5));
    }
    EXPECT_EQ(list().cursor, 25);
    EXPECT_EQ(list().top, 6); // as 24 presses of Down would leave it
    editor.press(mouseReport(Action::WheelUp, 5, 5));
    EXPECT_EQ(list().cursor, 22);
    editor.press(mouseReport(Action::Motion, 9, 9));
    EXPECT_EQ(list().cursor, 22);
}

// A plan click goes to the entry drawn in the cell; again, to the next entry sharing it.
TEST_F(Mouse, APlanClickGoesToTheEntryDrawnThereAndAgainToTheNextSharingIt) {
    open(3, {25, 128});
    // Three entries at one place: their cell on a field of 22 rows and 44 columns.
    for (int i = 1; i <= 3; ++i) {
        editor.app.list.entry(i) = MapObject{17, 128, 40};
    }
    editor.press(Key::Home);
    const int row = 1 + 1 + (22 - 1 - 40 * 22 / 256);
    const int column = 82 + 1 + 128 * 44 / 256;
    editor.press(mouseReport(Action::Press, row, column, 1000));
    EXPECT_EQ(list().cursor, 2); // the bar was on entry 1, drawn there: the next one
    editor.press(mouseReport(Action::Press, row, column, 3000));
    EXPECT_EQ(list().cursor, 3);
    editor.press(mouseReport(Action::Press, row, column, 5000));
    EXPECT_EQ(list().cursor, 1);                                          // round again
    editor.press(mouseReport(Action::Press, row + 3, column + 10, 7000)); // an empty cell
    EXPECT_EQ(list().cursor, 1);
}

TEST_F(Mouse, AClickEndsTheHelpPageAndAnswersNoQuestion) {
    open(5);
    editor.press("H", keys(mouseReport(Action::Press, 5, 5)));
    EXPECT_EQ(editor.row(1).substr(0, 4), " IDX");
    editor.press(Key::Del);
    editor.press(characterKey(Key::Esc), keys(mouseReport(Action::Press, 23, 38), "n"));
    EXPECT_FALSE(editor.app.loop.leaveFile);
    EXPECT_EQ(editor.platform.backend.keysLeft(), 0u);
}

} // namespace
} // namespace gridward
