// The whole screen painted at once (the first show, Ctrl+L, a resize, after the shell). Curses
// clears the terminal; the model's cells then go out here in runs, each attribute change as
// small as the terminal description allows (curses sends both colours at every change, and
// sets every attribute afresh), and curses is told that the terminal holds them.
#include "terminal/CursesState.h"

#include "terminal/CursesTerminfo.h"

#include <algorithm>
#include <string>

namespace gridward {

namespace {

constexpr int GapDrawnOver = 4; // a gap of blanks this short is written rather than moved over
constexpr int EraseRunMin = 8;  // a run of coloured blanks this long is erased in one go

// Where the change is a row of ECMA-48 attribute settings ("ESC [ ... m" each), they are one
// sequence with their parameters in turn: "ESC [ 5 m ESC [ 91 m" is "ESC [ 5 ; 91 m". Anything
// else stays as it is.
std::string joinedAttributeSettings(const std::string& change) {
    std::string params;
    std::size_t pos = 0;
    while (pos < change.size()) {
        if (change.compare(pos, 2, "\x1b[") != 0) {
            return change;
        }
        const std::size_t end = change.find_first_not_of("0123456789;", pos + 2);
        if (end == std::string::npos || change[end] != 'm') {
            return change;
        }
        if (pos > 0) {
            params += ';';
        }
        params.append(change, pos + 2, end - pos - 2);
        pos = end + 1;
    }
    return pos == 0 ? change : "\x1b[" + params + "m";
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
    const auto turnOn = [&](bool had, bool wants, const char* cap) {
        if (wants && !had) {
            appendCapability(out, cap);
        }
    };
    turnOn(from.bold, to.bold, "bold");
    turnOn(from.blink, to.blink, "blink");
    turnOn(from.underline, to.underline, "smul");
    turnOn(from.reverse, to.reverse, "rev");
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

// The model's cells for a terminal just cleared, the cursor then where curses has it. The
// terminal's last cell is left to curses: writing it scrolls some terminals.
std::string CursesBackend::State::wholeScreenBytes(const TextScreen& model) const {
    std::string out;
    const int rows = std::min(model.rows(), LINES);
    const int columns = std::min(model.columns(), COLS);
    const Look plain;
    const bool erases = capability("ech") != nullptr && hasFlag("bce");
    const bool movesRight = capability("cuf") != nullptr;
    std::mbstate_t state{};
    Look current = plain;
    const auto isPlainBlank = [&](int row, int col) {
        const Cell& cell = model.cell(row, col);
        return cell.ch == U' ' && lookOf(cell) == plain;
    };
    for (int row = 1; row <= rows; ++row) {
        int at = -1; // the cursor's column in this row, -1 unknown
        const int last = row == LINES && columns == COLS ? columns - 1 : columns;
        for (int col = 1; col <= last; ++col) {
            if (isPlainBlank(row, col)) {
                continue;
            }
            const Cell& cell = model.cell(row, col);
            const Look look = lookOf(cell);
            // To the cell: over a short gap of blanks, else a move.
            if (at != col) {
                const int gap = col - at;
                bool drawnOver = at > 0 && gap > 0 && gap <= GapDrawnOver && current == plain;
                for (int c = at; drawnOver && c < col; ++c) {
                    drawnOver = isPlainBlank(row, c);
                }
                if (drawnOver) {
                    out.append(static_cast<std::size_t>(gap), ' ');
                } else if (at > 0 && gap > 0 && movesRight) {
                    appendParameterised(out, "cuf", gap);
                } else {
                    appendParameterised(out, "cup", row - 1, col - 1);
                }
                at = col;
            }
            // A run of coloured blanks is erased in one go, the cursor staying where it is. An
            // erase takes the background colour alone: not reverse video, not underlining; and
            // the colours in force serve it when their background is the run's.
            int run = 1;
            while (col + run <= last && model.cell(row, col + run) == cell) {
                ++run;
            }
            const bool erased =
                erases && cell.ch == U' ' && run >= EraseRunMin && !look.reverse && !look.underline;
            const bool servesErase = erased && !current.reverse && !current.underline &&
                                     backgroundOf(current) == backgroundOf(look);
            if (look != current && !servesErase) {
                std::string change;
                appendLookChange(change, current, look);
                out += joinedAttributeSettings(change);
                current = look;
            }
            if (erased) {
                appendParameterised(out, "ech", run);
                col += run - 1;
                continue; // the cursor is still at the run's start: the next cell moves
            }
            appendCellCharacter(out, cell.ch, state);
            at = col == COLS ? -1 : col + 1; // past the last column the cursor is uncertain
        }
    }
    if (current != plain) {
        appendCapability(out, "sgr0");
    }
    int row = 0;
    int col = 0;
    getyx(curscr, row, col);
    appendParameterised(out, "cup", row, col);
    return out;
}

} // namespace gridward
