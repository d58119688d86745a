#pragma once

#include "console/TextScreen.h"

#include <optional>

namespace gridward {

// A scroll of part of the terminal: the rows top to bottom (from 1) move up by lines (down
// when negative) in the columns 1 to width; the rows that come free are blank.
struct BlockScroll {
    int top = 1;
    int bottom = 1;
    int lines = 0;
    int width = 0;

    bool operator==(const BlockScroll&) const = default;
};

// The scroll of the columns 1 to width that brings the longest run of rows of shown to
// where wanted has them; none when no run of at least three rows would come right by it.
std::optional<BlockScroll> findBlockScroll(const TextScreen& shown, const TextScreen& wanted,
                                           int width);

// About the bytes it takes to draw what would still differ in the rows top to bottom to turn
// shown into wanted, after the scroll (or without one): each cell, and for each run of them
// a cursor move and a colour change.
int costLeftToDraw(const TextScreen& shown, const TextScreen& wanted,
                   const std::optional<BlockScroll>& scroll, int top, int bottom);

// shown as the terminal holds it after the scroll.
TextScreen scrolledScreen(const TextScreen& shown, const BlockScroll& scroll);

} // namespace gridward
