#include "terminal/CursesState.h"

#include "console/ColourRole.h"
#include "console/SizeNotice.h"
#include "terminal/CursesTerminfo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <sys/ioctl.h>

namespace gridward {

namespace {

// Curses colour numbers of the PC text colours 0-7 (black, blue, green, cyan, red,
// magenta, brown, light grey); 8-15 are the same colours bright.
constexpr std::array<short, 8> CursesColourOfPc{COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// A background that is the terminal's own (curses' default colour).
constexpr short TerminalBackground = -1;

// On a terminal of 256 colours, the bright PC colours whose palette entry many terminals
// make too dark to read on black (rxvt-unicode's blue 0000ff, its dark grey 404040) come
// from the fixed colour cube instead: 5f5fff and 808080. 0 for the others.
short brightFromCube(int pc) {
    switch (pc) {
    case 8:
        return 244;
    case 9:
        return 63;
    default:
        return 0;
    }
}

} // namespace

// Printable ASCII always is; only other characters need the locale's word.
bool oneColumnWide(wchar_t ch) {
    return (ch >= 32 && ch < 127) || (ch >= 32 && ::wcwidth(ch) == 1);
}

void appendCellCharacter(std::string& out, char32_t ch, std::mbstate_t& state) {
    if (ch >= 32 && ch < 127 && std::mbsinit(&state) != 0) {
        out += static_cast<char>(ch); // the same byte in every locale a terminal runs in
        return;
    }
    const auto wide = static_cast<wchar_t>(ch);
    char bytes[MB_LEN_MAX];
    const std::size_t length = oneColumnWide(wide) ? std::wcrtomb(bytes, wide, &state) : 0;
    if (length == 0 || length == static_cast<std::size_t>(-1)) {
        out += '?';
        state = std::mbstate_t{};
    } else {
        out.append(bytes, length);
    }
}

Look CursesBackend::State::lookOf(const Cell& cell) const {
    // The look depends on the colour bits and the terminal alone; each is worked out once.
    const unsigned background = (cell.bg & 7u) | (cell.bg >= ExactColour ? 8u : 0u);
    const unsigned key = (cell.fg & (Blinking | Underlined | 15u)) | (background << 6);
    LookSlot& slot = looks[(key * 0x9E3779B1u) >> 26]; // the key's hash: 6 bits, 64 slots
    if (slot.key != key) {
        slot.key = key;
        slot.look = workOutLook(cell);
    }
    return slot.look;
}

Look CursesBackend::State::workOutLook(const Cell& cell) const {
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 7;
    const bool exact = cell.bg >= ExactColour;
    Look look;
    look.blink = (cell.fg & Blinking) != 0;
    look.underline = (cell.fg & Underlined) != 0;
    constexpr PcColours Normal = coloursOf(ColourRole::Normal);
    if (!colour) {
        // Every bar still stands out: black text on a coloured ground, and the error line,
        // in reverse video; bright text bold. A coloured glyph on a coloured ground (the
        // plan's) keeps to bold, so that only the cursor bar's reverse marks the current entry.
        constexpr PcColours Error = coloursOf(ColourRole::ErrorLine);
        look.reverse = bg != 0 && (fg == 0 || (fg == Error.fg && bg == Error.bg));
        look.bold = fg >= 8;
        return look;
    }
    if (terminalDefaults && !exact && fg == Normal.bg && bg == Normal.fg) {
        // The normal colours swapped. Normal text has the terminal's own colours, so this
        // is their reverse: on a light theme light grey would all but vanish into white.
        look.reverse = true;
        return look;
    }
    if (terminalDefaults && !exact && fg == Normal.fg + 8 && bg == Normal.bg) {
        // Bright white on black is bright normal text: the terminal's own colours in bold,
        // where white would vanish into a light theme's background.
        look.bold = true;
        return look;
    }
    look.exact = exact;
    look.fg = CursesColourOfPc[static_cast<std::size_t>(fg & 7)];
    look.bg = CursesColourOfPc[static_cast<std::size_t>(bg)];
    if (terminalDefaults && !exact && bg == Normal.bg && fg != Normal.fg) {
        // Coloured text on black stands on the terminal's own background, as normal text
        // does: every blank of that background looks the same.
        look.bg = TerminalBackground;
    }
    if (fg >= 8) {
        if (manyColours && brightFromCube(fg)) {
            look.fg = brightFromCube(fg);
        } else if (sixteen) {
            look.fg = static_cast<short>(look.fg + 8);
        } else {
            look.bold = true;
        }
    }
    return look;
}

short CursesBackend::State::pairFor(short fg, short bg, bool exact) {
    if (fg == COLOR_WHITE && bg == COLOR_BLACK && terminalDefaults && !exact) {
        return 0;
    }
    const std::size_t slot = bg == TerminalBackground ? 8 : static_cast<std::size_t>(bg);
    short& pair = pairs[static_cast<std::size_t>(fg)][slot];
    if (pair == 0 && nextPair < COLOR_PAIRS) {
        if (init_pair(nextPair, fg, bg) == OK) {
            pair = nextPair++;
        }
    }
    return pair;
}

cchar_t CursesBackend::State::shapeOf(const Cell& cell) {
    const Look look = lookOf(cell);
    attr_t attrs = A_NORMAL;
    attrs |= look.bold ? A_BOLD : A_NORMAL;
    attrs |= look.blink ? A_BLINK : A_NORMAL;
    attrs |= look.underline ? A_UNDERLINE : A_NORMAL;
    attrs |= look.reverse ? A_REVERSE : A_NORMAL;
    const short pair = colour ? pairFor(look.fg, look.bg, look.exact) : 0;
    const auto ch = static_cast<wchar_t>(cell.ch);
    const wchar_t text[2] = {oneColumnWide(ch) ? ch : L'?', L'\0'};
    cchar_t shape;
    setcchar(&shape, text, attrs, pair, nullptr);
    return shape;
}

// sentAlready: the update's own bytes showed or hid the cursor; curses is only told.
void CursesBackend::State::placeCursor(const TextScreen& model, bool sentAlready) {
    const int visibility = model.cursorVisible() ? 1 : 0;
    if (visibility != cursorVisibility) {
        if (!(sentAlready && quietly([visibility] { curs_set(visibility); }))) {
            curs_set(visibility);
        }
        cursorVisibility = visibility;
    }
    // A hidden cursor too stands where the model has it, for screen readers that follow it.
    leaveok(stdscr, FALSE);
    move(std::min(model.cursorRow(), LINES) - 1, std::min(model.cursorColumn(), COLS) - 1);
}

// The terminal's last cell is curses' to draw (writing it scrolls some terminals): whether
// the model changes it from what the terminal holds (onTerminal; nullptr for a cleared one).
bool CursesBackend::State::lastCellChanges(const TextScreen& model,
                                           const TextScreen* onTerminal) const {
    const int rows = screenSize.rows;
    const int columns = screenSize.columns;
    return model.rows() >= rows && model.columns() >= columns &&
           model.cell(rows, columns) !=
               (onTerminal != nullptr ? onTerminal->cell(rows, columns) : Cell{});
}

// A whole screen on a cleared terminal, as curses' first update after its start or a suspend
// would begin it, sent in one write with what was held: its start-up strings, the clear, the
// cells and the cursor's look, the cursor where the model has it. False, and nothing sent,
// where that is not for the editor to send: the last cell is curses', or curses' output
// cannot go nowhere for its own update after it.
bool CursesBackend::State::sendClearedFrame(const TextScreen& model, bool& visibilitySent) {
    if (cursesFdCopy < 0 || quietFd < 0 || lastCellChanges(model, nullptr)) {
        return false;
    }
    std::string out = clearedScreenBytes(screenSize.rows, colour);
    if (out.empty()) {
        return false;
    }
    const UpdateCursor cursor{0, 0, std::min(model.cursorRow(), screenSize.rows) - 1,
                              std::min(model.cursorColumn(), screenSize.columns) - 1};
    out += changedCellsBytes(nullptr, model, cursor);
    visibilitySent = addCursorVisibility(out, model);
    holdingOut = false;
    send(out);
    return true;
}

// The cursor hidden before an update's cells, or shown after them, in the same write: false
// where it stays as it is (or the description cannot change it).
bool CursesBackend::State::addCursorVisibility(std::string& out, const TextScreen& model) const {
    const int visibility = model.cursorVisible() ? 1 : 0;
    const char* change =
        visibility == cursorVisibility ? nullptr : capability(visibility != 0 ? "cnorm" : "civis");
    if (change == nullptr) {
        return false;
    }
    out.insert(visibility != 0 ? out.size() : 0, change);
    return true;
}

void CursesBackend::State::render(const TextScreen& model) {
    haveModel = true;
    bool visibilitySent = false; // the cursor was shown or hidden with the cells
    if (screen == nullptr) {
        // The first show: where the editor sends every cell, the screen goes out before curses
        // starts (its work is then done after the frame, not before it).
        cursesAhead = !(colour && !terminalDefaults) && sendClearedFrame(model, visibilitySent);
        if (!startCurses()) {
            return;
        }
        visibilitySent = visibilitySent && cursesAhead;
    }
    if (tooSmall) {
        if (&model != &shown) {
            shown = model;
        }
        return; // the notice stays until the terminal is large enough
    }
    if (shownValid && (shown.rows() != model.rows() || shown.columns() != model.columns())) {
        shownValid = false;
    }
    // Where the blanks of a cleared terminal are the normal cells' own (the terminal's default
    // colours), the cells are sent here rather than by curses (a full repaint after curses
    // has cleared the terminal). The bytes end with the cursor where the model has it, and
    // curses' own update, which finds only that move left to send, goes nowhere: the whole
    // update is one write. Where curses must draw the terminal's last cell itself, or its
    // output cannot be turned aside, the bytes put the cursor back where curses has it.
    const bool ownCells = !colour || terminalDefaults;
    if (!ownCells) {
        releaseHeldOut(); // before curses sends anything
    }
    std::optional<TextScreen> scrolled; // what the terminal holds after a scroll ahead
    // Where curses has the cursor, which is where it stands, before curses' cells change.
    int cursesRow = 0;
    int cursesCol = 0;
    getyx(curscr, cursesRow, cursesCol);
    bool quietUpdate = false; // curses' update is to go nowhere
    // onTerminal: what the terminal holds, nullptr for a cleared terminal.
    const auto sendCells = [&](const TextScreen* onTerminal, std::string out, bool moved) {
        UpdateCursor cursor{moved ? -1 : cursesRow, moved ? -1 : cursesCol, cursesRow, cursesCol};
        quietUpdate = !lastCellChanges(model, onTerminal) && cursesFdCopy >= 0 && quietFd >= 0;
        if (quietUpdate) {
            cursor.endRow = std::min(model.cursorRow(), LINES) - 1;
            cursor.endCol = std::min(model.cursorColumn(), COLS) - 1;
        }
        out += changedCellsBytes(onTerminal, model, cursor);
        quietUpdate = quietUpdate && !out.empty();
        visibilitySent = quietUpdate && addCursorVisibility(out, model);
        send(out);
    };
    bool cursesRepaints = false; // curses' update clears and repaints all, quietly
    if (!shownValid) {
        erase();
        if (ownCells) {
            clearok(curscr, TRUE);
            // Curses' first update after its start or a suspend sends its start-up strings
            // and clears the terminal. Where its output can go nowhere, those bytes are sent
            // by the editor with the cells (at the first show, before curses started), and
            // curses' update follows them quietly.
            if (cursesAhead || (isendwin() && sendClearedFrame(model, visibilitySent))) {
                cursesAhead = false;
                cursesRow = 0;
                cursesCol = 0;
                cursesRepaints = true;
                quietUpdate = true;
            } else {
                refresh(); // curses' start-up strings the first time, and the clear
                getyx(curscr, cursesRow, cursesCol);
                holdingOut = false; // what was held goes after curses' strings
                sendCells(nullptr, {}, false);
            }
        }
    } else if (ownCells) {
        std::string out;
        if (const std::optional<BlockScroll> scroll = scrollAhead(model, out)) {
            scrolled = scrolledScreen(shown, *scroll);
        }
        sendCells(scrolled ? &*scrolled : &shown, std::move(out), scrolled.has_value());
    }
    // Only cells that changed since the last update are touched, each run of them in one call
    // that stores the cells as they are (no wrapping, no cursor to move). After the erase of a
    // full repaint the blank normal cells are already right.
    const Cell blank{};
    const auto changed = [&](int row, int col) {
        if (!shownValid) {
            return model.cell(row, col) != blank;
        }
        return shown.cell(row, col) != model.cell(row, col) ||
               (scrolled && scrolled->cell(row, col) != model.cell(row, col));
    };
    // The model is at least 80 x 25; only what the terminal holds of it is drawn.
    const int rows = std::min(model.rows(), LINES);
    const int columns = std::min(model.columns(), COLS);
    run.resize(static_cast<std::size_t>(columns));
    // Neighbouring cells are often alike (the blanks of a bar): their shape is made once.
    Cell lastCell{};
    cchar_t lastShape = shapeOf(lastCell);
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= columns; ++col) {
            const int first = col;
            int length = 0;
            while (col <= columns && changed(row, col)) {
                const Cell& cell = model.cell(row, col++);
                if (cell != lastCell) {
                    lastCell = cell;
                    lastShape = shapeOf(cell);
                }
                run[static_cast<std::size_t>(length++)] = lastShape;
            }
            if (length > 0) {
                mvadd_wchnstr(row - 1, first - 1, run.data(), length);
                if (ownCells && !cursesRepaints) {
                    // Curses is told the terminal holds them now, all but its last cell,
                    // which it draws itself.
                    const bool lastCell = row == LINES && first - 1 + length == COLS;
                    mvwadd_wchnstr(curscr, row - 1, first - 1, run.data(),
                                   length - (lastCell ? 1 : 0));
                }
            }
        }
    }
    if (&model != &shown) {
        shown = model;
    }
    shownValid = true;
    placeCursor(shown, visibilitySent);
    if (quietUpdate && !quietly([] { refresh(); })) {
        // The terminal's cursor went where curses does not have it: back first.
        std::string back;
        appendParameterised(back, "cup", cursesRow, cursesCol);
        send(back);
        refresh();
    } else if (!quietUpdate) {
        refresh();
    }
}

