/*
 * Drives the screen writer with changes decoded from a string of bytes and checks the outcome on a
 * libvterm terminal. The first bytes choose the description, the flags and the size; the rest
 * become steps that alter the model, the terminal or the held state. After each step the writer's
 * bytes are fed to the terminal, which is then compared with the model cell by cell. All three
 * live across steps, so a new terminal needs its start bytes and an invalid held state before the
 * next update.
 */
#include "WriterCheck.h"

#include <algorithm>
#include <array>

namespace gridward {

namespace {

// The look a cell of the terminal is expected to have, as libvterm reports it: the
// attributes that the description has.
TermCell expectedCell(const TerminalCapabilities& caps, const Look& look,
                      const ColourSettings& colours, char32_t ch) {
    TermCell cell;
    // A character that oneColumnWide turns down is expected as a question mark, so that one model
    // cell still matches one terminal column.
    cell.ch = oneColumnWide(static_cast<wchar_t>(ch)) ? ch : U'?';
    if (colours.colour && !look.defaultColours()) {
        cell.fg = look.fg;
        cell.bg = look.bg;
    }
    // An attribute missing from the description is not expected, or a bold cell would fail
    // wherever Bold is lacking.
    cell.bold = look.bold && caps.has(Capability::Bold);
    cell.blink = look.blink && caps.has(Capability::Blink);
    cell.underline = look.underline && caps.has(Capability::Smul);
    cell.reverse = look.reverse && caps.has(Capability::Rev);
    return cell;
}

std::string describe(const TermCell& cell) {
    return std::to_string(cell.fg) + " on " + std::to_string(cell.bg) +
           (cell.reverse ? " reversed" : "") + (cell.bold ? " bold" : "") +
           (cell.blink ? " blinking" : "") + (cell.underline ? " underlined" : "");
}

// Takes the input apart; past its end every byte reads as 0.
class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> input) : input_(input) {}
    bool done() const { return pos_ >= input_.size(); }
    // A step cut short still completes: a run whose opcode is the last byte puts one blank at row
    // 1, column 1.
    unsigned byte() { return pos_ < input_.size() ? input_[pos_++] : 0; }

  private:
    std::span<const std::uint8_t> input_;
    std::size_t pos_ = 0;
};

constexpr std::array<char32_t, 8> Characters{U' ', U'A',      U'z',      U'#',
                                             U'|', U'\u00e9', U'\u4e00', U'\u2500'};
constexpr std::array<TerminalSize, 6> Sizes{
    {{24, 80}, {25, 80}, {24, 81}, {30, 128}, {25, 150}, {26, 90}}};

} // namespace

const std::vector<std::string>& writerDescriptions() {
    // The first input byte picks a name by remainder, 13 giving index 3, "linux", so adding or
    // reordering names changes what kept inputs test.
    static const std::vector<std::string> names{
        "xterm-256color", "tmux-256color", "screen", "linux",      "vt100",
        "vt220",          "rxvt-unicode",  "putty",  "xterm-mono", "ansi",
    };
    return names;
}

std::optional<TerminalCapabilities> loadDescription(const std::string& name) {
    std::string error;
    return loadTerminalCapabilities(name, -1, error);
}

std::string firstMismatch(const VtermTerminal& terminal, const TextScreen& model,
                          const TerminalCapabilities& caps, const TerminalWriter& writer,
                          bool lastCellBlank) {
    const ColourSettings& colours = writer.looks().settings();
    for (int r = 1; r <= terminal.rows(); ++r) {
        for (int c = 1; c <= terminal.columns(); ++c) {
            const bool lastCell = r == terminal.rows() && c == terminal.columns();
            const Cell& cell = lastCell && lastCellBlank ? Cell{} : model.cell(r, c);
            const TermCell want = expectedCell(caps, writer.looks().lookOf(cell), colours, cell.ch);
            const TermCell& got = terminal.cell(r, c);
            // A blank shows only its background, reversed or not, and an underline.
            const auto background = [](const TermCell& t) { return t.reverse ? t.fg : t.bg; };
            // For a blank wanted as 7 on 1 reversed, the terminal's cell must be reversed with
            // foreground 7; its background, bold and blink may differ.
            const bool same =
                got.ch == want.ch && got.underline == want.underline &&
                (cell.ch == U' '
                     ? background(got) == background(want) && got.reverse == want.reverse
                     : got.fg == want.fg && got.bg == want.bg && got.bold == want.bold &&
                           got.blink == want.blink && got.reverse == want.reverse);
            if (!same) {
                return "row " + std::to_string(r) + ", column " + std::to_string(c) +
                       ": terminal \"" + terminal.rowText(r) + "\"; model \"" + model.rowText(r) +
                       "\" (terminal " + describe(got) + ", wanted " + describe(want) + ")";
            }
        }
    }
    return {};
}

