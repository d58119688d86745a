// The cells of each update sent by the editor itself, where the terminal's default colours are
// the normal cells' own: a whole repaint after curses has cleared the terminal (the first
// show, Ctrl+L, a resize, after the shell), and every update after it, from what the
// terminal holds. Each look change is as small as the terminal description allows (curses
// sends both colours at every change, and sets every attribute afresh), the cursor takes the
// shortest way, and curses is told that the terminal holds the cells.
#include "terminal/CursesState.h"

#include "terminal/CursesTerminfo.h"

#include <algorithm>
#include <string>

namespace gridward {

namespace {

constexpr int GapDrawnOver = 4; // a gap of blanks this short is written rather than moved over
constexpr int EraseRunMin = 8;  // a run of coloured blanks this long is erased in one go

// The end of an ECMA-48 attribute setting's parameters (digits and semicolons) from pos.
std::size_t parametersEnd(const std::string& text, std::size_t pos) {
    while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == ';')) {
        ++pos;
    }
    return pos;
}

// Where the bytes from `from` on are a row of ECMA-48 attribute settings ("ESC [ ... m" each),
// they become one sequence with their parameters in turn, in place: "ESC [ 5 m ESC [ 91 m" is
// "ESC [ 5 ; 91 m". Anything else stays as it is.
void joinAttributeSettings(std::string& out, std::size_t from) {
    int settings = 0;
    for (std::size_t pos = from; pos < out.size(); ++settings) {
        if (out.compare(pos, 2, "\x1b[") != 0) {
            return;
        }
        const std::size_t end = parametersEnd(out, pos + 2);
        if (end == out.size() || out[end] != 'm') {
            return;
        }
        pos = end + 1;
    }
    if (settings < 2) {
        return;
    }
    // The joined form is never longer, so it is written over the settings as they are read.
    std::size_t write = from + 2;
    for (std::size_t pos = from; pos < out.size();) {
        const std::size_t end = parametersEnd(out, pos + 2);
        if (pos > from) {
            out[write++] = ';';
        }
        for (std::size_t i = pos + 2; i < end; ++i) {
            out[write++] = out[i];
        }
        pos = end + 1;
    }
    out[write++] = 'm';
    out.resize(write);
}

// The background a look leaves on a blank: -1 the terminal's own.
short backgroundOf(const Look& look) {
    return look.defaultColours() ? short{-1} : look.bg;
}

} // namespace

// From one look to the next: attributes taken up one by one and a colour that changes alone;
// an attribute given up, or a colour going back to the terminal's own, takes a reset first.
void CursesBackend::State::appendLookChange(std::string& out, const Look& from,
                                            const Look& to) const {
    const bool attributeDropped = (from.bold && !to.bold) || (from.blink && !to.blink) ||
                                  (from.underline && !to.underline) ||
                                  (from.reverse && !to.reverse);
    const bool fgToDefault = colour && to.defaultColours() && !from.defaultColours();
    const bool bgToDefault = colour && !to.defaultColours() && to.bg < 0 && from.bg >= 0;
    if (attributeDropped || fgToDefault || bgToDefault) {
        appendLook(out, to);
        return;
    }
    const auto turnOn = [&](bool had, bool wants, const char* value) {
        if (wants && !had) {
            appendIfAny(out, value);
        }
    };
    turnOn(from.bold, to.bold, strings.bold);
    turnOn(from.blink, to.blink, strings.blink);
    turnOn(from.underline, to.underline, strings.smul);
    turnOn(from.reverse, to.reverse, strings.rev);
    if (!colour || to.defaultColours()) {
        return;
    }
    // Default colours stand for white on black: from them, both colours are set.
    const bool fromDefault = from.defaultColours();
    if (fromDefault || from.fg != to.fg) {
        appendColour(out, false, to.fg);
    }
    if (to.bg >= 0 && (fromDefault || from.bg != to.bg)) {
        appendColour(out, true, to.bg);
    }
}

