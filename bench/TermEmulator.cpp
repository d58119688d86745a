/*
 * Interprets a stream of terminal output bytes and keeps the screen it would draw, so the result
 * can be read back as cells or text. feed() drives a state machine one byte at a time: printable
 * bytes reach the grid through ground() and print(), while a CSI sequence gathers in csi_ until
 * its final byte makes csiDispatch() act on cursor, pen, scroll region or modes. The state lives
 * in members, so a sequence or a UTF-8 character may be split across calls to feed(). Cursor and
 * region rows are held from 0, but cell(), rowText() and rowContains() count from 1.
 */
#include "TermEmulator.h"

#include "base/Utf8.h"

#include <algorithm>

namespace gridward {

namespace {

constexpr unsigned char Esc = 0x1b;
constexpr unsigned char Bel = 0x07;

// The DEC special graphics set as curses uses it for line drawing.
char32_t lineDrawingChar(char32_t ch) {
    switch (ch) {
    case U'j':
        return U'┘';
    case U'k':
        return U'┐';
    case U'l':
        return U'┌';
    case U'm':
        return U'└';
    case U'n':
        return U'┼';
    case U'q':
        return U'─';
    case U't':
        return U'├';
    case U'u':
        return U'┤';
    case U'v':
        return U'┴';
    case U'w':
        return U'┬';
    case U'x':
        return U'│';
    case U'a':
        return U'▒';
    case U'~':
        return U'·';
    case U'0':
        return U'█';
    default:
        return ch;
    }
}

} // namespace

TermEmulator::TermEmulator() : screen_(TermRows) {
    for (Row& row : screen_) {
        row.fill(TermCell{});
    }
}

std::string TermEmulator::takeReplies() {
    std::string out;
    // The swap leaves replies_ empty, so each reply is handed out once.
    out.swap(replies_);
    return out;
}

const TermCell& TermEmulator::cell(int row, int col) const {
    // Both arguments start at 1 and are not range checked; cell(1, 1) reads screen_[0][0], and a 0
    // would index far out of bounds.
    return screen_[std::size_t(row - 1)][std::size_t(col - 1)];
}

std::string TermEmulator::rowText(int row) const {
    std::string out;
    // Each cell gives one character, so trailing blanks are kept, and byte offsets in the result
    // differ from columns once a character needs several bytes.
    for (const TermCell& c : screen_[std::size_t(row - 1)]) {
        appendUtf8(out, c.ch);
    }
    return out;
}

bool TermEmulator::rowContains(int row, std::string_view text) const {
    // The match is on UTF-8 bytes within a single row, so text that wrapped onto the next row is
    // not found.
    return rowText(row).find(text) != std::string::npos;
}

TermCell TermEmulator::blank() const {
    // Erased cells take the current background, as xterm does (back colour erase).
    TermCell c{};
    // -1 is the default colour. It is used instead of pen_.bg while reverse is on.
    c.bg = pen_.reverse ? -1 : pen_.bg;
    return c;
}

int TermEmulator::param(std::size_t i, int fallback) const {
    // Omitted parameters are stored as -1, so missing, omitted and zero values all take the
    // fallback: CSI A, CSI 0 A and CSI 1 A each move up one row.
    if (i >= params_.size() || params_[i] <= 0) {
        return fallback;
    }
    return params_[i];
}

void TermEmulator::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        switch (state_) {
        case State::Ground:
            ground(b);
            break;
        case State::Escape:
            escape(b);
            break;
        case State::EscapeCharset:
            // The byte naming the set is consumed for every target, but only G0 has an effect: ESC
            // ( 0 turns line drawing on, and any other set, such as ESC ( B, turns it off.
            if (charsetTargetG0_) {
                lineDrawing_ = b == '0';
            }
            state_ = State::Ground;
            break;
        case State::Csi:
            // Bytes 0x40 to 0x7e end a CSI sequence; the others, apart from ESC, are collected for
            // csiDispatch() to parse.
            if (b >= 0x40 && b <= 0x7e) {
                csiDispatch(b);
                state_ = State::Ground;
            } else if (b == Esc) {
                // ESC abandons the unfinished sequence. What was collected does no harm, since the
                // next ESC [ clears csi_.
                state_ = State::Escape;
            } else {
                csi_ += static_cast<char>(b);
            }
            break;
        case State::Osc:
            // The string's content is dropped; only its end matters, which is BEL or ESC followed
            // by a backslash.
            if (b == Bel) {
                state_ = State::Ground;
            } else if (b == Esc) {
                state_ = State::OscEscape;
            }
            break;
        case State::OscEscape:
            state_ = b == '\\' ? State::Ground : State::Osc;
            break;
        }
    }
}

