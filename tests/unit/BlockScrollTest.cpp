#include "terminal/BlockScroll.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

// A list of 20 entries in rows 2-21 of the text screen, from entry first on, with a picture
// beside it at 128 columns that stays where it is.
TextScreen listScreen(int first) {
    TextScreen screen;
    screen.resize(25, 128);
    for (int row = 2; row <= 21; ++row) {
        screen.setCursor(row, 1);
        screen.putText("entry " + std::to_string(first + row - 2));
        screen.putCell(row, 81 + row, Cell{U'*', 12, 0});
    }
    screen.setCursor(23, 1);
    screen.putText("status");
    return screen;
}

TEST(BlockScroll, FindsTheRowsOfTheTextScreenThatMoved) {
    struct Case {
        const char* name;
        int from; // the first entry shown
        int to;   // the first entry wanted
        std::optional<BlockScroll> scroll;
    };
    const Case cases[] = {
        {"one down the list", 1, 2, BlockScroll{2, 21, 1, 80}},
        {"one up the list", 2, 1, BlockScroll{2, 21, -1, 80}},
        {"three (the wheel)", 1, 4, BlockScroll{2, 21, 3, 80}},
        {"too far to keep three rows", 1, 19, std::nullopt},
        {"nothing moved", 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findBlockScroll(listScreen(c.from), listScreen(c.to), ScreenColumns), c.scroll)
            << c.name;
    }
}

TEST(BlockScroll, AScrollWithinMarginsLeavesOnlyTheNewRowToDraw) {
    const TextScreen shown = listScreen(1);
    const TextScreen wanted = listScreen(2);
    const BlockScroll scroll = *findBlockScroll(shown, wanted, ScreenColumns);
    const TextScreen after = scrolledScreen(shown, scroll);
    for (int row = 1; row <= 25; ++row) {
        if (row != 21) {
            EXPECT_EQ(after.rowText(row), wanted.rowText(row)) << row;
        }
    }
    EXPECT_EQ(after.rowText(21), std::string(80, ' ') + wanted.rowText(21).substr(80));
    // Whole rows moved instead take the picture with them, and drawing its moved cells again
    // costs more than the few changed digits of the list's rows.
    BlockScroll whole = scroll;
    whole.width = 128;
    const int rewrite = costLeftToDraw(shown, wanted, std::nullopt, 2, 21);
    const int margins = costLeftToDraw(shown, wanted, scroll, 2, 21);
    const int rows = costLeftToDraw(shown, wanted, whole, 2, 21);
    EXPECT_LT(margins, rewrite);
    EXPECT_LT(rewrite, rows);
    EXPECT_EQ(costLeftToDraw(shown, shown, std::nullopt, 1, 25), 0);
    EXPECT_EQ(scrolledScreen(shown, whole).cell(20, 81 + 21), (Cell{U'*', 12, 0}));
}

} // namespace
} // namespace gridward
