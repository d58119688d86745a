#include "VtermTerminal.h"

#include "base/Utf8.h"

#include <cstdint>
#include <map>
#include <optional>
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

// Only the damage is followed; a moved area comes as damage too.
const VTermScreenCallbacks& VtermTerminal::screenCallbacks() {
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks all{};
        all.damage = &VtermTerminal::copyDamage;
        return all;
    }();
    return callbacks;
}

VtermTerminal::VtermTerminal(TerminalSize size)
    : vterm_(vterm_new(size.rows, size.columns), &vterm_free), size_(size),
      cells_(std::size_t(size.rows) * std::size_t(size.columns)) {
    vterm_set_utf8(vterm_.get(), 1);
    vterm_output_set_callback(vterm_.get(), &VtermTerminal::collectOutput, this);
    screen_ = vterm_obtain_screen(vterm_.get());
    vterm_screen_set_callbacks(screen_, &screenCallbacks(), this);
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

int VtermTerminal::copyDamage(VTermRect rect, void* self) {
    VtermTerminal& terminal = *static_cast<VtermTerminal*>(self);
    for (int r = rect.start_row; r < rect.end_row; ++r) {
        for (int c = rect.start_col; c < rect.end_col; ++c) {
            VTermScreenCell shown{};
            vterm_screen_get_cell(terminal.screen_, VTermPos{r, c}, &shown);
            terminal.cells_[std::size_t(r) * std::size_t(terminal.size_.columns) + std::size_t(c)] =
                TermCell{shown.chars[0] == 0 ? U' ' : char32_t(shown.chars[0]),
                         colourOf(shown.fg),
                         colourOf(shown.bg),
                         shown.attrs.bold != 0,
                         shown.attrs.blink != 0,
                         shown.attrs.underline != 0,
                         shown.attrs.reverse != 0};
        }
    }
    return 1;
}

void VtermTerminal::collectOutput(const char* bytes, std::size_t length, void* self) {
    static_cast<VtermTerminal*>(self)->output_.append(bytes, length);
}

void VtermTerminal::feed(std::string_view bytes) {
    vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
}

void VtermTerminal::pressKey(VTermKey key, VTermModifier modifiers) {
    vterm_keyboard_key(vterm_.get(), key, modifiers);
}

void VtermTerminal::typeChar(char32_t ch) {
    vterm_keyboard_unichar(vterm_.get(), ch, VTERM_MOD_NONE);
}

std::string VtermTerminal::takeOutput() {
    return std::exchange(output_, {});
}

std::string VtermTerminal::rowText(int row) const {
    std::string text;
    for (int c = 1; c <= size_.columns; ++c) {
        appendUtf8(text, cell(row, c).ch);
    }
    return text;
}

namespace {

// Stand-ins for the terminal's default foreground and background, above every palette and
// direct colour, so that reverse video of the defaults differs from them.
constexpr std::int64_t DefaultFg = std::int64_t{1} << 25;
constexpr std::int64_t DefaultBg = DefaultFg + 1;

// What a terminal cell looks like: colours after reverse video, bold, blink and underline.
std::int64_t lookOf(const TermCell& cell, bool backgroundOnly) {
    const std::int64_t cellFg = cell.fg < 0 ? DefaultFg : cell.fg;
    const std::int64_t cellBg = cell.bg < 0 ? DefaultBg : cell.bg;
    const std::int64_t fg = cell.reverse ? cellBg : cellFg;
    const std::int64_t bg = cell.reverse ? cellFg : cellBg;
    if (backgroundOnly) {
        return bg;
    }
    return ((fg + 1) << 26 | (bg + 1)) << 3 | (cell.underline ? 4 : 0) | (cell.bold ? 2 : 0) |
           (cell.blink ? 1 : 0);
}

// Pairs model values 0-1023 with terminal values; false when one of either side meets two.
class OneToOne {
  public:
    bool pair(int model, std::int64_t terminal) {
        std::optional<std::int64_t>& paired = toTerminal_[std::size_t(model) & 1023];
        if (paired) {
            return *paired == terminal;
        }
        paired = terminal;
        return toModel_.try_emplace(terminal, model).first->second == model;
    }

  private:
    std::array<std::optional<std::int64_t>, 1024> toTerminal_{};
    std::map<std::int64_t, int> toModel_; // only looked at when a model value is new
};

// The first cell whose look breaks the pairing, as row * 1000 + column; 0 when none does.
int firstColourDifference(const VtermTerminal& terminal, const TextScreen& screen) {
    OneToOne looks;       // characters: foreground and background
    OneToOne backgrounds; // every cell, blanks included
    for (int r = 1; r <= terminal.rows(); ++r) {
        for (int c = 1; c <= terminal.columns(); ++c) {
            const Cell& cell = screen.cell(r, c);
            const TermCell& shown = terminal.cell(r, c);
            // The normal colours swapped (the cursor bar) are the terminal's own reversed,
            // which need not be any colour that the program sets: a background of their own
            // (backgrounds are 0-15, the exact colours included).
            const bool swapped = cell.fg == 0 && cell.bg == 7;
            if (!backgrounds.pair(swapped ? 16 : cell.bg, lookOf(shown, true))) {
                return r * 1000 + c;
            }
            if (cell.ch != U' ' && !looks.pair(cell.fg * 16 + cell.bg, lookOf(shown, false))) {
                return r * 1000 + c;
            }
        }
    }
    return 0;
}

} // namespace

bool terminalShows(const VtermTerminal& terminal, const TextScreen& screen) {
    for (int r = 1; r <= terminal.rows(); ++r) {
        for (int c = 1; c <= terminal.columns(); ++c) {
            if (terminal.cell(r, c).ch != screen.cell(r, c).ch) {
                return false;
            }
        }
    }
    return firstColourDifference(terminal, screen) == 0;
}

std::string firstDifference(const VtermTerminal& terminal, const TextScreen& screen) {
    for (int r = 1; r <= terminal.rows(); ++r) {
        if (terminal.rowText(r) != screen.rowText(r)) {
            return "row " + std::to_string(r) + ": terminal \"" + terminal.rowText(r) +
                   "\", model \"" + screen.rowText(r) + "\"";
        }
    }
    const int at = firstColourDifference(terminal, screen);
    if (at != 0) {
        const int row = at / 1000;
        const int col = at % 1000;
        const Cell& cell = screen.cell(row, col);
        const TermCell& shown = terminal.cell(row, col);
        return "the colours of row " + std::to_string(row) + ", column " + std::to_string(col) +
               " (model " + std::to_string(cell.fg) + " on " + std::to_string(cell.bg) +
               ", terminal " + std::to_string(shown.fg) + " on " + std::to_string(shown.bg) +
               (shown.reverse ? " reversed" : "") + (shown.blink ? " blinking" : "") + ")";
    }
    return {};
}

} // namespace gridward