void TermEmulator::ground(unsigned char b) {
    if (utf8Left_ > 0) {
        if ((b & 0xc0) == 0x80) {
            // Each continuation byte adds six bits. For E2 94 80 the lead byte leaves 0x2, then
            // 0x94, then 0x2500, which is printed as one character.
            pendingUtf8_ = (pendingUtf8_ << 6) | (b & 0x3f);
            if (--utf8Left_ == 0) {
                print(pendingUtf8_);
            }
            return;
        }
        // The character was cut short. After the replacement is printed, b itself is still handled
        // below, so an ESC or a letter that interrupts a character is not lost.
        utf8Left_ = 0;
        print(ReplacementChar);
    }
    if (b < 0x20 || b == 0x7f) {
        control(b);
    } else if (b < 0x80) {
        // Only ASCII bytes are translated; characters decoded from UTF-8 print as they are.
        print(lineDrawing_ ? lineDrawingChar(b) : char32_t(b));
    } else if ((b & 0xe0) == 0xc0) {
        pendingUtf8_ = b & 0x1f;
        utf8Left_ = 1;
    } else if ((b & 0xf0) == 0xe0) {
        pendingUtf8_ = b & 0x0f;
        utf8Left_ = 2;
    } else if ((b & 0xf8) == 0xf0) {
        pendingUtf8_ = b & 0x07;
        utf8Left_ = 3;
    } else {
        print(ReplacementChar);
    }
}

void TermEmulator::print(char32_t ch) {
    // Wrapping is delayed: a character in the last column leaves the cursor there, and only the
    // next one moves to a new line. A full row followed by CR LF therefore advances one line, not
    // two, and the bottom right cell can be written without scrolling.
    if (wrapPending_) {
        wrapPending_ = false;
        col_ = 0;
        lineFeed();
    }
    TermCell c = pen_;
    c.ch = ch;
    screen_[std::size_t(row_)][std::size_t(col_)] = c;
    lastPrinted_ = ch;
    if (col_ == TermColumns - 1) {
        wrapPending_ = true;
    } else {
        ++col_;
    }
}

void TermEmulator::control(unsigned char b) {
    switch (b) {
    case Esc:
        state_ = State::Escape;
        break;
    case Bel:
        ++bells_;
        break;
    case '\b':
        wrapPending_ = false;
        col_ = std::max(col_ - 1, 0);
        break;
    case '\t':
        // Tab stops lie every eight columns: from column 3 the cursor goes to (3 / 8 + 1) * 8 = 8,
        // and from 8 to 16. The last column is the limit.
        col_ = std::min((col_ / 8 + 1) * 8, TermColumns - 1);
        break;
    case '\n':
    case '\v':
    case '\f':
        lineFeed();
        break;
    case '\r':
        wrapPending_ = false;
        col_ = 0;
        break;
    case 0x0e: // SO and SI switch between G1 and G0; curses here uses G0 only
    case 0x0f:
    default:
        break;
    }
}

void TermEmulator::lineFeed() {
    wrapPending_ = false;
    // Only the bottom row of the region scrolls. A cursor below the region moves down to the last
    // screen row and then stays there. The column is kept.
    if (row_ == scrollBottom_) {
        scrollUp(scrollTop_, scrollBottom_, 1);
    } else if (row_ < TermRows - 1) {
        ++row_;
    }
}

void TermEmulator::scrollUp(int top, int bottom, int n) {
    n = std::min(n, bottom - top + 1);
    // Rows top to bottom are inclusive. Going downwards reads each source row before it is
    // overwritten: with top 2, bottom 5 and n 1, rows 3 to 5 move to 2 to 4 and row 5 is blanked.
    for (int r = top; r <= bottom; ++r) {
        if (r + n <= bottom) {
            screen_[std::size_t(r)] = screen_[std::size_t(r + n)];
        } else {
            screen_[std::size_t(r)].fill(blank());
        }
    }
}

void TermEmulator::scrollDown(int top, int bottom, int n) {
    n = std::min(n, bottom - top + 1);
    // Runs from the bottom up, the reverse of scrollUp(), so that no source row is overwritten
    // before it is copied.
    for (int r = bottom; r >= top; --r) {
        if (r - n >= top) {
            screen_[std::size_t(r)] = screen_[std::size_t(r - n)];
        } else {
            screen_[std::size_t(r)].fill(blank());
        }
    }
}

void TermEmulator::eraseCells(int row, int from, int to) {
    Row& cells = screen_[std::size_t(row)];
    // Both ends are inclusive and clipped to the row, so callers may pass a range that runs past
    // the edge.
    for (int c = std::max(from, 0); c <= std::min(to, TermColumns - 1); ++c) {
        cells[std::size_t(c)] = blank();
    }
}

void TermEmulator::clampCursor() {
    row_ = std::clamp(row_, 0, TermRows - 1);
    col_ = std::clamp(col_, 0, TermColumns - 1);
    // An explicit cursor move cancels a delayed wrap; otherwise the next character would jump to a
    // new line.
    wrapPending_ = false;
}

