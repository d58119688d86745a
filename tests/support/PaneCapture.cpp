/*
 * Reads terminal output with its escape sequences into rows of styled cells, and turns those into
 * a TextScreen in PC colours that can be compared with one drawn by the model. The PaneCapture
 * constructor walks the bytes once, with applySgr updating a running style that each character
 * copies. screenOfPane then maps each cell through pcCellOf, which marks looks that have no PC
 * equivalent with 5 on 5. The cursor and the size are not part of the capture, so the caller
 * supplies them.
 */
#include "support/PaneCapture.h"

#include "base/Utf8.h"
#include "console/ColourRole.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gridward {

namespace {

constexpr char Escape = '\x1b';
// Starting above the 256 palette entries keeps a direct colour from being taken for one of them.
constexpr int DirectColour = 256; // 256 + 0xRRGGBB

// The parameters of one SGR sequence; an empty one counts as 0.
std::vector<int> parameters(std::string_view text) {
    // "1;;31" gives 1, 0, 31. An empty text gives a single 0, so the short form ESC [ m resets the
    // style as it should.
    std::vector<int> out;
    std::size_t at = 0;
    while (true) {
        // Without another semicolon find gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(';', at), text.size());
        out.push_back(std::atoi(std::string(text.substr(at, end - at)).c_str()));
        if (end == text.size()) {
            return out;
        }
        at = end + 1;
    }
}

// Parameters act from left to right on the style in force, so "0;1" clears everything and then
// sets bold. Unknown ones are passed over.
void applySgr(PaneStyle& style, const std::vector<int>& params) {
    for (std::size_t k = 0; k < params.size(); ++k) {
        const int p = params[k];
        if (p == 0) {
            style = PaneStyle{};
        } else if (p == 1) {
            style.bold = true;
        } else if (p == 4) {
            style.underline = true;
        } else if (p == 5) {
            style.blink = true;
        } else if (p == 7) {
            style.reverse = true;
        } else if (p == 22) {
            style.bold = false;
        } else if (p == 24) {
            style.underline = false;
        } else if (p == 25) {
            style.blink = false;
        } else if (p == 27) {
            style.reverse = false;
        } else if (p >= 30 && p <= 37) {
            style.fg = p - 30;
        } else if (p == 39) {
            style.fg = DefaultColour;
        } else if (p >= 40 && p <= 47) {
            style.bg = p - 40;
        } else if (p == 49) {
            style.bg = DefaultColour;
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the eight normal ones: 91 becomes 9.
            style.fg = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            style.bg = p - 100 + 8;
        } else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            (p == 38 ? style.fg : style.bg) = params[k + 2];
            // Skips the 5 and the colour number, which would otherwise be read as attributes: in
            // "38;5;1" they would switch on blink and bold.
            k += 2;
        } else if ((p == 38 || p == 48) && k + 4 < params.size() && params[k + 1] == 2) {
            // A direct colour: above the palette, like no colour a PC has.
            (p == 38 ? style.fg : style.bg) =
                DirectColour + (params[k + 2] << 16) + (params[k + 3] << 8) + params[k + 4];
            // Skips the 2 and the three components. "38;2;0;0;1" gives 257, for which pcColour has
            // no PC colour.
            k += 4;
        }
    }
}

// The PC colour of an ANSI colour 0-15; nothing for another.
std::optional<int> pcColour(int ansi) {
    // ANSI and PC colours have the red and blue bits exchanged: red is 1 in ANSI and 4 on the PC.
    constexpr std::array<int, 8> PcOfAnsi{0, 4, 2, 6, 1, 5, 3, 7};
    // The cube's stand-ins for bright blue and dark grey on a 256-colour terminal.
    if (ansi == 63) {
        return 9;
    }
    if (ansi == 244) {
        return 8;
    }
    if (ansi < 0 || ansi > 15) {
        return std::nullopt;
    }
    // The low three bits go through the table and the brightness bit is kept, so ANSI 9 becomes
    // 12.
    return PcOfAnsi[std::size_t(ansi & 7)] + (ansi & 8);
}

