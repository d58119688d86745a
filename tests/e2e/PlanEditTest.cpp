// Moving objects on the plan: Shift+arrows and Ctrl+arrows.
#include "console/ColourRole.h"
#include "console/Keys.h"
#include "support/EditorRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gridward {
namespace {

using Key::Down;
using Key::Left;
using Key::Right;

constexpr PcKey ShiftLeft = shiftedKey(Scan::Left);
constexpr PcKey ShiftRight = shiftedKey(Scan::Right);
constexpr PcKey ShiftUp = shiftedKey(Scan::Up);
constexpr PcKey ShiftDown = shiftedKey(Scan::Down);
constexpr PcKey CtrlLeft = extendedKey(Scan::CtrlLeft);
constexpr PcKey CtrlRight = extendedKey(Scan::CtrlRight);
constexpr PcKey CtrlUp = extendedKey(Scan::CtrlUp);
constexpr PcKey CtrlDown = extendedKey(Scan::CtrlDown);

using Action = MouseEvent::Action;

// The screen cell of a map place on a 128 x 25 terminal (a field of 22 rows, 44 columns).
std::pair<int, int> cellOf(int x, int y) {
    return {1 + 1 + (22 - 1 - y * 22 / 256), 82 + 1 + x * 44 / 256};
}

class PlanEdit : public ::testing::Test {
  protected:
    void open(const std::vector<MapObject>& entries, TerminalSize size = {25, 80}) {
        editor.platform.backend.setSize(size);
        writeMapEntries(dir.file("MAP.DAT"), entries, 256);
        editor.openList(dir.file("MAP.DAT"));
        editor.app.loop.fileName = "MAP.DAT";
    }
    const MapObject& current() const { return editor.app.list.entry(editor.app.list.cursor); }

