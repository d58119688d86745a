#pragma once

#include "console/InputEvent.h"
#include "console/PcKey.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace gridward {

// The scan code given to a terminal key that has no PC equivalent; no command uses it,
// so such a key is refused like any other key without a command.
inline constexpr int UnknownKeyScanCode = 255;

// Extended keys known by name, before modifiers are applied.
enum class NamedKey {
    Home,
    Up,
    PgUp,
    Left,
    Center, // keypad 5 without Num Lock
    Right,
    End,
    Down,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ShiftTab,
};

// Modifier bits as xterm reports them (its parameter minus one).
namespace Modifier {
inline constexpr int None = 0;
inline constexpr int Shift = 1;
inline constexpr int Alt = 2;
inline constexpr int Ctrl = 4;
inline constexpr int Meta = 8; // treated as Alt
} // namespace Modifier

// The PC key value of a named key with modifiers (Ctrl+Home 119, Alt+Up 152, Shift+F1 84, ...).
PcKey namedKeyValue(NamedKey key, int modifiers = Modifier::None);

// What decoding the start of the terminal's input gave.
struct DecodedKey {
    enum class Status {
        Empty,    // no input
        NeedMore, // the input may be the start of a longer sequence: wait a little for the rest
        Event,    // an event: kind (and key, mouse or focusIn) and used are set
    };
    // A decoded introducer whose body follows: the reader takes the body itself.
    enum class Opens {
        Nothing,
        Paste,          // ESC [ 200 ~: pasted text up to ESC [ 201 ~
        String,         // ESC ] P _ ^ X: a terminal string up to BEL or ESC \ (ST)
        EightBitString, // the same introduced by one C1 byte; 0x9c ends it too
    };
    Status status = Status::Empty;
    InputKind kind = InputKind::None;
    PcKey key;
    MouseEvent mouse{};
    bool focusIn = false;
    Opens opens = Opens::Nothing;
    std::size_t used = 0;  // input bytes the event took
    bool overlong = false; // a sequence longer than any key's, cut: its rest is still to come
};

// No terminal sends a key sequence longer than this; a longer one is cut there.
inline constexpr std::size_t LongestKeySequence = 32;

// The bytes at the start of input that still belong to a sequence cut as overlong: its
// parameter and intermediate bytes and the final byte that ends it. ended says the final
// byte (or a byte that cannot be in a sequence) was reached, so nothing more is to be cut.
std::size_t overlongSequenceRest(std::string_view input, bool& ended);

// Turns the bytes a terminal sends into events, each control sequence whole: PC key values
// (escape sequences of xterm, tmux/screen, rxvt and the Linux console and those the
// terminal's description adds, the CSI u and modifyOtherKeys forms of modern terminals,
// Alt+letter as Esc and the letter, Backspace as 127 or 8, UTF-8 characters), mouse
// reports (X10, SGR and urxvt forms), focus changes, and the introducers of pastes and
// terminal strings, in 7-bit and 8-bit forms. Any other control sequence is one report.
class KeyDecoder {
  public:
    KeyDecoder();

    // Adds or replaces the sequence a terminal description gives for a key. Only
    // sequences that start with Esc are taken; single bytes decode the same everywhere.
    void addSequence(std::string_view sequence, PcKey key);

    // True when the sequence already has a key.
    bool knows(std::string_view sequence) const;

    // Decodes the first event of input. inputComplete says no more bytes will follow in
    // time (the escape delay is over), so a sequence that was cut short is decided now.
    DecodedKey decode(std::string_view input, bool inputComplete) const;

  private:
    DecodedKey decodeEscape(std::string_view input, bool inputComplete) const;
    DecodedKey decodeEightBit(std::string_view input, bool inputComplete) const;
    DecodedKey decodeUtf8Char(std::string_view input, bool inputComplete) const;

    std::map<std::string, PcKey, std::less<>> sequences_; // sequence -> key
    std::size_t longestSequence_ = 0;
};

} // namespace gridward