void TermEmulator::escape(unsigned char b) {
    // Ground is the default outcome; the cases that need more bytes set another state below.
    state_ = State::Ground;
    switch (b) {
    case '[':
        csi_.clear();
        state_ = State::Csi;
        break;
    case ']':
        state_ = State::Osc;
        break;
    case '(':
    case ')':
    case '*':
    case '+':
        charsetTargetG0_ = b == '(';
        state_ = State::EscapeCharset;
        break;
    case '7':
        // Only the position is saved, not the pen. CSI s and CSI u use the same slots.
        savedRow_ = row_;
        savedCol_ = col_;
        break;
    case '8':
        row_ = savedRow_;
        col_ = savedCol_;
        clampCursor();
        break;
    case 'D':
        lineFeed();
        break;
    case 'E':
        col_ = 0;
        lineFeed();
        break;
    case 'M':
        wrapPending_ = false;
        // Mirrors lineFeed(): the top row of the region scrolls down, and elsewhere the cursor
        // moves up until row 0.
        if (row_ == scrollTop_) {
            scrollDown(scrollTop_, scrollBottom_, 1);
        } else if (row_ > 0) {
            --row_;
        }
        break;
    // A full reset replaces the whole object, which also discards replies not yet taken.
    case 'c':
        *this = TermEmulator{};
        break;
    default: // keypad modes (= and >) and the rest change nothing that is measured
        break;
    }
}

void TermEmulator::csiDispatch(unsigned char final) {
    params_.clear();
    privateMarker_ = !csi_.empty() && csi_[0] == '?';
    otherMarker_ = !csi_.empty() && (csi_[0] == '>' || csi_[0] == '=');
    bool intermediate = false;
    // -1 marks an omitted value. "5;" gives {5, -1}, "?25" gives {25}, and an empty string gives
    // {-1}, so params_ has at least one entry.
    int value = -1;
    for (const char ch : csi_) {
        if (ch >= '0' && ch <= '9') {
            value = std::max(value, 0) * 10 + (ch - '0');
        } else if (ch == ';' || ch == ':') {
            params_.push_back(value);
            value = -1;
        } else if (ch >= 0x20 && ch <= 0x2f) {
            intermediate = true;
        }
    }
    params_.push_back(value);
    // Without this return, CSI > c would run as plain CSI c and queue a reply.
    if (otherMarker_ || intermediate) {
        return; // secondary attributes, cursor style and the like
    }
    const int n = param(0, 1);
    switch (final) {
    case 'A':
        row_ -= n;
        clampCursor();
        break;
    case 'B':
    case 'e':
        row_ += n;
        clampCursor();
        break;
    case 'C':
    case 'a':
        col_ += n;
        clampCursor();
        break;
    case 'D':
        col_ -= n;
        clampCursor();
        break;
    case 'E':
        row_ += n;
        col_ = 0;
        clampCursor();
        break;
    case 'F':
        row_ -= n;
        col_ = 0;
        clampCursor();
        break;
    case 'G':
    case '`':
        col_ = n - 1;
        clampCursor();
        break;
    case 'd':
        row_ = n - 1;
        clampCursor();
        break;
    case 'H':
    case 'f':
        row_ = param(0, 1) - 1;
        col_ = param(1, 1) - 1;
        clampCursor();
        break;
    case 'J': {
        // Mode 0 erases from the cursor to the end, 1 from the start to the cursor, both including
        // the cursor's cell; higher modes clear the whole screen. The cursor does not move.
        const int mode = std::max(param(0, 0), 0);
        if (mode == 0) {
            eraseCells(row_, col_, TermColumns - 1);
            for (int r = row_ + 1; r < TermRows; ++r) {
                eraseCells(r, 0, TermColumns - 1);
            }
        } else if (mode == 1) {
            for (int r = 0; r < row_; ++r) {
                eraseCells(r, 0, TermColumns - 1);
            }
            eraseCells(row_, 0, col_);
        } else {
            for (int r = 0; r < TermRows; ++r) {
                eraseCells(r, 0, TermColumns - 1);
            }
        }
        break;
    }
    case 'K': {
        const int mode = std::max(param(0, 0), 0);
        if (mode == 0) {
            eraseCells(row_, col_, TermColumns - 1);
        } else if (mode == 1) {
            eraseCells(row_, 0, col_);
        } else {
            eraseCells(row_, 0, TermColumns - 1);
        }
        break;
    }
    case 'X':
        eraseCells(row_, col_, col_ + n - 1);
        break;
    case 'L':
        // Inserting lines is a scroll of the part of the region from the cursor row down, so rows
        // above stay put. Outside the region it is ignored.
        if (row_ >= scrollTop_ && row_ <= scrollBottom_) {
            scrollDown(row_, scrollBottom_, n);
            col_ = 0;
        }
        break;
    case 'M':
        if (row_ >= scrollTop_ && row_ <= scrollBottom_) {
            scrollUp(row_, scrollBottom_, n);
            col_ = 0;
        }
        break;
    case '@': {
        Row& cells = screen_[std::size_t(row_)];
        // Right to left, so cells are read before they are overwritten. With col_ 2 and n 3, old
        // cell 2 lands in 5, and cells 2 to 4 become blank.
        for (int c = TermColumns - 1; c >= col_; --c) {
            cells[std::size_t(c)] = c - n >= col_ ? cells[std::size_t(c - n)] : blank();
        }
        break;
    }
    case 'P': {
        Row& cells = screen_[std::size_t(row_)];
        // Deleting pulls cells leftwards, so this loop runs left to right and blanks the end of
        // the row.
        for (int c = col_; c < TermColumns; ++c) {
            cells[std::size_t(c)] = c + n < TermColumns ? cells[std::size_t(c + n)] : blank();
        }
        break;
    }
    case 'S':
        scrollUp(scrollTop_, scrollBottom_, n);
        break;
    case 'T':
        scrollDown(scrollTop_, scrollBottom_, n);
        break;
    case 'b':
        for (int i = 0; i < n; ++i) {
            // Repeats go through print() and so wrap and scroll like normal text. lastPrinted_
            // already holds the translated line drawing character.
            print(lastPrinted_);
        }
        break;
    case 'r':
        scrollTop_ = std::clamp(param(0, 1) - 1, 0, TermRows - 1);
        // The bottom is kept at or below the top, so the region has at least one row. On a screen
        // tall enough, "5;20" gives rows 4 to 19.
        scrollBottom_ = std::clamp(param(1, TermRows) - 1, scrollTop_, TermRows - 1);
        row_ = 0;
        col_ = 0;
        wrapPending_ = false;
        break;
    case 's':
        savedRow_ = row_;
        savedCol_ = col_;
        break;
    case 'u':
        row_ = savedRow_;
        col_ = savedCol_;
        clampCursor();
        break;
    case 'm':
        selectGraphics();
        break;
    case 'h':
    case 'l':
        setModes(final == 'h');
        break;
    case 'n':
        if (param(0, 0) == 6) {
            // The position is reported from 1, matching what CSI H accepts.
            replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(col_ + 1) + "R";
        } else if (param(0, 0) == 5) {
            replies_ += "\x1b[0n";
        }
        break;
    case 'c':
        replies_ += "\x1b[?1;2c";
        break;
    default: // window operations and the rest
        break;
    }
}

