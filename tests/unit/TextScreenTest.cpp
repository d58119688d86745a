/*
 * Pins down the screen model, whose rows and columns count from 1. Text lives in an area of 80 by
 * 25 where rows 1 to 24 scroll and row 25 stays put. A character in column 80 leaves a line end
 * pending: the cursor stays there, and the move to the next row waits for more text or a line end.
 * A larger model adds a side area that putCell writes and a clear blanks, but text and scrolling
 * leave it alone.
 */
#include "console/TextScreen.h"
#include "support/GoldenScreen.h"

#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

TEST(TextScreen, ClearBlanksRowsOneToTwentyFourInTheCurrentColours) {
    TextScreen screen;
    screen.setCursor(25, 1);
    screen.putText("bottom");
    screen.setCursor(10, 5);
    screen.putText("middle");
    // The blanks take the colours in force at the clear. Row 25 keeps both its text and its old
    // colours, as the cell after "bottom" shows.
    screen.setColour(0, 2);
    screen.clear();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(trimmedRowText(screen, 10), "");
    EXPECT_EQ(screen.cell(24, 80), (Cell{U' ', 0, 2}));
    EXPECT_EQ(trimmedRowText(screen, 25), "bottom");
    EXPECT_EQ(screen.cell(25, 7), (Cell{U' ', 7, 0}));
}

TEST(TextScreen, CharacterInColumnEightyLeavesTheLineEndPending) {
    TextScreen screen;
    screen.setCursor(3, 79);
    screen.putText("ab");
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 80);
    EXPECT_EQ(screen.cell(3, 80).ch, U'b');
    // This character first carries out the pending line end, so it lands in row 4, column 1.
    screen.putText("c");
    EXPECT_EQ(screen.cell(4, 1).ch, U'c');
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(TextScreen, LineEndWhilePendingMovesOneRowOnly) {
    TextScreen screen;
    screen.setCursor(3, 80);
    screen.putText("x");
    // Uses up the pending line end instead of adding to it; otherwise the cursor would reach row
    // 5.
    screen.lineEnd();
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, SetCursorCancelsAPendingLineEnd) {
    TextScreen screen;
    screen.setCursor(3, 80);
    screen.putText("x");
    // If the line end were still pending, the y would go to the start of row 6 and not to row 5.
    screen.setCursor(5, 1);
    screen.putText("y");
    EXPECT_EQ(screen.cell(5, 1).ch, U'y');
    EXPECT_EQ(screen.cell(4, 1).ch, U' ');
}

