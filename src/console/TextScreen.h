#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gridward {

inline constexpr int ScreenRows = 25; // rows of the model; row 25 is never drawn on
inline constexpr int ScreenColumns = 80;
inline constexpr int TextRows = 24; // rows that clear and scroll touch

// One character cell. Colours are PC text colours: foreground 0-15, +16 blinks; background 0-7.
struct Cell {
    char32_t ch = U' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;

    bool operator==(const Cell&) const = default;
};

// The 80 x 25 text screen as pure memory. Rows and columns count from 1.
class TextScreen {
  public:
    TextScreen();

    void clear();                     // rows 1-24 blank in the current colours; cursor to 1,1
    void setCursor(int row, int col); // clamped to the screen; clears a pending line end
    void setCursorVisible(bool on) { cursorVisible_ = on; }
    void setColour(int fg, int bg);
    void putText(std::string_view utf8); // writes at the cursor, one cell per character
    void putChar(char32_t ch);
    void lineEnd(); // column 1 of the next row; on row 24 or 25 rows 1-24 scroll up instead

    // Inline: screen comparisons call it for every cell of every update.
    const Cell& cell(int row, int col) const {
        return cells_[std::size_t(std::clamp(row, 1, ScreenRows) - 1)]
                     [std::size_t(std::clamp(col, 1, ScreenColumns) - 1)];
    }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return col_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool lineEndPending() const {
        return pendingLineEnd_;
    } // the cursor is logically past column 80

    std::string rowText(int row) const; // the 80 characters of a row, UTF-8

  private:
    void scrollUp();

    std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells_{};
    int row_ = 1;
    int col_ = 1;
    bool pendingLineEnd_ = false; // a character went into column 80; the next one starts a new row
    bool cursorVisible_ = false;
    int fg_ = 7;
    int bg_ = 0;
};

} // namespace gridward
