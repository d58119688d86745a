#include "console/TextScreen.h"

#include "base/Utf8.h"

#include <algorithm>

namespace gridward {

TextScreen::TextScreen() : cells_(std::size_t(ScreenRows) * ScreenColumns) {}

void TextScreen::resize(int rows, int columns) {
    rows = std::clamp(rows, ScreenRows, MaxModelRows);
    columns = std::clamp(columns, ScreenColumns, MaxModelColumns);
    if (rows == rows_ && columns == columns_) {
        blankSideArea();
        return;
    }
    std::vector<Cell> cells(std::size_t(rows) * std::size_t(columns));
    for (int r = 1; r <= ScreenRows; ++r) {
        for (int c = 1; c <= ScreenColumns; ++c) {
            cells[std::size_t(r - 1) * std::size_t(columns) + std::size_t(c - 1)] = cell(r, c);
        }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
}

void TextScreen::blankSideArea() {
    for (int r = 1; r <= rows_; ++r) {
        for (int c = r > ScreenRows ? 1 : ScreenColumns + 1; c <= columns_; ++c) {
            at(r, c) = Cell{};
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
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte < 0x80) {
            putChar(byte); // ASCII, as every row of the list is, needs no decoding
            ++pos;
        } else {
            putChar(decodeUtf8(utf8, pos));
        }
    }
}

void TextScreen::putChar(char32_t ch) {
    if (pendingLineEnd_) {
        lineEnd();
    }
    at(row_, col_) = Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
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
    }
}

void TextScreen::scrollUp() {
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
