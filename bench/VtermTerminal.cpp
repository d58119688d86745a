#include "VtermTerminal.h"

#include "PseudoTerminal.h"
#include "base/Utf8.h"

#include <map>
#include <utility>

namespace gridward {

namespace {

int colourOf(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return -1;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return colour.indexed.idx;
    }
    return 256 + (colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

} // namespace

VtermTerminal::VtermTerminal() : vterm_(vterm_new(TermRows, TermColumns), &vterm_free) {
    vterm_set_utf8(vterm_.get(), 1);
    vterm_output_set_callback(vterm_.get(), &VtermTerminal::collectOutput, this);
    screen_ = vterm_obtain_screen(vterm_.get());
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

void VtermTerminal::collectOutput(const char* bytes, std::size_t length, void* self) {
    static_cast<VtermTerminal*>(self)->output_.append(bytes, length);
}

void VtermTerminal::feed(std::string_view bytes) {
    vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
}

void VtermTerminal::pressKey(VTermKey key) {
    vterm_keyboard_key(vterm_.get(), key, VTERM_MOD_NONE);
}

void VtermTerminal::typeChar(char32_t ch) {
    vterm_keyboard_unichar(vterm_.get(), ch, VTERM_MOD_NONE);
}

std::string VtermTerminal::takeOutput() {
    return std::exchange(output_, {});
}

TermCell VtermTerminal::cell(int row, int col) const {
    VTermScreenCell shown{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &shown);
    return TermCell{shown.chars[0] == 0 ? U' ' : char32_t(shown.chars[0]),
                    colourOf(shown.fg),
                    colourOf(shown.bg),
                    shown.attrs.bold != 0,
                    shown.attrs.blink != 0,
                    shown.attrs.reverse != 0};
}

std::string VtermTerminal::rowText(int row) const {
    std::string text;
    for (int c = 1; c <= TermColumns; ++c) {
        appendUtf8(text, cell(row, c).ch);
    }
    return text;
}

namespace {

// What a terminal cell looks like: colours after reverse video, bold and blink.
long lookOf(const TermCell& cell, bool backgroundOnly) {
    const long fg = cell.reverse ? cell.bg : cell.fg;
    const long bg = cell.reverse ? cell.fg : cell.bg;
    if (backgroundOnly) {
        return bg;
    }
    return ((fg + 1) << 26 | (bg + 1)) << 2 | (cell.bold ? 2 : 0) | (cell.blink ? 1 : 0);
}

// Pairs model values with terminal values; false when one of either side meets two.
class OneToOne {
  public:
    bool pair(int model, long terminal) {
        const auto [m, newModel] = toTerminal_.try_emplace(model, terminal);
        const auto [t, newTerminal] = toModel_.try_emplace(terminal, model);
        return m->second == terminal && t->second == model;
    }

  private:
    std::map<int, long> toTerminal_;
    std::map<long, int> toModel_;
};

// The first cell whose look breaks the pairing, as row * 100 + column; 0 when none does.
int firstColourDifference(const VtermTerminal& terminal, const TextScreen& screen) {
    OneToOne looks;       // characters: foreground and background
    OneToOne backgrounds; // every cell, blanks included
    for (int r = 1; r <= ScreenRows; ++r) {
        for (int c = 1; c <= ScreenColumns; ++c) {
            const Cell& cell = screen.cell(r, c);
            const TermCell shown = terminal.cell(r, c);
            if (!backgrounds.pair(cell.bg, lookOf(shown, true))) {
                return r * 100 + c;
            }
            if (cell.ch != U' ' && !looks.pair(cell.fg * 8 + cell.bg, lookOf(shown, false))) {
                return r * 100 + c;
            }
        }
    }
    return 0;
}

} // namespace

bool terminalShows(const VtermTerminal& terminal, const TextScreen& screen) {
    for (int r = 1; r <= ScreenRows; ++r) {
        for (int c = 1; c <= ScreenColumns; ++c) {
            if (terminal.cell(r, c).ch != screen.cell(r, c).ch) {
                return false;
            }
        }
    }
    return firstColourDifference(terminal, screen) == 0;
}

std::string firstDifference(const VtermTerminal& terminal, const TextScreen& screen) {
    for (int r = 1; r <= ScreenRows; ++r) {
        if (terminal.rowText(r) != screen.rowText(r)) {
            return "row " + std::to_string(r) + ": terminal \"" + terminal.rowText(r) +
                   "\", model \"" + screen.rowText(r) + "\"";
        }
    }
    const int at = firstColourDifference(terminal, screen);
    if (at != 0) {
        return "the colours of row " + std::to_string(at / 100) + ", column " +
               std::to_string(at % 100);
    }
    return {};
}

} // namespace gridward
