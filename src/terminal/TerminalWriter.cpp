// The screen writer: every cell that reaches the terminal goes through here. Each look change
// is as small as the description allows, the cursor takes the shortest way, runs of blanks
// are erased, and the terminal's last cell is written only in a way that cannot scroll.
#include "terminal/TerminalWriter.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace gridward {

namespace {

constexpr int GapDrawnOver = 4; // a gap of blanks this short is written rather than moved over
constexpr int EraseRunMin = 8;  // a run of coloured blanks this long is erased in one go

// The character's bytes in the locale's encoding, '?' for one that is not one column wide.
void appendCellCharacter(std::string& out, char32_t ch) {
    if (ch >= 32 && ch < 127) {
        out += static_cast<char>(ch); // the same byte in every locale a terminal runs in
        return;
    }
    const auto wide = static_cast<wchar_t>(ch);
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = oneColumnWide(wide) ? std::wcrtomb(bytes, wide, &state) : 0;
    if (length == 0 || length == static_cast<std::size_t>(-1)) {
        out += '?';
    } else {
        out.append(bytes, length);
    }
}

} // namespace

// Printable ASCII always is; only other characters need the locale's word.
bool oneColumnWide(wchar_t ch) {
    return (ch >= 32 && ch < 127) || (ch >= 32 && ::wcwidth(ch) == 1);
}

std::string screenStartBytes(const TerminalCapabilities& caps) {
    using C = Capability;
    std::string out = caps.get(C::Smcup);
    caps.append(out, C::Rmir);
    if (caps.has(C::Smam) && caps.has(C::Rmam)) {
        caps.append(out, caps.autoMargins ? C::Smam : C::Rmam);
    }
    return out;
}

void TerminalWriter::appendCharacter(std::string& out, const Cell& cell, Look& current) const {
    const Look look = looks_.lookOf(cell);
    if (look != current) {
        const std::size_t changeStart = out.size();
        looks_.appendLookChange(out, current, look);
        joinAttributeSettings(out, changeStart);
        current = look;
    }
    appendCellCharacter(out, cell.ch);
}

// The cursor from where it is (row 0: not known) to a cell, by the shortest of the ways the
// description has: the cells between written again in the look in force, a move right, to
// the start of the next row, along the row or the column, or the cursor address.
void TerminalWriter::appendMove(std::string& out, const CellMove& move, TerminalSize size) const {
    using C = Capability;
    if (move.fromRow == move.row && move.fromCol == move.col) {
        return;
    }
    const TextScreen& model = *move.model;
    const auto writtenOver = [&](int from, int to) {
        if (to - from > GapDrawnOver) {
            return false;
        }
        for (int c = from; c < to; ++c) {
            const Cell& cell = model.cell(move.row, c);
            if (cell.ch < 32 || cell.ch >= 127 || !(looks_.lookOf(cell) == move.look)) {
                return false;
            }
        }
        return true;
    };
    // Along the row from a column to the cell's; false when the description has no way.
    const auto along = [&](std::string& way, int fromCol) {
        const int gap = move.col - fromCol;
        if (gap == 0) {
            return true;
        }
        if (gap > 0 && writtenOver(fromCol, move.col)) {
            for (int c = fromCol; c < move.col; ++c) {
                way += static_cast<char>(model.cell(move.row, c).ch);
            }
            return true;
        }
        const std::size_t before = way.size();
        if (gap > 0 && caps_->has(C::Cuf)) {
            caps_->appendExpanded(way, C::Cuf, gap);
        } else {
            caps_->appendExpanded(way, C::Hpa, move.col - 1);
        }
        return way.size() > before;
    };
    std::string best;
    const auto consider = [&](const std::string& way) {
        if (best.empty() || way.size() < best.size()) {
            best = way;
        }
    };
    if (move.fromRow == move.row) {
        if (std::string way; along(way, move.fromCol)) {
            consider(way);
        }
    }
    // A line feed below the last row would scroll: only between rows of the screen.
    if (move.fromRow > 0 && move.fromRow + 1 == move.row && move.row <= size.rows) {
        if (std::string way = "\r\n"; along(way, 1)) {
            consider(way);
        }
    }
    if (move.fromRow > 0 && move.fromCol == move.col && caps_->has(C::Vpa)) {
        std::string way;
        caps_->appendExpanded(way, C::Vpa, move.row - 1);
        consider(way);
    }
    // The cursor address, where it may be as short: it goes before a way of the same length.
    if (best.empty() || best.size() >= caps_->cupLeast) {
        std::string address;
        caps_->appendExpanded(address, C::Cup, move.row - 1, move.col - 1);
        if (!address.empty() && (best.empty() || address.size() <= best.size())) {
            best = std::move(address);
        }
    }
    out += best;
}