void CursesBackend::State::redrawAll() {
    clearok(curscr, TRUE);
    shownValid = false;
    if (tooSmall) {
        drawSizeNotice();
    } else if (haveModel) {
        render(shown);
    } else {
        erase();
        refresh();
    }
}

void CursesBackend::State::drawSizeNotice() {
    releaseHeldOut();
    erase();
    const std::vector<std::string> lines =
        sizeNoticeLines(NeededColumns, NeededRows, reportedSize.columns, reportedSize.rows);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i) {
        // Stored as cells, which moves no cursor: the last cell of the last row takes its
        // character too, as the screen's does, and never scrolls.
        const std::vector<chtype> text(lines[i].begin(), lines[i].end());
        mvaddchnstr(static_cast<int>(i), 0, text.data(),
                    std::min(static_cast<int>(text.size()), COLS));
    }
    if (cursorVisibility != 0) {
        curs_set(0);
        cursorVisibility = 0;
    }
    leaveok(stdscr, TRUE);
    shownValid = false;
    refresh();
}

// The string that sets a foreground or background colour, expanded once for each colour.
void CursesBackend::State::appendColour(std::string& out, bool background, short number) const {
    const char* name = background ? "setab" : "setaf";
    if (number < 0 || number >= static_cast<short>(colourStrings[0].size())) {
        appendParameterised(out, name, number);
        return;
    }
    std::string& expanded = colourStrings[background ? 1 : 0][static_cast<std::size_t>(number)];
    if (expanded.empty()) {
        appendParameterised(expanded, name, number);
    }
    out += expanded;
}

