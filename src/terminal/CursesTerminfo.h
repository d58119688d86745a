#pragma once

#include <string>
#include <string_view>

struct term; // curses' terminal description (TERMINAL)

namespace gridward {

class KeyDecoder;

// The terminal description in force can position the cursor (and is no hard-copy terminal).
bool canMoveCursor();

// Reads term's description for the editor's own strings, before curses starts (curses reads
// its own copy): the description in force from then on, in loaded. Else why the terminal type
// cannot carry a full-screen editor, nothing left loaded.
std::string loadTerminalDescription(const std::string& term, int fd, ::term*& loaded);
void freeTerminalDescription(::term* loaded);

// What curses will make of the description in force: colours at all (has_colors), the
// terminal's own colours for pair 0 (use_default_colors), and how many there are.
struct ColourSupport {
    bool colour = false;
    bool terminalDefaults = false;
    int colours = 0;
};
ColourSupport colourSupport();

// Drops the terminal's palette reset (oc) from the description in force. The palette is never
// changed here, so there is nothing to put back, and curses would otherwise send it every
// time it resumes (at the first show, after the interpreter), wiping colours the user set.
void keepTerminalPalette();
// Takes the padding (delays for hardware terminals of old, "$<5>") out of every string of
// the description in force, in place: the editor copies strings to the terminal as they are,
// and a terminal of today would show the padding as text.
void dropPadding();
// The screen never uses the line-drawing characters, so an attribute change need not choose
// the normal character set again each time, as xterm's and rxvt's sgr and sgr0 do (3 bytes
// of every change): that part is taken out of the description in place. Returns the reset as
// it was, to send once at the start.
std::string plainAttributeChanges();

// A string capability of the description in force, or nullptr when it has none.
const char* capability(const char* name);
void appendCapability(std::string& out, const char* name);
void appendParameterised(std::string& out, const char* name, int a, int b = 0);
// The same for a string of the description already looked up; nothing for nullptr.
void appendExpanded(std::string& out, const char* value, int a, int b = 0);

// The description's strings that the editor's own output uses at every update, looked up
// once (each lookup searches the description's names); nullptr where it has none.
struct TerminalStrings {
    const char* cup = nullptr;
    const char* cuf = nullptr;
    const char* hpa = nullptr;
    const char* vpa = nullptr;
    const char* ech = nullptr;
    const char* el = nullptr;
    const char* sgr0 = nullptr;
    const char* bold = nullptr;
    const char* blink = nullptr;
    const char* smul = nullptr;
    const char* rev = nullptr;
    bool bce = false; // an erase takes the background colour in force
    // The fewest bytes any cursor address takes (0 where that is not known): a way shorter
    // than this needs no address worked out to be compared with.
    std::size_t cupLeast = 0;
};
TerminalStrings terminalStrings();
inline void appendIfAny(std::string& out, const char* value) {
    if (value != nullptr) {
        out += value;
    }
}

// What curses' first update after its start or a suspend sends before any cell: the
// alternate screen, the whole screen as the scroll region, attributes, colours and insert mode
// reset, wrapping as the description has it, and the screen cleared, the cursor at its top
// left. Empty where the description cannot clear the screen.
std::string clearedScreenBytes(int rows, bool colour);

// The keypad's application strings and Alt as an Esc prefix, asked for (on) or given up.
std::string keyModes(bool on);
// Bracketed-paste mode on or off; empty where the terminal has no such mode.
std::string pasteMode(bool on);
// Mouse reporting on or off: presses, releases, the wheel and motion while a button is held
// (to drag on the plan), in the SGR encoding (modes 1002 and 1006); empty where the terminal
// takes no such modes.
std::string mouseMode(bool on);
// What a crash writes to give the terminal back.
std::string crashResetBytes();

// The description's key strings, which take precedence over the decoder's built-in ones.
void addTerminfoKeys(KeyDecoder& decoder);

// Writes all of bytes to fd, retrying after signals; gives up when the terminal has gone.
void writeAll(int fd, std::string_view bytes);

} // namespace gridward