TEST(TextScreen, LineEndOnRowTwentyFourOrTwentyFiveScrollsRowsOneToTwentyFour) {
    // From row 25 a line end scrolls the same rows and puts the cursor in row 24, so the status
    // row never moves.
    for (const int startRow : {24, 25}) {
        SCOPED_TRACE(startRow);
        TextScreen screen;
        screen.setCursor(1, 1);
        screen.putText("first");
        screen.setCursor(2, 1);
        screen.putText("second");
        screen.setCursor(25, 1);
        screen.putText("status");
        screen.setCursor(24, 1);
        screen.putText("last");
        // Set just before the line end, because the new blank row takes the colours in force when
        // it scrolls in.
        screen.setColour(15, 4);
        screen.setCursor(startRow, 10);
        screen.lineEnd();
        EXPECT_EQ(trimmedRowText(screen, 1), "second");
        EXPECT_EQ(trimmedRowText(screen, 23), "last");
        EXPECT_EQ(trimmedRowText(screen, 24), "");
        EXPECT_EQ(screen.cell(24, 1), (Cell{U' ', 15, 4}));
        EXPECT_EQ(trimmedRowText(screen, 25), "status");
        EXPECT_EQ(screen.cursorRow(), 24);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

TEST(TextScreen, PendingLineEndOnRowTwentyFourScrollsBeforeTheNextCharacter) {
    TextScreen screen;
    screen.setCursor(24, 80);
    // The a fills row 24, column 80. The b then scrolls before it is stored, which carries the a
    // up to row 23.
    screen.putText("ab");
    EXPECT_EQ(screen.cell(23, 80).ch, U'a');
    EXPECT_EQ(screen.cell(24, 1).ch, U'b');
    EXPECT_EQ(screen.cursorRow(), 24);
}

TEST(TextScreen, UsesTheColoursInForceForEachCharacter) {
    TextScreen screen;
    screen.setColour(0, 3);
    screen.putText("a");
    // Foreground 16 is kept as given and not brought down to the range 0 to 15.
    screen.setColour(16, 2);
    screen.putText("b");
    EXPECT_EQ(screen.cell(1, 1), (Cell{U'a', 0, 3}));
    EXPECT_EQ(screen.cell(1, 2), (Cell{U'b', 16, 2}));
}

TEST(TextScreen, DecodesUtf8IntoOneCellPerCharacter) {
    TextScreen screen;
    // é, a stray continuation byte, a cut-off three-byte sequence, then an overlong slash.
    screen.putText("\xC3\xA9|\x80|\xE2\x82|\xC0\xAF|\xF0\x9F\x9B\xA9");
    // The bars stand in columns 2, 4, 6 and 9. The cut-off sequence gives one replacement for its
    // two bytes, while the overlong pair gives one for each byte, in columns 7 and 8.
    EXPECT_EQ(screen.cell(1, 1).ch, U'\u00E9');
    EXPECT_EQ(screen.cell(1, 3).ch, U'\uFFFD');
    EXPECT_EQ(screen.cell(1, 5).ch, U'\uFFFD');
    EXPECT_EQ(screen.cell(1, 6).ch, U'|');
    EXPECT_EQ(screen.cell(1, 7).ch, U'\uFFFD');
    EXPECT_EQ(screen.cell(1, 8).ch, U'\uFFFD');
    EXPECT_EQ(screen.cell(1, 10).ch, U'\U0001F6E9');
    EXPECT_EQ(screen.rowText(1).substr(0, 3), "\xC3\xA9|");
    // One extra byte for é, two for each U+FFFD, three for the four-byte character.
    EXPECT_EQ(screenText(screen).size(), 25u * 81u + 1u + 4u * 2u + 3u);
}

TEST(TextScreen, AGrownModelKeepsTheTextToEightyByTwentyFiveAndItsSideAreaApart) {
    TextScreen screen;
    screen.setColour(0, 2);
    screen.putText("kept");
    screen.resize(40, 130);
    EXPECT_EQ(screen.rows(), 40);
    EXPECT_EQ(screen.columns(), 130);
    EXPECT_EQ(screen.cell(1, 1), (Cell{U'k', 0, 2}));

    // Text still ends its line at column 80 and scrolls rows 1-24 only.
    screen.putCell(5, 100, Cell{U'#', 12, 1});
    screen.putCell(30, 10, Cell{U'%', 9, 7});
    screen.putCell(41, 1, Cell{U'x', 7, 0}); // outside the model: nothing
    screen.setCursor(24, 79);
    // The b fills column 80 although the model is 130 wide, and the c then scrolls it up to row
    // 23. Column 81 stays empty, and the marks at (5, 100) and (30, 10) do not move with the
    // scroll.
    screen.putText("ab");
    screen.putText("c");
    EXPECT_EQ(screen.cell(24, 81), Cell{});
    EXPECT_EQ(screen.cell(23, 80).ch, U'b');
    EXPECT_EQ(screen.cell(24, 1).ch, U'c');
    EXPECT_EQ(screen.cell(5, 100).ch, U'#');
    EXPECT_EQ(screen.cell(30, 10).ch, U'%');
    screen.setCursor(30, 100); // the cursor keeps to the text screen
    // Row 30 and column 100 are inside the grown model but are held to 25 and 80.
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 80);

    // A clear blanks the side area as well; a resize blanks it and keeps the text screen.
    screen.putCell(5, 100, Cell{U'#', 12, 1});
    screen.resize(40, 128);
    EXPECT_EQ(screen.cell(5, 100), Cell{});
    EXPECT_EQ(screen.cell(24, 1).ch, U'c');
    screen.putCell(30, 10, Cell{U'%', 9, 7});
    screen.clear();
    EXPECT_EQ(screen.cell(30, 10), Cell{});
    screen.putCell(3, 128, Cell{U'#', 12, 1}); // written again after a clear: blanked again
    screen.clear();
    EXPECT_EQ(screen.cell(3, 128), Cell{});
    // Never smaller than the text screen.
    screen.resize(10, 40);
    EXPECT_EQ(screen.rows(), 25);
    EXPECT_EQ(screen.columns(), 80);
}

} // namespace
} // namespace gridward
