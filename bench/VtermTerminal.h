#pragma once

#include "PseudoTerminal.h"
#include "console/TextScreen.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <vterm.h>

namespace gridward {

// One cell as the terminal shows it.
struct TermCell {
    char32_t ch = U' ';
    int fg = -1; // palette index 0-255, 256 + 0xRRGGBB for a direct colour, -1 the default
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
};

// An xterm-like terminal, libvterm's, 80 x 25 unless asked otherwise: it follows what a
// program writes, answers the program's queries and turns key presses into the bytes the
// terminal sends for them in the modes the program has set. Rows and columns count from 1.
class VtermTerminal {
  public:
    explicit VtermTerminal(TerminalSize size = {});
    // libvterm holds this object's address for its callbacks.
    VtermTerminal(const VtermTerminal&) = delete;
    VtermTerminal& operator=(const VtermTerminal&) = delete;

    void feed(std::string_view bytes);
    void pressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
    void typeChar(char32_t ch);
    // The bytes for the program since the last call: query replies and key presses.
    std::string takeOutput();

    int rows() const { return size_.rows; }
    int columns() const { return size_.columns; }
    const TermCell& cell(int row, int col) const {
        return cells_[std::size_t(row - 1) * std::size_t(size_.columns) + std::size_t(col - 1)];
    }
    std::string rowText(int row) const; // every character of the row, UTF-8

  private:
    static void collectOutput(const char* bytes, std::size_t length, void* self);
    static int copyDamage(VTermRect rect, void* self);
    static const VTermScreenCallbacks& screenCallbacks();

    std::unique_ptr<VTerm, decltype(&vterm_free)> vterm_;
    VTermScreen* screen_ = nullptr; // owned by vterm_
    // libvterm's screen, copied cell by cell as its damage reports come, so that a
    // comparison after every read costs no calls into the library.
    TerminalSize size_;
    std::vector<TermCell> cells_; // row by row
    std::string output_;
};

// The terminal shows the model's screen (the two of one size): the same characters, and
// colours that match the model's one for one (the terminal's own colour numbers are the program's
// choice; a blank shows only its background).
bool terminalShows(const VtermTerminal& terminal, const TextScreen& screen);

// Where the terminal first differs from the model, for a report; empty when it does not.
std::string firstDifference(const VtermTerminal& terminal, const TextScreen& screen);

} // namespace gridward