    TempDir dir;
    EditorRun editor;
};

TEST_F(PlanEdit, EachKeyMovesByItsStepAndStopsAtTheBoundsWithTheAlert) {
    struct Case {
        const char* name;
        PcKey key;
        MapObject from;
        float x; // after the key
        float y;
        bool alert;
    };
    const std::vector<Case> cases = {
        {"shift right", ShiftRight, {3, 100, 50}, 101, 50, false},
        {"shift left", ShiftLeft, {3, 100, 50}, 99, 50, false},
        {"shift up: Y grows upwards", ShiftUp, {3, 100, 50}, 100, 51, false},
        {"shift down", ShiftDown, {3, 100, 50}, 100, 49, false},
        {"ctrl right", CtrlRight, {3, 100, 50}, 108, 50, false},
        {"ctrl left", CtrlLeft, {3, 100, 50}, 92, 50, false},
        {"ctrl up", CtrlUp, {3, 100, 50}, 100, 58, false},
        {"ctrl down", CtrlDown, {3, 100, 50}, 100, 42, false},
        {"at 255 already", ShiftRight, {3, 255, 50}, 255, 50, true},
        {"at 0 already", ShiftDown, {3, 100, 0}, 100, 0, true},
        {"cut short at 255", CtrlUp, {3, 100, 250}, 100, 255, true},
        {"cut short at 0", CtrlLeft, {3, 3, 50}, 0, 50, true},
        // The keys of plain characters, for terminals that send no Shift or Ctrl arrows.
        {". right", characterKey('.'), {3, 100, 50}, 101, 50, false},
        {", left", characterKey(','), {3, 100, 50}, 99, 50, false},
        {"= up", characterKey('='), {3, 100, 50}, 100, 51, false},
        {"- down", characterKey('-'), {3, 100, 50}, 100, 49, false},
        {"] right by 8", characterKey(']'), {3, 100, 50}, 108, 50, false},
        {"[ left by 8", characterKey('['), {3, 100, 50}, 92, 50, false},
        {"} up by 8", characterKey('}'), {3, 100, 50}, 100, 58, false},
        {"{ down by 8", characterKey('{'), {3, 100, 50}, 100, 42, false},
        {"} cut short at 255", characterKey('}'), {3, 100, 250}, 100, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open({{5, 1, 1}, c.from});
        editor.press(Down);
        const int before = editor.alerts();
        editor.press(c.key);
        EXPECT_EQ(current().x, c.x);
        EXPECT_EQ(current().y, c.y);
        EXPECT_EQ(current().code, 3);
        EXPECT_EQ(editor.alerts() - before, c.alert ? 1 : 0);
        const bool moved = c.x != c.from.x || c.y != c.from.y;
        EXPECT_EQ(editor.app.list.modified, moved);
        EXPECT_EQ(editor.app.history.canUndo(), moved);
    }
}

TEST_F(PlanEdit, TheRowFollowsAndPlainLeftAndRightStayRefused) {
    open({{3, 100, 50}});
    editor.press(ShiftRight);
    editor.press(ShiftUp);
    EXPECT_EQ(editor.row(2).substr(0, 70),
              "   1    1  Building, Red House w/Roof        101    51    00: 03 65 33");
    const int before = editor.alerts();
    editor.press(Left);
    editor.press(Right);
    EXPECT_EQ(editor.alerts() - before, 2);
    EXPECT_EQ(current().x, 101);
}

TEST_F(PlanEdit, ARunOfMovesOfOneEntryIsOneUndoStep) {
    open({{3, 100, 50}, {5, 20, 20}});
    for (int i = 0; i < 5; ++i) {
        editor.press(ShiftRight);
    }
    editor.press(CtrlUp);
    EXPECT_EQ(current().x, 105);
    EXPECT_EQ(current().y, 58);
    editor.press("U");
    EXPECT_EQ(editor.row(23), " Undone: move of entry 1");
    EXPECT_EQ(current().x, 100);
    EXPECT_EQ(current().y, 50);
    EXPECT_FALSE(editor.app.list.modified);
    EXPECT_FALSE(editor.app.history.canUndo());
    editor.press("R");
    EXPECT_EQ(current().x, 105);

    // Another key between two runs, a save, or another entry: separate steps.
    editor.press(ShiftRight); // joins nothing: the redo ended the run
    editor.press(Down);       // the second entry
    editor.press(ShiftRight); // its own step
    editor.press(Key::Up);    // back to the first: another key came between
    editor.press(ShiftRight); // a step of its own again
    editor.press("S");
    editor.press(ShiftRight);
    int steps = 0;
    while (editor.app.history.canUndo()) {
        editor.press("U");
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(current().x, 100);
}

// A drag from the glyph of entry 1 to the cell at row 10, column 95: the cell's centre is
// X 72, Y 157 (column 12 of 44: 72.7; row 13 of 22 from the bottom: 157.1).
TEST_F(PlanEdit, ADragMovesTheGlyphCellByCellAndIsOneUndoStep) {
    open({{17, 128, 40}, {3, 20, 20}}, {25, 128});
    editor.press(Down);
    const auto [row, column] = cellOf(128, 40);
    editor.press(mouseReport(Action::Press, row, column, 1000));
    EXPECT_EQ(editor.app.list.cursor, 1); // the press is a click: the bar comes to entry 1
    editor.press(mouseReport(Action::Motion, row, column)); // its own cell: nothing yet
    EXPECT_FALSE(editor.app.list.modified);
    editor.press(mouseReport(Action::Motion, 12, 90)); // on the way
    EXPECT_EQ(editor.screen().cell(12, 90).ch, U'H');
    editor.press(mouseReport(Action::Motion, 10, 95));
    EXPECT_EQ(editor.screen().cell(10, 95).ch, U'H');
    EXPECT_EQ(editor.screen().cell(12, 90).ch, U' ');
    EXPECT_EQ(editor.screen().cell(row, column).ch, U' ');
    EXPECT_EQ(editor.row(2).substr(45, 9), " 72   157");
    editor.press(mouseReport(Action::Release, 10, 95));
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 72, 157}));
    EXPECT_TRUE(editor.app.list.modified);
    editor.press("U");
    EXPECT_EQ(editor.row(23).substr(0, 24), " Undone: move of entry 1");
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 128, 40}));
    EXPECT_FALSE(editor.app.history.canUndo());
    EXPECT_FALSE(editor.app.list.modified);
}

