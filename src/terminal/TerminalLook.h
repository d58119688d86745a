#pragma once

#include "console/TextScreen.h"
#include "terminal/TerminalCapabilities.h"

#include <array>
#include <string>

namespace gridward {

inline constexpr short AnsiWhite = 7;
inline constexpr short AnsiBlack = 0;
inline constexpr short TerminalBackground = -1; // the terminal's own background

// How a cell looks on the terminal.
struct Look {
    short fg = AnsiWhite; // ANSI colour numbers; 8-15 bright on a 16-colour terminal
    short bg = AnsiBlack; // or TerminalBackground
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    bool exact = false; // white on black as itself, not the terminal's own colours

    bool operator==(const Look&) const = default;
    bool defaultColours() const { return !exact && fg == AnsiWhite && bg == AnsiBlack; }
};

// What the terminal does with colour, as its description and the environment say.
struct ColourSettings {
    bool colour = false;           // colours at all, else reverse video and bold
    bool terminalDefaults = false; // 7 on 0 is the terminal's default colours
    bool sixteen = false;          // bright colours are colours 8-15, else bold
    bool manyColours = false;      // the 256-colour cube is there
};

// The colour settings of a description: none where NO_COLOR is set (noColour).
ColourSettings colourSettingsOf(const TerminalCapabilities& caps, bool noColour);

// The looks of the PC colours of cells on one terminal, and the bytes that set them.
class CellLookTable {
  public:
    CellLookTable(const TerminalCapabilities& caps, ColourSettings settings)
        : caps_(&caps), settings_(settings) {}

    const ColourSettings& settings() const { return settings_; }
    Look lookOf(const Cell& cell) const;
    // The look in full, after a reset.
    void appendLook(std::string& out, const Look& look) const;
    // From one look to the next, in as few bytes as the description allows.
    void appendLookChange(std::string& out, const Look& from, const Look& to) const;

  private:
    Look workOutLook(const Cell& cell) const;

    const TerminalCapabilities* caps_;
    ColourSettings settings_;
    // Looks as lookOf worked them out, each in the slot of its cell colour's hash (the
    // colour: the fg's colour, blink and underline, the bg's colour and exactness): a screen
    // has few colours.
    struct LookSlot {
        unsigned key = ~0u; // the cell colour whose look this is; ~0u: none yet
        Look look;
    };
    mutable std::array<LookSlot, 64> looks_{};
};

// The background a look leaves on a blank: TerminalBackground for the terminal's own.
inline short backgroundOf(const Look& look) {
    return look.defaultColours() ? TerminalBackground : look.bg;
}

// Where the bytes from `from` on are a row of ECMA-48 attribute settings ("ESC [ ... m" each),
// they become one sequence with their parameters in turn, in place.
void joinAttributeSettings(std::string& out, std::size_t from);

} // namespace gridward
