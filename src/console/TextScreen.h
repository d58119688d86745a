#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

inline constexpr int ScreenRows = 25; // rows of the text screen; row 25 is never drawn on
inline constexpr int ScreenColumns = 80;
inline constexpr int TextRows = 24; // rows that clear and scroll touch
// The most of a terminal that is modelled; a larger terminal shows the rest blank.
inline constexpr int MaxModelRows = 500;
inline constexpr int MaxModelColumns = 1000;

// One character cell. Colours are PC text colours: foreground 0-15, +16 blinks; background 0-7.
struct Cell {
    char32_t ch = U' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    std::uint16_t spare = 0; // always 0: every byte of a cell is set, so rows compare as memory

    bool operator==(const Cell&) const = default;
};

// Whether n cells from a and from b are all alike: as memory, which every byte of a cell is.
inline bool sameCells(const Cell* a, const Cell* b, std::size_t n) {
    return std::memcmp(a, b, n * sizeof(Cell)) == 0;
}

// The text screen as pure memory. Rows and columns count from 1. The text operations keep to
// the 80 x 25 text screen; a model grown to a larger terminal has a side area beyond it (the
// columns right of 80 and the rows below 25) that only putCell writes.
class TextScreen {
  public:
    TextScreen();

    // At least 80 x 25; the text screen keeps its cells, the side area becomes blank.
    void resize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    void clear();                     // rows 1-24 blank in the current colours, the side area
                                      // blank; cursor to 1,1
    void setCursor(int row, int col); // clamped to the text screen; clears a pending line end
    void setCursorVisible(bool on) { cursorVisible_ = on; }
    void setColour(int fg, int bg);
    void putText(std::string_view utf8); // writes at the cursor, one cell per character
    void putChar(char32_t ch);
    void lineEnd(); // column 1 of the next row; on row 24 or 25 rows 1-24 scroll up instead
    // Any one cell of the model, outside the text semantics: the cursor stays where it is.
    void putCell(int row, int col, const Cell& cell);
    // Cells of one row from col on, as putCell each, those beyond the model left out.
    void putCells(int row, int col, std::span<const Cell> cells);

    // Inline: screen comparisons call it for every cell of every update.
    const Cell& cell(int row, int col) const {
        return cells_[std::size_t(std::clamp(row, 1, rows_) - 1) * std::size_t(columns_) +
                      std::size_t(std::clamp(col, 1, columns_) - 1)];
    }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return col_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool lineEndPending() const {
        return pendingLineEnd_;
    } // the cursor is logically past column 80

    std::string rowText(int row) const; // every character of a row, UTF-8

  private:
    Cell& at(int row, int col) {
        return cells_[std::size_t(row - 1) * std::size_t(columns_) + std::size_t(col - 1)];
    }
    void blankSideArea();
    std::size_t putAsciiWithinRow(std::string_view utf8, std::size_t pos);
    void scrollUp();

    int rows_ = ScreenRows;
    int columns_ = ScreenColumns;
    std::vector<Cell> cells_;
    int row_ = 1;
    int col_ = 1;
    bool pendingLineEnd_ = false; // a character went into column 80; the next one starts a new row
    bool sideAreaBlank_ = true;   // no cell beyond the text screen written since it was blanked
    bool cursorVisible_ = false;
    int fg_ = 7;
    int bg_ = 0;
};

} // namespace gridward
