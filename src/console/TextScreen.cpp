/*
 * Keeps a grid of cells in one vector, row after row, and runs a cursor-driven text screen in its
 * top left corner. putText sends runs of ASCII straight into the cells and hands the rest to
 * putChar, which calls lineEnd when a row is full, and that scrolls at the bottom. These share the
 * cursor, the current colours and pendingLineEnd_, which puts off the move to the next row until
 * another character comes. Writes beyond the text screen go through putCell and putCells and are
 * tracked by sideAreaBlank_, so that blanking costs nothing when there is nothing to blank.
 */
#include "console/TextScreen.h"

#include "base/Utf8.h"

#include <algorithm>

namespace gridward {

TextScreen::TextScreen() : cells_(std::size_t(ScreenRows) * ScreenColumns) {}

void TextScreen::resize(int rows, int columns) {
    rows = std::clamp(rows, ScreenRows, MaxModelRows);
    columns = std::clamp(columns, ScreenColumns, MaxModelColumns);
    // An unchanged size still blanks the side area, so the result is the same whichever way resize
    // goes.
    if (rows == rows_ && columns == columns_) {
        blankSideArea();
        return;
    }
    // The cells need a new vector because a row's start depends on the width: row 2 starts at
    // index 80 with 80 columns, at 132 with 132. cell() finds the old cells by rows_ and columns_,
    // so these change only after the copy.
    std::vector<Cell> cells(std::size_t(rows) * std::size_t(columns));
    for (int r = 1; r <= ScreenRows; ++r) {
        for (int c = 1; c <= ScreenColumns; ++c) {
            cells[std::size_t(r - 1) * std::size_t(columns) + std::size_t(c - 1)] = cell(r, c);
        }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
    sideAreaBlank_ = true;
}

void TextScreen::blankSideArea() {
    if (sideAreaBlank_) {
        return; // a list drawn key after key does not blank a large terminal's cells each time
    }
    sideAreaBlank_ = true;
    for (int r = 1; r <= rows_; ++r) {
        // Rows 1 to 25 are blanked from column 81, rows below from column 1. In a model 80 columns
        // wide the test below skips the upper rows, where column 81 would be the next row's first
        // cell.
        const int first = r > ScreenRows ? 1 : ScreenColumns + 1;
        if (first <= columns_) {
            std::fill_n(&at(r, first), columns_ - first + 1, Cell{});
        }
    }
}

void TextScreen::clear() {
    const Cell blank{U' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (int r = 1; r <= TextRows; ++r) {
        std::fill_n(&at(r, 1), ScreenColumns, blank);
    }
    blankSideArea();
    row_ = 1;
    col_ = 1;
    pendingLineEnd_ = false;
}

void TextScreen::setCursor(int row, int col) {
    row_ = std::clamp(row, 1, ScreenRows);
    col_ = std::clamp(col, 1, ScreenColumns);
    pendingLineEnd_ = false;
}

void TextScreen::setColour(int fg, int bg) {
    fg_ = fg & 63;
    bg_ = bg & 7;
}

void TextScreen::putText(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        pos = putAsciiWithinRow(utf8, pos);
        if (pos == utf8.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte < 0x80) {
            putChar(byte);
            ++pos;
        } else {
            // decodeUtf8 has to move pos past the character, as nothing else in this branch does.
            putChar(decodeUtf8(utf8, pos));
        }
    }
}

// ASCII, as every row of the list is, goes straight into the row's cells up to the cell
// before the row's last, where a line end would have to be kept. Returns where it stopped.
std::size_t TextScreen::putAsciiWithinRow(std::string_view utf8, std::size_t pos) {
    if (pendingLineEnd_) {
        return pos;
    }
    Cell* const row = &at(row_, 1);
    const auto fg = static_cast<std::uint8_t>(fg_);
    const auto bg = static_cast<std::uint8_t>(bg_);
    while (pos < utf8.size() && col_ < ScreenColumns) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte >= 0x80) {
            break;
        }
        row[col_ - 1] = Cell{byte, fg, bg};
        ++col_;
        ++pos;
    }
    return pos;
}

void TextScreen::putChar(char32_t ch) {
    if (pendingLineEnd_) {
        lineEnd();
    }
    at(row_, col_) = Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    // The cursor stays on column 80, so text that exactly fills row 24 does not scroll the screen
    // until one more character is written.
    if (col_ == ScreenColumns) {
        pendingLineEnd_ = true;
    } else {
        ++col_;
    }
}

void TextScreen::lineEnd() {
    // A pending line end has not moved the cursor yet, so this moves one row either way.
    pendingLineEnd_ = false;
    col_ = 1;
    if (row_ >= TextRows) {
        scrollUp();
        row_ = TextRows;
    } else {
        ++row_;
    }
}

void TextScreen::putCell(int row, int col, const Cell& cell) {
    if (row >= 1 && row <= rows_ && col >= 1 && col <= columns_) {
        at(row, col) = cell;
        sideAreaBlank_ = sideAreaBlank_ && row <= ScreenRows && col <= ScreenColumns;
    }
}

void TextScreen::putCells(int row, int col, std::span<const Cell> cells) {
    if (row < 1 || row > rows_ || col > columns_ || cells.empty()) {
        return;
    }
    // Cells left of column 1 are dropped: ten cells from column -2 give skip 3 and first 1,
    // leaving at most seven to copy.
    const int skip = std::max(0, 1 - col);
    const int first = col + skip;
    const int count = std::min(static_cast<int>(cells.size()) - skip, columns_ - first + 1);
    if (count <= 0) {
        return;
    }
    std::copy_n(cells.begin() + skip, count, &at(row, first));
    sideAreaBlank_ = sideAreaBlank_ && row <= ScreenRows && first + count - 1 <= ScreenColumns;
}

void TextScreen::scrollUp() {
    // From the top down, so that each row is read before it is overwritten.
    for (int r = 1; r < TextRows; ++r) {
        std::copy_n(&at(r + 1, 1), ScreenColumns, &at(r, 1));
    }
    const Cell blank{U' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    std::fill_n(&at(TextRows, 1), ScreenColumns, blank);
}

std::string TextScreen::rowText(int row) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) {
        appendUtf8(out, cell(row, c).ch);
    }
    return out;
}

} // namespace gridward
