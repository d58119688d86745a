#include "tools/PlanText.h"

#include "base/Utf8.h"
#include "console/ColourRole.h"

#include <algorithm>
#include <array>

namespace gridward {

namespace {

constexpr int TerminalMargin = 4; // the frame and a little room at the right

// ANSI colour numbers of the PC colours 0-7 (black, blue, green, cyan, red, magenta, brown,
// light grey); 8-15 are the same colours bright.
constexpr std::array<int, 8> AnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7};

constexpr Cell Normal{U' ', 7, 0};

std::string escapeFor(const Cell& cell) {
    if (cell.fg == Normal.fg && cell.bg == Normal.bg) {
        return "\x1b[0m";
    }
    const int fg = cell.fg & 15;
    std::string out = "\x1b[0;";
    if ((cell.fg & Blinking) != 0) {
        out += "5;";
    }
    if ((cell.fg & Underlined) != 0) {
        out += "4;";
    }
    if (fg == Normal.fg + 8 && cell.bg == Normal.bg) {
        // Bright white on black is bright normal text, in the terminal's own colours: white
        // would vanish into a light theme's background.
        out += "1m";
        return out;
    }
    out += std::to_string((fg >= 8 ? 90 : 30) + AnsiOfPc[std::size_t(fg & 7)]);
    // On black the terminal's own background stays, as it does for the frame.
    if (cell.bg != Normal.bg) {
        out += ';';
        out += std::to_string(40 + AnsiOfPc[std::size_t(cell.bg & 7)]);
    }
    out += 'm';
    return out;
}

} // namespace

int showWidth(int asked, bool toTerminal, int terminalColumns, int terminalRows) {
    if (asked > 0) {
        return asked;
    }
    if (!toTerminal || terminalColumns <= 0) {
        return PipeShowWidth;
    }
    int widest = std::min(terminalColumns - TerminalMargin, TerminalShowMaxWidth);
    if (terminalRows > 0) {
        // The field is half as many rows as columns, with the frame's two lines around it.
        widest = std::min(widest, 2 * (terminalRows - 3));
    }
    return std::clamp(widest, ShowMinWidth, TerminalShowMaxWidth);
}

std::string planText(const PlanPicture& plan, bool colour) {
    std::string out;
    out.reserve(std::size_t(plan.rows()) * std::size_t(plan.columns() + 1));
    for (int row = 1; row <= plan.rows(); ++row) {
        Cell pen = Normal;
        for (int col = 1; col <= plan.columns(); ++col) {
            const Cell& cell = plan.at(row, col);
            if (colour && (cell.fg != pen.fg || cell.bg != pen.bg)) {
                out += escapeFor(cell);
                pen = cell;
            }
            appendUtf8(out, cell.ch);
        }
        if (colour && (pen.fg != Normal.fg || pen.bg != Normal.bg)) {
            out += escapeFor(Normal);
        }
        out += '\n';
    }
    return out;
}

} // namespace gridward