void CursesBackend::State::appendLook(std::string& out, const Look& look) const {
    appendIfAny(out, strings.sgr0);
    if (look.bold) {
        appendIfAny(out, strings.bold);
    }
    if (look.blink) {
        appendIfAny(out, strings.blink);
    }
    if (look.underline) {
        appendIfAny(out, strings.smul);
    }
    if (look.reverse) {
        appendIfAny(out, strings.rev);
    }
    if (colour && !look.defaultColours()) {
        appendColour(out, false, look.fg);
        if (look.bg != TerminalBackground) {
            appendColour(out, true, look.bg);
        }
    }
}

// The model as plain terminal output for the normal screen: what the user sees while the
// interpreter runs and after the program has ended. Normal text keeps the terminal's own
// colours, as it has on the curses screen.
std::string CursesBackend::State::normalScreenBytes(const TextScreen& model) const {
    std::string out;
    appendCapability(out, "sgr0");
    appendCapability(out, "clear");
    // The whole model as far as the terminal holds it: a side area too (its blanks, like
    // the text screen's, are left out).
    const int rows = std::min(model.rows(), LINES);
    const int cols = std::min(model.columns(), COLS);
    const Look plain;
    std::mbstate_t state{};
    for (int row = 1; row <= rows; ++row) {
        int last = cols;
        // The terminal's last cell is never written: on some terminals it scrolls.
        if (row == LINES && cols == COLS) {
            --last;
        }
        while (last >= 1 && model.cell(row, last).ch == U' ' &&
               lookOf(model.cell(row, last)) == plain) {
            --last;
        }
        if (last < 1) {
            continue;
        }
        appendParameterised(out, "cup", row - 1, 0);
        Look current = plain;
        for (int col = 1; col <= last; ++col) {
            const Cell& cell = model.cell(row, col);
            const Look look = lookOf(cell);
            if (look != current) {
                appendLook(out, look);
                current = look;
            }
            appendCellCharacter(out, cell.ch, state);
        }
        if (current != plain) {
            appendCapability(out, "sgr0");
        }
    }
    appendParameterised(out, "cup", std::min(model.cursorRow(), LINES) - 1,
                        std::min(model.cursorColumn(), COLS) - 1);
    appendCapability(out, "cnorm");
    return out;
}