void TermEmulator::setModes(bool on) {
    if (!privateMarker_) {
        return;
    }
    for (const int mode : params_) {
        switch (mode) {
        case 1:
            applicationCursor_ = on;
            break;
        case 25:
            cursorVisible_ = on;
            break;
        case 47:
        case 1047:
        case 1049:
            // Only a real change acts: a second "on" would otherwise overwrite savedMain_ with the
            // alternate screen's content.
            if (on != alternate_) {
                if (on) {
                    savedMain_ = screen_;
                    for (Row& row : screen_) {
                        row.fill(TermCell{});
                    }
                } else {
                    screen_ = savedMain_;
                }
                alternate_ = on;
            }
            break;
        default:
            break;
        }
    }
}

void TermEmulator::selectGraphics() {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        // An omitted value counts as 0, so a bare CSI m resets the pen. Codes apply in order:
        // "0;1;31" resets, then sets bold and foreground 1.
        const int p = std::max(params_[i], 0);
        if (p == 0) {
            pen_ = TermCell{};
        } else if (p == 1) {
            pen_.bold = true;
        } else if (p == 5) {
            pen_.blink = true;
        } else if (p == 7) {
            pen_.reverse = true;
        } else if (p == 22) {
            pen_.bold = false;
        } else if (p == 25) {
            pen_.blink = false;
        } else if (p == 27) {
            pen_.reverse = false;
        } else if (p >= 30 && p <= 37) {
            pen_.fg = p - 30;
        } else if (p == 39) {
            pen_.fg = -1;
        } else if (p >= 40 && p <= 47) {
            pen_.bg = p - 40;
        } else if (p == 49) {
            pen_.bg = -1;
        } else if (p >= 90 && p <= 97) {
            // Bright colours follow the basic eight: 91 becomes 9.
            pen_.fg = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            pen_.bg = p - 100 + 8;
        } else if ((p == 38 || p == 48) && i + 2 < params_.size() && params_[i + 1] == 5) {
            (p == 38 ? pen_.fg : pen_.bg) = std::max(params_[i + 2], 0);
            // Skips the two values just used: in "38;5;196" the 5 must not be read again as blink.
            i += 2;
        }
    }
}

} // namespace gridward
