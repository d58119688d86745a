#pragma once

// A terminal pane as `tmux capture-pane -p -e` prints it, read into cells, so the terminal
// tests check a real terminal's screen with the same golden screens as the headless tests.

#include "console/ConsoleBackend.h"
#include "console/TextScreen.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

inline constexpr int DefaultColour = -1; // the terminal's own foreground or background

// The look of one cell: ANSI colour numbers (0-7, 8-15 bright, up to 255), 256 + 0xRRGGBB
// for a direct colour, or DefaultColour.
struct PaneStyle {
    int fg = DefaultColour;
    int bg = DefaultColour;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;

    bool operator==(const PaneStyle&) const = default;
};

struct PaneCell {
    char32_t ch = U' ';
    PaneStyle style;
};

// The captured lines, their SGR sequences applied; the attributes carry on from one line to
// the next, as the capture leaves them. Rows and columns count from 1; a cell past the end of
// its line is a blank in the terminal's own colours.
class PaneCapture {
  public:
    explicit PaneCapture(std::string_view captured);

    PaneCell cell(int row, int col) const;

  private:
    std::vector<std::vector<PaneCell>> rows_;
};

// "fg=F bg=B", then " bold", " blink", " underline" and " reverse" when set; F and B are ANSI
// numbers, or "d" for the terminal's own colour.
std::string describeStyle(const PaneStyle& style);

// The pane as the editor's screen model of a terminal of that size (at least its first 25
// rows of 80 columns), with the cursor given: the ANSI colours as PC colours again, the terminal's
// own colours as 7 on 0, bold on a colour 0-7 as its bright form, blink as foreground + 16,
// underline + 32, reverse video as the colours swapped. A colour with no PC form (above 15, or a
// bright background) shows as 5 on 5.
TextScreen screenOfPane(const PaneCapture& pane, int cursorRow, int cursorCol, bool cursorVisible,
                        TerminalSize size = {});

} // namespace gridward
