/*
 * Draws TextScreens by hand and holds them against the stored picture title-bar, or against the
 * text renderScreen gives. The result of matchesGoldenScreen is false when something differs and
 * then carries a message naming the rows. The last two tests need no picture: they pin the letters
 * that stand for colour pairs.
 */
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

TEST(GoldenScreen, ReportsTheRowsThatDifferInTextOrColour) {
    TextScreen screen;
    screen.setColour(0, 3);
    screen.putText(" GRIDWARD - WR-WPA Mapfile Scenery Editor - A.00.00");
    ASSERT_FALSE(matchesGoldenScreen(screen, "title-bar")); // cursor and row 1 colours differ

    // Clearing in 7 on 0 wipes the title, so row 1 differs in text and colours. Row 2 agrees with
    // the picture and must stay out of the message.
    screen.setColour(7, 0);
    screen.clear();
    const auto result = matchesGoldenScreen(screen, "title-bar");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("row 1 text:"), std::string::npos);
    EXPECT_NE(message.find("row 1 colours:"), std::string::npos);
    EXPECT_NE(message.find("cursor:"), std::string::npos);
    EXPECT_EQ(message.find("row 2 text:"), std::string::npos);
}

// A real terminal leaves a hidden cursor anywhere; a shown one, or a hidden one on the model,
// must stand where the picture has it.
TEST(GoldenScreen, HiddenCursorAnywhereOnlyWhereAsked) {
    TextScreen screen;
    screen.setColour(0, 3);
    screen.putText(std::string(" GRIDWARD - WR-WPA Mapfile Scenery Editor - A.00.00") +
                   std::string(28, ' '));
    screen.setColour(7, 0);
    // Anywhere accepts this same screen below, so the cursor's place is all that differs from the
    // picture.
    screen.setCursor(21, 71);
    EXPECT_FALSE(matchesGoldenScreen(screen, "title-bar"));
    EXPECT_TRUE(matchesGoldenScreen(screen, "title-bar", HiddenCursor::Anywhere));
    screen.setCursorVisible(true);
    EXPECT_FALSE(matchesGoldenScreen(screen, "title-bar", HiddenCursor::Anywhere));
}

TEST(GoldenScreen, NamesEveryColourPairOfTheLegend) {
    // A Cell is character, foreground, background. The pair 1 on 0 is outside the legend and gives
    // '?'.
    const Cell cells[] = {{U' ', 7, 0},  {U' ', 0, 2},  {U' ', 0, 3}, {U' ', 0, 7},
                          {U' ', 15, 4}, {U' ', 16, 2}, {U' ', 1, 0}};
    std::string letters;
    for (const Cell& cell : cells) {
        letters += colourLetter(cell);
    }
    EXPECT_EQ(letters, ".gcwrb?");
}

TEST(GoldenScreen, NamesOtherPairsInTheOrderTheyComeAndGivesTheSizeOfALargerScreen) {
    TextScreen screen;
    screen.resize(26, 82);
    // Letters go out by row, then column: 12 on 1 is met first and becomes A, 9 on 7 becomes B,
    // and row 26 uses A again.
    screen.putCell(1, 82, Cell{U'#', 12, 1});
    screen.putCell(2, 1, Cell{U'H', 9, 7});
    screen.putCell(26, 2, Cell{U'|', 12, 1});
    const std::string text = renderScreen(screen);
    EXPECT_NE(text.find("\nsize 26x82\n"), std::string::npos);
    EXPECT_NE(text.find("\npair A 12 on 1\npair B 9 on 7\ncolours\n"), std::string::npos);
    EXPECT_NE(text.find("\n" + std::string(81, '.') + "A\nB" + std::string(81, '.') + "\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\n.A" + std::string(80, '.') + "\n"));
}

} // namespace
} // namespace gridward