std::string checkWriterInput(std::span<const std::uint8_t> input) {
    Bytes bytes(input);
    const std::vector<std::string>& names = writerDescriptions();
    const std::string& name = names[bytes.byte() % names.size()];
    const std::optional<TerminalCapabilities> caps = loadDescription(name);
    if (!caps) {
        return {}; // not described on this machine
    }
    const unsigned flags = bytes.byte();
    const TerminalWriter writer(*caps, colourSettingsOf(*caps, (flags & 1) != 0));
    const bool margins = (flags & 2) != 0 && caps->has(Capability::Smglr);
    TerminalSize size = Sizes[bytes.byte() % Sizes.size()];
    TextScreen model;
    model.resize(size.rows, size.columns);
    auto terminal = std::make_unique<VtermTerminal>(size);
    TerminalHeld held;
    held.size = size;
    terminal->feed(screenStartBytes(*caps));
    // On a terminal that wraps, writing the bottom right cell can scroll the screen. That cell
    // counts as writable without automatic margins, when wrapping can be switched off and on
    // again, or when an insert can push a character into it.
    const bool writable =
        !caps->autoMargins || (caps->has(Capability::Rmam) && caps->has(Capability::Smam)) ||
        caps->has(Capability::Smir) || caps->has(Capability::Ich1) || caps->has(Capability::Ich);
    for (int step = 0; step < 60 && !bytes.done(); ++step) {
        const unsigned op = bytes.byte() % 8;
        if (op <= 3) {
            // A run of like cells.
            const int row = 1 + static_cast<int>(bytes.byte()) % model.rows();
            const int col = 1 + static_cast<int>(bytes.byte()) % model.columns();
            const int length = 1 + static_cast<int>(bytes.byte()) % 40;
            // Braces evaluate left to right, so the character's byte is read first.
            const Cell cell{Characters[bytes.byte() % Characters.size()],
                            static_cast<std::uint8_t>(bytes.byte() % 64),
                            static_cast<std::uint8_t>(bytes.byte() % 16)};
            // The run is cut at the model's right edge: column 75 with length 40 fills 75 to 80 of
            // 80.
            for (int c = col; c < std::min(col + length, model.columns() + 1); ++c) {
                model.putCell(row, c, cell);
            }
        } else if (op == 4) {
            // Rows of the text screen moved up or down, as the list scrolls.
            const int lines = 1 + static_cast<int>(bytes.byte()) % 5;
            const bool up = (bytes.byte() & 1) != 0;
            // Moving down by 2, row 4 takes row 2, which the loop has already overwritten, hence
            // the copy. Moving up by 3, row 2 takes row 5 and rows 20 to 22 become blank.
            const TextScreen before = model;
            for (int row = 2; row <= 22; ++row) {
                const int from = up ? row + lines : row - lines;
                for (int col = 1; col <= ScreenColumns; ++col) {
                    model.putCell(row, col,
                                  from >= 2 && from <= 22 ? before.cell(from, col) : Cell{});
                }
            }
        } else if (op == 5) {
            model.setCursor(1 + static_cast<int>(bytes.byte()) % ScreenRows,
                            1 + static_cast<int>(bytes.byte()) % ScreenColumns);
            model.setCursorVisible((bytes.byte() & 1) != 0);
        } else if (op == 6) {
            // The terminal keeps its old contents, so the next update has to put them right
            // without relying on the held state.
            held.valid = false; // a repaint, as after a stop or the interpreter
        } else {
            // A resize: the model grows to at least the terminal, the terminal is new.
            size = Sizes[bytes.byte() % Sizes.size()];
            model.resize(std::max(size.rows, ScreenRows), std::max(size.columns, ScreenColumns));
            terminal = std::make_unique<VtermTerminal>(size);
            terminal->feed(screenStartBytes(*caps));
            held.size = size;
            // The held state described the terminal just replaced.
            held.valid = false;
        }
        terminal->feed(writer.update(held, model, margins));
        // Worked out anew each step, since a resize moves the last cell.
        const bool lastBlank =
            !writable && model.rows() >= size.rows && model.columns() >= size.columns;
        const std::string mismatch = firstMismatch(*terminal, model, *caps, writer, lastBlank);
        if (!mismatch.empty()) {
            return name + " at step " + std::to_string(step) + ": " + mismatch;
        }
        // The first update must have left the held state agreeing with the model, so a second one
        // has nothing to send.
        if (!writer.update(held, model, margins).empty()) {
            return name + " at step " + std::to_string(step) + ": bytes for an unchanged model";
        }
    }
    return {};
}

} // namespace gridward
