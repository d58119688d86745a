#pragma once

#include "console/TextScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gridward {

// Golden screens are plain-text files under tests/fixtures/screens/NAME.screen:
//
//   # any number of comment lines first
//   cursor ROW,COL shown|hidden
//   |80 characters of row 1|        (25 such lines; the bars keep trailing blanks visible)
//   colours
//   80 colour letters of row 1      (25 such lines)
//
// A screen larger than 80 x 25 has a line "size ROWSxCOLUMNS" after the cursor and rows of its
// width. Colour letters, foreground on background:
inline constexpr std::string_view ColourLegend = ". 7 on 0, g 0 on 2, c 0 on 3, w 0 on 7, "
                                                 "r 15 on 4, b 16 on 2";
// Any other pair gets the next free letter of A-Z, then a-z, in the order its cells come, each
// named in a line "pair LETTER FG on BG" before the colours; ? when the letters run out.

// The letter of one of the fixed pairs above, or '?'.
char colourLetter(const Cell& cell);

// The characters of all 25 rows, each row ended by '\n'.
std::string screenText(const TextScreen& screen);

// A blank in the colours that the next character written would take.
Cell penOf(const TextScreen& screen);

// The screen in the golden format, without comments.
std::string renderScreen(const TextScreen& screen);

// A screen row as text without its trailing blanks, for checks of one row.
std::string trimmedRowText(const TextScreen& screen, int row);

// Whether the place of a hidden cursor is part of the picture: it is on the model, not on a
// real terminal, where a hidden cursor may stand wherever it was last drawn.
enum class HiddenCursor { Placed, Anywhere };

// Compares a screen with the golden file NAME.screen and describes every differing row.
// With GRIDWARD_UPDATE_SCREENS=1 in the environment the file is written from the screen.
::testing::AssertionResult matchesGoldenScreen(const TextScreen& screen, std::string_view name,
                                               HiddenCursor hidden = HiddenCursor::Placed);

} // namespace gridward