// Each run of cells that differ, with the least cursor moves and look changes, blanks erased.
// The terminal's last cell is left to appendLastCell.
void TerminalWriter::appendChangedCells(std::string& out, TextScreen* onTerminal, bool clearedBlank,
                                        const TextScreen& model, TerminalSize size,
                                        CellMove& move) const {
    using C = Capability;
    const int rows = std::min(model.rows(), size.rows);
    const int columns = std::min(model.columns(), size.columns);
    const bool inBackground = caps_->backgroundErase;
    const bool erases = caps_->has(C::Ech);
    const bool erasesLine = caps_->has(C::El) && columns == size.columns;
    Look current = move.look;
    const Cell blankCell;
    for (int row = 1; row <= rows; ++row) {
        const int last = row == size.rows && columns == size.columns ? columns - 1 : columns;
        // The row's cells, column 1 first: a row is stored in one piece.
        const Cell* wantedRow = &model.cell(row, 1);
        const Cell* heldRow = onTerminal != nullptr ? &onTerminal->cell(row, 1) : nullptr;
        if (heldRow != nullptr && sameCells(wantedRow, heldRow, static_cast<std::size_t>(last))) {
            continue;
        }
        const auto same = [&](int col) {
            const Cell& wanted = wantedRow[col - 1];
            if (heldRow == nullptr && !clearedBlank) {
                return false;
            }
            const Cell& held = heldRow != nullptr ? heldRow[col - 1] : blankCell;
            return wanted == held || (wanted.ch == U' ' && held.ch == U' ' &&
                                      looks_.lookOf(wanted) == looks_.lookOf(held));
        };
        for (int col = 1; col <= last; ++col) {
            if (same(col)) {
                continue;
            }
            const Cell& cell = wantedRow[col - 1];
            const Look look = looks_.lookOf(cell);
            move.row = row;
            move.col = col;
            move.look = current;
            appendMove(out, move, size);
            move.fromRow = row;
            move.fromCol = col;
            // A run of blanks is erased in one go, the cursor staying where it is. An erase
            // takes the background colour in force alone (not reverse video, not underlining),
            // or on some terminals always the terminal's own; the colours in force serve it when
            // their background is the run's.
            const bool blank = cell.ch == U' ' && !look.reverse && !look.underline &&
                               (inBackground || backgroundOf(look) < 0);
            int run = 1;
            while (blank && col + run <= columns && wantedRow[col + run - 1] == cell) {
                ++run;
            }
            const bool toRowEnd = erasesLine && blank && col + run > columns;
            run = std::min(run, last - col + 1);
            const bool erased = toRowEnd || (erases && blank && run >= EraseRunMin);
            const bool servesErase = erased && !current.reverse && !current.underline &&
                                     backgroundOf(current) == backgroundOf(look);
            if (erased) {
                if (look != current && !servesErase) {
                    const std::size_t changeStart = out.size();
                    looks_.appendLookChange(out, current, look);
                    joinAttributeSettings(out, changeStart);
                    current = look;
                }
                if (toRowEnd) {
                    caps_->append(out, C::El);
                } else {
                    caps_->appendExpanded(out, C::Ech, run);
                }
                col += run - 1;
                continue; // the cursor is still at the run's start
            }
            appendCharacter(out, cell, current);
            // Past the last column the cursor is uncertain.
            move.fromRow = col == size.columns ? 0 : row;
            move.fromCol = col + 1;
        }
        if (onTerminal != nullptr) {
            onTerminal->putCells(row, 1, {wantedRow, static_cast<std::size_t>(last)});
        }
    }
    move.look = current;
}

