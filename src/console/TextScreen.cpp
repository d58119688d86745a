#include "console/TextScreen.h"

#include "base/Utf8.h"

#include <algorithm>

namespace gridward {

TextScreen::TextScreen() = default;

void TextScreen::clear() {
    const Cell blank{U' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (int r = 0; r < TextRows; ++r) {
        cells_[r].fill(blank);
    }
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
    fg_ = fg & 31;
    bg_ = bg & 7;
}

void TextScreen::putText(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        putChar(decodeUtf8(utf8, pos));
    }
}

void TextScreen::putChar(char32_t ch) {
    if (pendingLineEnd_) {
        lineEnd();
    }
    cells_[row_ - 1][col_ - 1] =
        Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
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

void TextScreen::scrollUp() {
    for (int r = 1; r < TextRows; ++r) {
        cells_[r - 1] = cells_[r];
    }
    const Cell blank{U' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    cells_[TextRows - 1].fill(blank);
}

std::string TextScreen::rowText(int row) const {
    std::string out;
    for (int c = 1; c <= ScreenColumns; ++c) {
        appendUtf8(out, cell(row, c).ch);
    }
    return out;
}

} // namespace gridward