// The cursor from where it is (row 0: not known) to a cell, by the shortest of the ways the
// description has: the cells between written again in the look in force, a move right, to
// the start of the next row, along the row or the column, or the cursor address.
void CursesBackend::State::appendMove(std::string& out, const CellMove& move) const {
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
            if (cell.ch < 32 || cell.ch >= 127 || !(lookOf(cell) == move.look)) {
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
        if (gap > 0 && strings.cuf != nullptr) {
            appendExpanded(way, strings.cuf, gap);
        } else {
            appendExpanded(way, strings.hpa, move.col - 1);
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
    if (move.fromRow > 0 && move.fromRow + 1 == move.row && move.row <= screenSize.rows) {
        if (std::string way = "\r\n"; along(way, 1)) {
            consider(way);
        }
    }
    if (move.fromRow > 0 && move.fromCol == move.col && strings.vpa != nullptr) {
        std::string way;
        appendExpanded(way, strings.vpa, move.row - 1);
        consider(way);
    }
    // The cursor address, where it may be as short: it goes before a way of the same length.
    if (best.empty() || best.size() >= strings.cupLeast) {
        std::string address;
        appendExpanded(address, strings.cup, move.row - 1, move.col - 1);
        if (!address.empty() && (best.empty() || address.size() <= best.size())) {
            best = std::move(address);
        }
    }
    out += best;
}

// The bytes that turn what the terminal holds (onTerminal) into the model: each run of
// cells that differ, with the least cursor moves and look changes, blanks erased. The
// terminal's last cell is left to curses (writing it scrolls some terminals). Nothing at all
// when no cell differs and the cursor stands where it is known to.
std::string CursesBackend::State::changedCellsBytes(const TextScreen* onTerminal,
                                                    const TextScreen& model,
                                                    const UpdateCursor& cursor) const {
    std::string out;
    const int rows = std::min(model.rows(), screenSize.rows);
    const int columns = std::min(model.columns(), screenSize.columns);
    if (onTerminal == nullptr) {
        out.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    }
    const Look plain;
    const bool inBackground = strings.bce;
    const bool erases = strings.ech != nullptr;
    const bool erasesLine = strings.el != nullptr && columns == screenSize.columns;
    std::mbstate_t state{};
    Look current = plain;
    CellMove move;
    move.model = &model;
    const bool startKnown = cursor.startRow >= 0;
    if (startKnown) {
        move.fromRow = cursor.startRow + 1;
        move.fromCol = cursor.startCol + 1;
    }
    const Cell blankCell;
    for (int row = 1; row <= rows; ++row) {
        const int last =
            row == screenSize.rows && columns == screenSize.columns ? columns - 1 : columns;
        // The row's cells, column 1 first: a row is stored in one piece.
        const Cell* wantedRow = &model.cell(row, 1);
        const Cell* heldRow = onTerminal != nullptr ? &onTerminal->cell(row, 1) : nullptr;
        const auto same = [&](int col) {
            const Cell& wanted = wantedRow[col - 1];
            const Cell& held = heldRow != nullptr ? heldRow[col - 1] : blankCell;
            return wanted == held ||
                   (wanted.ch == U' ' && held.ch == U' ' && lookOf(wanted) == lookOf(held));
        };
        for (int col = 1; col <= last; ++col) {
            if (same(col)) {
                continue;
            }
            const Cell& cell = wantedRow[col - 1];
            const Look look = lookOf(cell);
            move.row = row;
            move.col = col;
            move.look = current;
            appendMove(out, move);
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
            if (look != current && !servesErase) {
                const std::size_t changeStart = out.size();
                appendLookChange(out, current, look);
                joinAttributeSettings(out, changeStart);
                current = look;
            }
            if (erased) {
                if (toRowEnd) {
                    appendIfAny(out, strings.el);
                } else {
                    appendExpanded(out, strings.ech, run);
                }
                col += run - 1;
                continue; // the cursor is still at the run's start
            }
            appendCellCharacter(out, cell.ch, state);
            // Past the last column the cursor is uncertain.
            move.fromRow = col == screenSize.columns ? 0 : row;
            move.fromCol = col + 1;
        }
    }
    if (out.empty() && startKnown) {
        return out;
    }
    if (current != plain) {
        appendIfAny(out, strings.sgr0);
    }
    move.row = cursor.endRow + 1;
    move.col = cursor.endCol + 1;
    move.look = plain;
    appendMove(out, move);
    return out;
}

} // namespace gridward