std::string TerminalWriter::update(TerminalHeld& held, const TextScreen& model,
                                   bool margins) const {
    using C = Capability;
    std::string out;
    const TerminalSize size = held.size;
    const int visibility = model.cursorVisible() ? 1 : 0;
    if (visibility == 0 && held.cursorVisible != 0 && caps_->has(C::Civis)) {
        caps_->append(out, C::Civis);
    }
    const bool repaint =
        !held.valid || held.cells.rows() != model.rows() || held.cells.columns() != model.columns();
    const ColourSettings& colours = looks_.settings();
    CellMove move;
    move.model = &model;
    bool clearedBlank = true;
    if (repaint) {
        caps_->appendExpanded(out, C::Csr, 0, size.rows - 1);
        caps_->append(out, C::Sgr0);
        // An ECMA-48 reset (SGR 0) gives the terminal's own colours back already.
        const std::string& reset = caps_->get(C::Sgr0);
        if (colours.colour && reset != "\x1b[m" && reset != "\x1b[0m") {
            caps_->append(out, C::Op);
        }
        if (colours.colour && !colours.terminalDefaults) {
            // Without the terminal's own colours the blanks of a clear are normal blanks
            // only where an erase takes the colours in force.
            clearedBlank = caps_->backgroundErase;
            if (clearedBlank) {
                looks_.appendLook(out, looks_.lookOf(Cell{}));
                move.look = looks_.lookOf(Cell{});
            }
        }
        caps_->append(out, C::Clear);
        move.fromRow = 1;
        move.fromCol = 1;
    } else {
        if (scrollAhead(*caps_, colours, held.cells, model, size, margins, out)) {
            held.cursorRow = -1;
        }
        move.fromRow = held.cursorRow >= 0 ? held.cursorRow + 1 : 0;
        move.fromCol = held.cursorCol + 1;
    }
    const std::size_t beforeCells = out.size();
    appendChangedCells(out, repaint ? nullptr : &held.cells, clearedBlank, model, size, move);
    const bool lastCellHeld = model.rows() >= size.rows && model.columns() >= size.columns;
    if (lastCellHeld) {
        const Cell& wanted = model.cell(size.rows, size.columns);
        const bool differs = repaint ? !(clearedBlank && wanted == Cell{})
                                     : wanted != held.cells.cell(size.rows, size.columns);
        if (differs) {
            appendLastCell(out, model, size, move);
            if (!repaint) {
                held.cells.putCell(size.rows, size.columns, wanted);
            }
        }
    }
    // Each update leaves the attributes reset.
    if (out.size() > beforeCells && move.look != Look{}) {
        caps_->append(out, C::Sgr0);
    }
    move.look = Look{};
    move.row = std::min(model.cursorRow(), size.rows);
    move.col = std::min(model.cursorColumn(), size.columns);
    appendMove(out, move, size);
    if (visibility == 1 && held.cursorVisible != 1 && caps_->has(C::Cnorm)) {
        caps_->append(out, C::Cnorm);
    }
    if (repaint) {
        held.cells = model;
    } else {
        // The rows and columns beyond the terminal, which it does not hold, follow the model.
        for (int row = 1; row <= model.rows(); ++row) {
            const bool beyond = row > size.rows;
            const int from = beyond ? 1 : size.columns + 1;
            if (from <= model.columns()) {
                held.cells.putCells(
                    row, from,
                    {&model.cell(row, from), static_cast<std::size_t>(model.columns() - from + 1)});
            }
        }
        held.cells.setCursor(model.cursorRow(), model.cursorColumn());
        held.cells.setCursorVisible(model.cursorVisible());
    }
    held.valid = true;
    held.cursorRow = move.row - 1;
    held.cursorCol = move.col - 1;
    held.cursorVisible = visibility;
    return out;
}

std::string TerminalWriter::sizeNotice(TerminalHeld& held,
                                       const std::vector<std::string>& lines) const {
    // The notice is a screen of its own, its cells written as any others (the last cell of
    // the last row too), on a cleared terminal.
    TextScreen notice;
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < held.size.rows; ++i) {
        const std::string& line = lines[i];
        for (std::size_t c = 0; c < line.size() && static_cast<int>(c) < held.size.columns; ++c) {
            notice.putCell(static_cast<int>(i) + 1, static_cast<int>(c) + 1,
                           Cell{static_cast<unsigned char>(line[c]), 7, 0});
        }
    }
    TerminalHeld noticeHeld;
    noticeHeld.size = held.size;
    noticeHeld.cursorVisible = held.cursorVisible;
    std::string out = update(noticeHeld, notice, false);
    held.valid = false; // the screen comes back in full
    held.cursorRow = noticeHeld.cursorRow;
    held.cursorCol = noticeHeld.cursorCol;
    held.cursorVisible = noticeHeld.cursorVisible;
    return out;
}

std::string TerminalWriter::normalScreen(const TerminalHeld& held, const TextScreen& model) const {
    using C = Capability;
    std::string out = caps_->get(C::Sgr0);
    caps_->append(out, C::Clear);
    // The whole model as far as the terminal holds it: a side area too (its blanks, like
    // the text screen's, are left out).
    const int rows = std::min(model.rows(), held.size.rows);
    const int cols = std::min(model.columns(), held.size.columns);
    const Look plain;
    for (int row = 1; row <= rows; ++row) {
        int last = cols;
        // The terminal's last cell is never written: on some terminals it scrolls.
        if (row == held.size.rows && cols == held.size.columns) {
            --last;
        }
        while (last >= 1 && model.cell(row, last).ch == U' ' &&
               looks_.lookOf(model.cell(row, last)) == plain) {
            --last;
        }
        if (last < 1) {
            continue;
        }
        caps_->appendExpanded(out, C::Cup, row - 1, 0);
        Look current = plain;
        for (int col = 1; col <= last; ++col) {
            const Cell& cell = model.cell(row, col);
            const Look look = looks_.lookOf(cell);
            if (look != current) {
                looks_.appendLook(out, look);
                current = look;
            }
            appendCellCharacter(out, cell.ch);
        }
        if (current != plain) {
            caps_->append(out, C::Sgr0);
        }
    }
    caps_->appendExpanded(out, C::Cup, std::min(model.cursorRow(), held.size.rows) - 1,
                          std::min(model.cursorColumn(), held.size.columns) - 1);
    caps_->append(out, C::Cnorm);
    return out;
}

} // namespace gridward