// A pane cell in PC colours; 5 on 5 (magenta on magenta) for a look no screen uses.
Cell pcCellOf(const PaneCell& cell) {
    const PaneStyle& style = cell.style;
    // The terminal's own colours count as light grey on black, 7 on 0.
    const std::optional<int> fgColour = style.fg == DefaultColour ? 7 : pcColour(style.fg);
    const std::optional<int> bgColour = style.bg == DefaultColour ? 0 : pcColour(style.bg);
    if (!fgColour || !bgColour) {
        return Cell{cell.ch, 5, 5};
    }
    int fg = *fgColour;
    int bg = *bgColour;
    // Bold brightens a normal foreground, 4 to 12. This comes before the exchange for reverse
    // video, so bold with reverse gives a bright background and is turned away below.
    if (style.bold && fg < 8) {
        fg += 8;
    }
    if (style.reverse) {
        std::swap(fg, bg);
    }
    if (bg > 7) {
        return Cell{cell.ch, 5, 5};
    }
    // Black and light grey backgrounds are drawn only as themselves (the plan's): on the
    // terminal's own colours, normal text uses its background and the bar reverse video.
    if (style.bg != DefaultColour && !style.reverse && (bg == 0 || bg == 7)) {
        // The condition asks style.bg because bg is 0 both for the terminal's own background and
        // for an explicit black, and only the latter is marked.
        bg += ExactColour;
    }
    // Blink and underline travel in the foreground number: a blinking 7 becomes 23, an underlined
    // one 39.
    return Cell{cell.ch,
                static_cast<std::uint8_t>(fg + (style.blink ? 16 : 0) + (style.underline ? 32 : 0)),
                static_cast<std::uint8_t>(bg)};
}

} // namespace

// The style carries on across line ends until a sequence changes it.
PaneCapture::PaneCapture(std::string_view captured) {
    PaneStyle style;
    std::vector<PaneCell> row;
    std::size_t at = 0;
    while (at < captured.size()) {
        const char c = captured[at];
        if (c == '\n') {
            // Empty lines are stored too, so row numbers agree with the terminal. The clear gives
            // the moved-from row a known state before it is used again.
            rows_.push_back(std::move(row));
            row.clear();
            ++at;
        } else if (c == Escape && at + 1 < captured.size() && captured[at + 1] == '[') {
            // A control sequence: parameter and intermediate bytes, then its final byte.
            std::size_t end = at + 2;
            while (end < captured.size() && captured[end] >= 0x20 && captured[end] <= 0x3F) {
                ++end;
            }
            // A sequence cut off by the end of the capture is dropped, while the row read so far
            // is still stored below.
            if (end == captured.size()) {
                break;
            }
            const std::string_view params = captured.substr(at + 2, end - at - 2);
            // Only plain SGR sequences change the style. Cursor movements and private forms, such
            // as those with a question mark, are skipped whole.
            if (captured[end] == 'm' && params.find_first_not_of("0123456789;") == params.npos) {
                applySgr(style, parameters(params));
            }
            at = end + 1;
        } else if (c == Escape && at + 1 < captured.size() && captured[at + 1] == ']') {
            // An operating system command, such as a hyperlink: up to BEL or ESC backslash.
            const std::size_t end = captured.find_first_of("\a\x1b", at + 2);
            // BEL is one byte and ESC backslash two. Without an end mark the rest of the capture
            // is skipped.
            at = end == captured.npos ? captured.size() : end + (captured[end] == Escape ? 2 : 1);
        } else if (c == Escape) {
            ++at;
        } else {
            row.push_back({decodeUtf8(captured, at), style});
        }
    }
    // Keeps a last line that has no line end.
    if (!row.empty()) {
        rows_.push_back(std::move(row));
    }
}

PaneCell PaneCapture::cell(int row, int col) const {
    // The tests for values below 1 come first, since a negative number cast to size_t would be
    // huge. Places outside the capture give a default cell, so short rows need no padding.
    if (row < 1 || col < 1 || std::size_t(row) > rows_.size() ||
        std::size_t(col) > rows_[std::size_t(row - 1)].size()) {
        return {};
    }
    return rows_[std::size_t(row - 1)][std::size_t(col - 1)];
}

// Shows the colours as the terminal numbers them, before any mapping to PC colours; "d" stands for
// the default.
std::string describeStyle(const PaneStyle& style) {
    const auto colour = [](int c) {
        return c == DefaultColour ? std::string("d") : std::to_string(c);
    };
    return "fg=" + colour(style.fg) + " bg=" + colour(style.bg) + (style.bold ? " bold" : "") +
           (style.blink ? " blink" : "") + (style.underline ? " underline" : "") +
           (style.reverse ? " reverse" : "");
}

TextScreen screenOfPane(const PaneCapture& pane, int cursorRow, int cursorCol, bool cursorVisible,
                        TerminalSize size) {
    TextScreen screen;
    // Sized before the cells are written, as the loops below run over the screen's own rows and
    // columns.
    screen.resize(size.rows, size.columns);
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= screen.columns(); ++col) {
            const PaneCell cell = pane.cell(row, col);
            screen.putCell(row, col, pcCellOf(cell));
        }
    }
    // The capture doesn't tell the pen, so it is set to plain 7 on 0.
    screen.setColour(7, 0);
    screen.setCursor(cursorRow, cursorCol);
    screen.setCursorVisible(cursorVisible);
    return screen;
}

} // namespace gridward
