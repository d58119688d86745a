#include "support/PaneCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

// As tmux prints a pane: only the changes of look, which carry on into the next line, and
// sequences that change no look (a hyperlink, the cursor's mode) taking no cell.
TEST(PaneCapture, ReadsTheLookOfEveryCellAsTheCaptureLeavesIt) {
    const PaneCapture pane{"\x1b[30m\x1b[42mAB\x1b[39m\x1b[49m \x1b[1;5;7mC\x1b[0m"
                           "\x1b[38;5;200mD\n"
                           "\x1b[97m\x1b[101m\xc3\xa9\x1b[mF\n"
                           "\x1b]8;;https://example.org\x1b\\G\x1b]8;;\aH\x1b[?25l"
                           "\x1b[38;2;1;2;3mI\n"};
    struct Case {
        int row;
        int col;
        const char* style;
        char32_t ch;
    };
    for (const Case& c :
         {Case{1, 1, "fg=0 bg=2", U'A'}, Case{1, 2, "fg=0 bg=2", U'B'},
          Case{1, 3, "fg=d bg=d", U' '}, Case{1, 4, "fg=d bg=d bold blink reverse", U'C'},
          Case{1, 5, "fg=200 bg=d", U'D'}, Case{2, 1, "fg=15 bg=9", U'\u00e9'},
          Case{2, 2, "fg=d bg=d", U'F'}, Case{2, 3, "fg=d bg=d", U' '},
          Case{3, 1, "fg=d bg=d", U'G'}, Case{3, 2, "fg=d bg=d", U'H'},
          Case{3, 3, "fg=66307 bg=d", U'I'}, Case{25, 80, "fg=d bg=d", U' '}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
        EXPECT_EQ(describeStyle(pane.cell(c.row, c.col).style), c.style);
        EXPECT_EQ(pane.cell(c.row, c.col).ch, c.ch);
    }
}

TEST(PaneCapture, GivesTheModelItsPcColoursBack) {
    struct Case {
        const char* sgr;
        int fg;
        int bg;
    };
    for (const Case& c : {
             Case{"0", 7, 0},          // the terminal's own colours are normal text
             Case{"30;42", 0, 2},      // header
             Case{"30;46", 0, 3},      // title bar: cyan is ANSI 6, PC 3
             Case{"30;47", 0, 15},     // light grey as itself: only the plan's current entry
             Case{"91;40", 12, 8},     // black as itself: the plan's ground
             Case{"38;5;63;40", 9, 8}, // the cube's bright blue and dark grey
             Case{"38;5;244;40", 8, 8}, Case{"97;41", 15, 4}, // error line: red is ANSI 1, PC 4
             Case{"93;44", 14, 1},                            // yellow on blue
             Case{"5;30;42", 16, 2},                          // blinking
             Case{"1;37;41", 15, 4},                          // bright as bold on eight colours
             Case{"7", 0, 7},                                 // reverse video of the defaults
             Case{"38;5;200", 5, 5},                          // no PC form
             Case{"30;101", 5, 5},                            // nor has a bright background
         }) {
        SCOPED_TRACE(c.sgr);
        const PaneCapture pane{std::string("\x1b[") + c.sgr + "mX\n"};
        const TextScreen screen = screenOfPane(pane, 3, 4, false);
        EXPECT_EQ(screen.cell(1, 1).ch, U'X');
        EXPECT_EQ(screen.cell(1, 1).fg, c.fg);
        EXPECT_EQ(screen.cell(1, 1).bg, c.bg);
        EXPECT_EQ(screen.cell(1, 2), (Cell{U' ', 7, 0}));
        EXPECT_EQ(screen.cursorRow(), 3);
        EXPECT_EQ(screen.cursorColumn(), 4);
        EXPECT_FALSE(screen.cursorVisible());
    }
}

} // namespace
} // namespace gridward