TEST_F(PlanEdit, EscDuringADragPutsItBackAndLeavesNothing) {
    open({{17, 128, 40}}, {25, 128});
    const auto [row, column] = cellOf(128, 40);
    editor.press(mouseReport(Action::Press, row, column, 1000));
    editor.press(mouseReport(Action::Motion, 10, 95));
    editor.press(characterKey(Key::Esc));
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 128, 40}));
    EXPECT_EQ(editor.screen().cell(row, column).ch, U'H');
    EXPECT_FALSE(editor.app.loop.leaveFile); // the Esc was the drag's
    editor.press(mouseReport(Action::Motion, 12, 90));
    editor.press(mouseReport(Action::Release, 12, 90));
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 128, 40}));
    EXPECT_FALSE(editor.app.history.canUndo());
    EXPECT_FALSE(editor.app.list.modified);
    // A key while a glyph is held lets it go where it stands, then acts.
    editor.press(mouseReport(Action::Press, row, column, 5000));
    editor.press(mouseReport(Action::Motion, 10, 95));
    editor.press(shiftedKey(Scan::Right));
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 73, 157}));
    editor.press("U");
    editor.press("U");
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 128, 40}));
}

// On a shared cell the current entry is the one held, though the press moves the bar on.
TEST_F(PlanEdit, ADragOnASharedCellTakesTheCurrentEntry) {
    open({{17, 128, 40}, {21, 128, 40}, {3, 20, 20}}, {25, 128});
    editor.press(Down);
    const auto [row, column] = cellOf(128, 40);
    editor.press(mouseReport(Action::Press, row, column, 1000));
    EXPECT_EQ(editor.app.list.cursor, 1); // the click: the next entry sharing the cell
    editor.press(mouseReport(Action::Motion, 10, 95));
    editor.press(mouseReport(Action::Release, 10, 95));
    EXPECT_EQ(editor.app.list.cursor, 2);
    EXPECT_EQ(editor.app.list.entry(2), (MapObject{21, 72, 157}));
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 128, 40}));
}

// Objects that are not in the file as last read or saved are underlined: a move, an edit, a
// paste; a cut moves the entries behind it up, which changes none of them.
TEST_F(PlanEdit, ChangedObjectsAreUnderlinedUntilSavedOrUndone) {
    open({{3, 20, 20}, {17, 128, 40}, {21, 200, 200}}, {25, 128});
    const auto underlined = [&](int x, int y) {
        const auto [row, column] = cellOf(x, y);
        return (editor.screen().cell(row, column).fg & Underlined) != 0;
    };
    EXPECT_FALSE(underlined(128, 40));
    editor.press(Down);
    for (int i = 0; i < 8; ++i) {
        editor.press(shiftedKey(Scan::Right)); // a cell to the right
    }
    EXPECT_TRUE(underlined(136, 40));
    EXPECT_FALSE(underlined(200, 200));
    editor.press("U"); // back to the list as read
    EXPECT_FALSE(underlined(128, 40));
    editor.press(extendedKey(Scan::CtrlRight));
    EXPECT_TRUE(underlined(136, 40));
    editor.press("S");
    EXPECT_FALSE(underlined(136, 40));
    editor.press(Key::Home);
    editor.press(Key::Del); // the entries behind move up: the same objects at the same places
    EXPECT_FALSE(underlined(136, 40));
    EXPECT_FALSE(underlined(200, 200));
    editor.press(Key::Ins); // the cut object back: the list as saved again
    EXPECT_FALSE(underlined(20, 20));
    editor.press("E", keys("\r", "30\r", "\r"));
    EXPECT_TRUE(underlined(30, 20));
}

} // namespace
} // namespace gridward
