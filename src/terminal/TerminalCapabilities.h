#pragma once

#include "console/ConsoleBackend.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gridward {

class KeyDecoder;

// The string capabilities of a terminal description that the editor uses.
enum class Capability : unsigned char {
    // Cursor and cells.
    Cup,
    Cuf,
    Cub1,
    Hpa,
    Vpa,
    Ech,
    El,
    Clear,
    Ich1,
    Ich,
    Smir,
    Rmir,
    Smam,
    Rmam,
    // Attributes and colours.
    Sgr0,
    Bold,
    Blink,
    Smul,
    Rev,
    Op,
    Setaf,
    Setab,
    Setf,
    Setb,
    // Scrolling.
    Csr,
    Ind,
    Indn,
    Ri,
    Rin,
    Smglr,
    // The screen, the cursor's look, the bell and the modes.
    Smcup,
    Rmcup,
    Civis,
    Cnorm,
    Bel,
    Smkx,
    Rmkx,
    PasteOn,
    PasteOff,
    Kmous,
    Tsl, // the title: to the status line, as xterm-like descriptions give it
    Fsl,
    // Keys.
    Khome,
    Kend,
    Kpp,
    Knp,
    Kcuu1,
    Kcud1,
    Kcub1,
    Kcuf1,
    Kich1,
    Kdch1,
    Kcbt,
    Kbeg,
    Kent,
    Kf1,
    Kf2,
    Kf3,
    Kf4,
    Kf5,
    Kf6,
    Kf7,
    Kf8,
    Kf9,
    Kf10,
    Kf11,
    Kf12,
    Ka1,
    Ka3,
    Kb2,
    Kc1,
    Kc3,
    Count
};

// Colour numbers whose setaf and setab strings are expanded once, at the load: 0-15 and
// the two of the colour cube that stand in for dark bright colours.
inline constexpr std::array<int, 18> ExpandedColours{0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                     9, 10, 11, 12, 13, 14, 15, 63, 244};

// A terminal description as the editor uses it: its strings copied out of the terminal
// library, padding taken out, so that nothing is looked up (or held by the library) while
// the editor runs.
struct TerminalCapabilities {
    std::string name; // the terminal type
    std::array<std::string, static_cast<std::size_t>(Capability::Count)> strings{};
    bool autoMargins = false;     // am: a character in the last column wraps
    bool backgroundErase = false; // bce: an erase takes the background colour in force
    bool hardCopy = false;        // hc
    int colours = -1;             // colors, -1 when the description has none
    TerminalSize size{24, 80};    // lines and cols, for a terminal that does not say its size
    int pairs = -1;
    bool paletteReset = false; // op or oc: the terminal's own colours can be asked back
    bool setsPairs = false;    // initp: colours are set by pair, no default colours
    bool scp = false;          // pairs are chosen by number
    std::string originalReset; // sgr0 as the description has it, character set included
    // setaf (0) and setab (1) of the ExpandedColours, expanded; empty for the others.
    std::array<std::array<std::string, 256>, 2> colourStrings{};
    // The fewest bytes any cursor address takes (0 where that is not known): a way shorter
    // than this needs no address worked out to be compared with.
    std::size_t cupLeast = 0;

    const std::string& get(Capability cap) const { return strings[static_cast<std::size_t>(cap)]; }
    bool has(Capability cap) const { return !get(cap).empty(); }
    void append(std::string& out, Capability cap) const { out += get(cap); }
    // The string expanded for the parameters a and b; nothing where the description has none.
    void appendExpanded(std::string& out, Capability cap, int a, int b = 0) const;
    // setaf or setab of a colour number.
    void appendColour(std::string& out, bool background, int number) const;
};

// Reads the description of term with the terminal library (setupterm), copies what the
// editor uses and frees the library's copy. Empty, with error saying why, for a terminal
// type that cannot carry a full-screen editor.
std::optional<TerminalCapabilities> loadTerminalCapabilities(const std::string& term, int fd,
                                                             std::string& error);

// A parameterised string expanded for a and b (the terminal library's expansion where it is
// not made of plain parameters alone).
void appendExpandedString(std::string& out, const std::string& value, int a, int b = 0);

// Takes the padding ("$<5>": delays for hardware terminals of old) out of a string.
std::string withoutPadding(std::string_view text);

// The keypad's application strings and Alt as an Esc prefix, asked for (on) or given up.
std::string keyModes(const TerminalCapabilities& caps, bool on);
// Bracketed-paste mode on or off; empty where the terminal has no such mode.
std::string pasteMode(const TerminalCapabilities& caps, bool on);
// Mouse reporting on or off: presses, releases, the wheel and motion while a button is held
// (to drag on the plan), in the SGR encoding (modes 1002 and 1006); empty where the terminal
// takes no such modes.
std::string mouseMode(const TerminalCapabilities& caps, bool on);
// What a crash writes to give the terminal back.
std::string crashResetBytes(const TerminalCapabilities& caps);

// The description's key strings, which take precedence over the decoder's built-in ones.
void addTerminfoKeys(const TerminalCapabilities& caps, KeyDecoder& decoder);

} // namespace gridward