// Size.

void CursesBackend::State::updateSize() {
    tooSmall = screenSize.columns < NeededColumns || screenSize.rows < NeededRows;
    if (modesOn) {
        followMouseMode(!tooSmall);
    }
}

// Our own strings go out between curses' updates, when curses has sent all it had. Until the
// first frame they are kept, to go out in one write with it.
void CursesBackend::State::send(std::string_view bytes) {
    heldOut += bytes;
    if (!holdingOut && !heldOut.empty()) {
        writeAll(outFd, heldOut);
        heldOut.clear();
    }
}

void CursesBackend::State::releaseHeldOut() {
    holdingOut = false;
    send({});
}

void CursesBackend::State::followMouseMode(bool wanted) {
    if (mouseOn.empty() || wanted == mouseActive) {
        return;
    }
    send(wanted ? mouseOn : mouseOff); // between updates: curses has sent all it had
    mouseActive = wanted;
}

bool CursesBackend::State::announceSize() {
    winsize size{};
    if (::ioctl(outFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return false;
    }
    reportedSize = {size.ws_row, size.ws_col};
    const int rows = std::min(reportedSize.rows, MaxModelRows);
    const int columns = std::min(reportedSize.columns, MaxModelColumns);
    ::setenv("LINES", std::to_string(rows).c_str(), 1);
    ::setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    return true;
}

// Curses is told the terminal's size, as far as it is modelled: its own counts are short
// integers, and a terminal of any size must cost no more than the model's bounds.
void CursesBackend::State::takeNewSize() {
    if (announceSize()) {
        resizeterm(std::min(reportedSize.rows, MaxModelRows),
                   std::min(reportedSize.columns, MaxModelColumns));
    } else {
        reportedSize = {LINES, COLS};
    }
    screenSize = {LINES, COLS};
    updateSize();
}

void CursesBackend::State::applyResize() {
    takeNewSize();
    redrawAll();
}

} // namespace gridward
