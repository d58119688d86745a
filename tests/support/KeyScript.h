#pragma once

#include "console/HeadlessBackend.h"
#include "console/Keys.h"
#include "console/PcKey.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// A script of keys (and pastes), in the order the keyboard gives them.
using KeyScript = std::vector<KeyboardInput>;

// Text pasted into the terminal: one element of a script, delivered as a paste.
struct Paste {
    std::string text;
};

// Named keys for scripts: keys("E", "12", Key::Enter, Key::Down).
namespace Key {
inline constexpr char Enter = EnterChar;
inline constexpr char Esc = EscChar;
inline constexpr char Backspace = BackspaceChar;
inline constexpr char Tab = TabChar;
inline constexpr PcKey Home = extendedKey(Scan::Home);
inline constexpr PcKey Up = extendedKey(Scan::Up);
inline constexpr PcKey PgUp = extendedKey(Scan::PgUp);
inline constexpr PcKey Left = extendedKey(Scan::Left);
inline constexpr PcKey Right = extendedKey(Scan::Right);
inline constexpr PcKey End = extendedKey(Scan::End);
inline constexpr PcKey Down = extendedKey(Scan::Down);
inline constexpr PcKey PgDn = extendedKey(Scan::PgDn);
inline constexpr PcKey Ins = extendedKey(Scan::Ins);
inline constexpr PcKey Del = extendedKey(Scan::Del);
inline constexpr PcKey ShiftTab = extendedKey(Scan::ShiftTab);
inline constexpr PcKey F1 = extendedKey(Scan::F1);
} // namespace Key

// Alt and a letter, as the keyboard gives it.
inline PcKey altKey(char letter) {
    return extendedKey(altLetterScanCode(letter));
}

// A text adds one key per character (a UTF-8 sequence is one key), a char one key of that
// byte, a PcKey itself, a Paste one paste, a KeyScript its keys as they stand.
void appendKeys(KeyScript& script, std::string_view text);
void appendKeys(KeyScript& script, const char* text);
void appendKeys(KeyScript& script, char key);
void appendKeys(KeyScript& script, const PcKey& key);
void appendKeys(KeyScript& script, const Paste& paste);
void appendKeys(KeyScript& script, const KeyScript& keys);
void appendKeys(KeyScript& script, const KeyboardInput& input); // an event, or terminal bytes

template <class... Parts> KeyScript keys(const Parts&... parts) {
    KeyScript script;
    (appendKeys(script, parts), ...);
    return script;
}

// A mouse report as the terminal's reader gives it: action, button (0 left) at ROW, COLUMN.
inline KeyboardInput mouseReport(MouseEvent::Action action, int row, int column, long timeMs = 0,
                                 int button = 0) {
    return InputEvent::ofMouse(MouseEvent{action, button, row, column, 0, timeMs});
}

// How a failing check shows a key: Char(61) with the character's bytes in hex, or Ext(81).
void PrintTo(const PcKey& key, std::ostream* out);
void PrintTo(const KeyboardInput& input, std::ostream* out);

} // namespace gridward
