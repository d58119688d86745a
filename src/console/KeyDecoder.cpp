#include "console/KeyDecoder.h"

#include "base/Utf8.h"
#include "console/Keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace gridward {

namespace {

constexpr char Esc = '\x1b';

// PC scan codes of an extended key alone and with Shift, Ctrl or Alt.
struct ScanCodes {
    int plain;
    int shift;
    int ctrl;
    int alt;
};

// In the order of NamedKey.
constexpr std::array<ScanCodes, 24> NamedKeyCodes{{
    {71, 71, 119, 151},                                               // Home
    {72, 72, 141, 152},                                               // Up
    {73, 73, 132, 153},                                               // PgUp
    {75, 75, 115, 155},                                               // Left
    {76, 76, 143, UnknownKeyScanCode},                                // Center
    {77, 77, 116, 157},                                               // Right
    {79, 79, 117, 159},                                               // End
    {80, 80, 145, 160},                                               // Down
    {81, 81, 118, 161},                                               // PgDn
    {82, 82, 146, 162},                                               // Ins
    {83, 83, 147, 163},                                               // Del
    {59, 84, 94, 104},                                                // F1
    {60, 85, 95, 105},                                                // F2
    {61, 86, 96, 106},                                                // F3
    {62, 87, 97, 107},                                                // F4
    {63, 88, 98, 108},                                                // F5
    {64, 89, 99, 109},                                                // F6
    {65, 90, 100, 110},                                               // F7
    {66, 91, 101, 111},                                               // F8
    {67, 92, 102, 112},                                               // F9
    {68, 93, 103, 113},                                               // F10
    {133, 135, 137, 139},                                             // F11
    {134, 136, 138, 140},                                             // F12
    {Scan::ShiftTab, Scan::ShiftTab, Scan::ShiftTab, Scan::ShiftTab}, // ShiftTab
}};

DecodedKey keyOf(PcKey key, std::size_t used) {
    DecodedKey decoded;
    decoded.status = DecodedKey::Status::Event;
    decoded.kind = InputKind::Key;
    decoded.key = key;
    decoded.used = used;
    return decoded;
}

DecodedKey eventOf(InputKind kind, std::size_t used) {
    DecodedKey decoded;
    decoded.status = DecodedKey::Status::Event;
    decoded.kind = kind;
    decoded.used = used;
    return decoded;
}

DecodedKey opening(DecodedKey::Opens opens, InputKind kind, std::size_t used) {
    DecodedKey decoded = eventOf(kind, used);
    decoded.opens = opens;
    return decoded;
}

DecodedKey unknownKey(std::size_t used) {
    return keyOf(extendedKey(UnknownKeyScanCode), std::max<std::size_t>(used, 1));
}

DecodedKey needMore() {
    DecodedKey decoded;
    decoded.status = DecodedKey::Status::NeedMore;
    return decoded;
}

// The key of the final letter of ESC [ 1 ; m X or ESC O X.
std::optional<NamedKey> letterKey(char final) {
    switch (final) {
    case 'A':
        return NamedKey::Up;
    case 'B':
        return NamedKey::Down;
    case 'C':
        return NamedKey::Right;
    case 'D':
        return NamedKey::Left;
    case 'H':
        return NamedKey::Home;
    case 'F':
        return NamedKey::End;
    case 'E':
    case 'G':
        return NamedKey::Center;
    case 'P':
        return NamedKey::F1;
    case 'Q':
        return NamedKey::F2;
    case 'R':
        return NamedKey::F3;
    case 'S':
        return NamedKey::F4;
    case 'Z':
        return NamedKey::ShiftTab;
    default:
        return std::nullopt;
    }
}

// The key of ESC [ n ~ (VT220 style numbers, as xterm, tmux, rxvt and the Linux console send).
std::optional<NamedKey> numberKey(int n) {
    switch (n) {
    case 1:
    case 7:
        return NamedKey::Home;
    case 2:
        return NamedKey::Ins;
    case 3:
        return NamedKey::Del;
    case 4:
    case 8:
        return NamedKey::End;
    case 5:
        return NamedKey::PgUp;
    case 6:
        return NamedKey::PgDn;
    default:
        break;
    }
    constexpr std::array<int, 12> FunctionNumbers{11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    const auto at = std::find(FunctionNumbers.begin(), FunctionNumbers.end(), n);
    if (at != FunctionNumbers.end()) {
        return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) +
                                     static_cast<int>(at - FunctionNumbers.begin()));
    }
    return std::nullopt;
}

// xterm's modifier parameter (1 + bits) as bits; a missing or odd one counts as none.
int modifiersOf(int parameter) {
    return parameter > 1 ? (parameter - 1) & 15 : Modifier::None;
}

// The scan code of Alt and a digit, minus or equals on the top row; 0 for another byte.
int altTopRowScanCode(char c) {
    if (c >= '1' && c <= '9') {
        return 120 + (c - '1');
    }
    switch (c) {
    case '0':
        return 129;
    case '-':
        return 130;
    case '=':
        return 131;
    default:
        return 0;
    }
}

constexpr int AltBackspace = 14;

// A parameter larger than any key's: what a number past it is read as, so an overflowed code
// stays impossible instead of wrapping into a character.
constexpr int LargestParameter = 9'999'999;

// The numbers of a CSI parameter string "n;m" (of each field only its first number, before
// any ':'); nullopt when it holds anything else.
std::optional<std::vector<int>> csiParameters(std::string_view text) {
    std::vector<int> numbers{0};
    bool inSubfield = false;
    for (const char c : text) {
        if (c == ';') {
            numbers.push_back(0);
            inSubfield = false;
        } else if (c == ':') {
            inSubfield = true;
        } else if (c >= '0' && c <= '9') {
            if (!inSubfield) {
                numbers.back() = std::min(numbers.back() * 10 + (c - '0'), LargestParameter);
            }
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// What kitty's keyboard protocol says of a key: the event type after a ':' in the modifier
// field (1 press, 2 repeat, 3 release; none is a press).
enum class KeyEventType { Press, Release, Impossible };

KeyEventType keyEventType(std::string_view params) {
    const std::size_t field = params.find(';');
    if (field == std::string_view::npos) {
        return KeyEventType::Press;
    }
    std::string_view modifiers = params.substr(field + 1);
    modifiers = modifiers.substr(0, modifiers.find(';'));
    const std::size_t colon = modifiers.find(':');
    if (colon == std::string_view::npos) {
        return KeyEventType::Press;
    }
    const std::string_view type = modifiers.substr(colon + 1);
    if (type.empty() || type == "1" || type == "2") {
        return KeyEventType::Press;
    }
    return type == "3" ? KeyEventType::Release : KeyEventType::Impossible;
}

// Modifier parameters go up to 1 + 255 (kitty's eight modifier bits).
constexpr int LargestModifierParameter = 256;

// Whether a CSI sequence of a key's final byte has a key's shape; replies that end in the
// same bytes (a cursor position report CSI row ; column R, CSI 200 ; 201 ~) do not.
bool hasKeyShape(const std::vector<int>& numbers, char final) {
    const std::size_t count = numbers.size();
    const int first = numbers[0];
    const int second = count > 1 ? numbers[1] : 0;
    if (second > LargestModifierParameter) {
        return false;
    }
    switch (final) {
    case 'u': // code ; modifiers ; text
        return count <= 3;
    case '~':
        if (first == 27 && count == 3) {
            return true; // modifyOtherKeys
        }
        [[fallthrough]];
    case '^':
    case '$':
    case '@':
        return count <= 2 && first >= 1 && first <= 34; // VT220 and rxvt key numbers
    default:
        // A letter: none, one number, or 1 ; modifiers.
        return letterKey(final).has_value() && (count == 1 || (count == 2 && first <= 1));
    }
}

// The modifier bits of a CSI u parameter (1 + bits; Caps Lock and Num Lock left out, Super and
// Meta taken as Alt).
int keyboardModifiers(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    int modifiers = bits & (Modifier::Shift | Modifier::Alt | Modifier::Ctrl);
    if ((bits & (8 | 32)) != 0) {
        modifiers |= Modifier::Alt;
    }
    return modifiers;
}

// The PC key of a character code with modifiers, as CSI code ; mods u and modifyOtherKeys'
// CSI 27 ; mods ; code ~ name it.
PcKey codepointKey(int code, int modifiers) {
    const bool alt = (modifiers & Modifier::Alt) != 0;
    const bool ctrl = (modifiers & Modifier::Ctrl) != 0;
    const bool shift = (modifiers & Modifier::Shift) != 0;
    const PcKey unknown = extendedKey(UnknownKeyScanCode);
    switch (code) {
    case 13:
        return alt || ctrl ? unknown : characterKey(EnterChar);
    case 9:
        return alt || ctrl ? unknown : shift ? extendedKey(Scan::ShiftTab) : characterKey('\t');
    case 27:
        return alt || ctrl ? unknown : characterKey(EscChar);
    case 8:
    case 127:
        return ctrl ? unknown : alt ? extendedKey(AltBackspace) : characterKey(BackspaceChar);
    default:
        break;
    }
    if (code < 32 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
        (code >= 0xe000 && code <= 0xf8ff)) {
        return unknown; // controls, surrogates, and the private use area of functional keys
    }
    const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    if (alt && ctrl) {
        return unknown;
    }
    if (alt) {
        if (const int scan = code < 128 ? altLetterScanCode(static_cast<char>(code)) : 0) {
            return extendedKey(scan);
        }
        if (const int scan = code < 128 ? altTopRowScanCode(static_cast<char>(code)) : 0) {
            return extendedKey(scan);
        }
        return unknown;
    }
    if (ctrl) {
        if (letter) {
            return characterKey(static_cast<char>(code & 0x1f));
        }
        return code == '@' || code == ' ' || code == '2' ? extendedKey(3) : unknown;
    }
    if (shift && code >= 'a' && code <= 'z') {
        code -= 'a' - 'A';
    }
    std::string utf8;
    appendUtf8(utf8, static_cast<char32_t>(code));
    return characterKey(utf8);
}

// The meaning of a whole CSI sequence ESC [ params final that names a key.
PcKey csiKey(const std::vector<int>& numbers, char final) {
    const int second = numbers.size() > 1 ? numbers[1] : 0;
    std::optional<NamedKey> key;
    int modifiers = Modifier::None;
    switch (final) {
    case 'u': // CSI code ; mods u
        return codepointKey(numbers[0], keyboardModifiers(second));
    case '~':
        if (numbers[0] == 27 && numbers.size() >= 3) { // modifyOtherKeys
            return codepointKey(numbers[2], keyboardModifiers(second));
        }
        [[fallthrough]];
    case '^': // rxvt: with Ctrl
    case '$': // rxvt: with Shift
    case '@': // rxvt: with Ctrl and Shift
        key = numberKey(numbers[0]);
        modifiers = modifiersOf(second);
        modifiers |= final == '^' || final == '@' ? Modifier::Ctrl : 0;
        modifiers |= final == '$' || final == '@' ? Modifier::Shift : 0;
        break;
    case 'a': // rxvt: Shift and a cursor key
    case 'b':
    case 'c':
    case 'd':
        key = letterKey(static_cast<char>(final - 'a' + 'A'));
        modifiers = Modifier::Shift;
        break;
    default:
        key = letterKey(final);
        modifiers = modifiersOf(second);
        break;
    }
    return key ? namedKeyValue(*key, modifiers) : extendedKey(UnknownKeyScanCode);
}

// Finals that terminals end key sequences with; other finals are replies and reports.
bool isKeyFinal(char final, bool parameters) {
    if (final >= 'A' && final <= 'Z') {
        return true;
    }
    switch (final) {
    case '~':
    case '^':
    case '@':
    case 'u':
        return true;
    case 'a':
    case 'b':
    case 'c':
    case 'd':
        return !parameters; // rxvt's Shift+arrows; CSI ? ... c is a device's reply
    default:
        return false;
    }
}

// The second byte of ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS).
bool isStringIntroducer(char c) {
    return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

bool isParameterByte(char c) {
    return c >= 0x30 && c <= 0x3f;
}

bool isIntermediateByte(char c) {
    return c >= 0x20 && c <= 0x2f;
}

// A sequence cut where it passed the longest key's length (used bytes: LongestKeySequence for
// ESC [, one fewer for the one-byte CSI): one refused key, and the rest is dropped as it comes,
// so no byte of it is looked at twice. The cut never takes a byte past it, which may be the
// sequence's final byte, so the cut lands alike however the input was split.
DecodedKey overlongKey(std::size_t used) {
    DecodedKey key = unknownKey(used);
    key.overlong = true;
    return key;
}

// The mouse event of a button code (xterm's: low bits the button, 4 Shift, 8 Meta, 16 Ctrl,
// 32 motion, 64 the wheel) at a cell; release says the report was one of a release.
MouseEvent mouseOf(int code, int column, int row, bool release) {
    MouseEvent mouse;
    mouse.column = std::max(column, 1);
    mouse.row = std::max(row, 1);
    mouse.modifiers = ((code & 4) != 0 ? Modifier::Shift : 0) |
                      ((code & 8) != 0 ? Modifier::Alt : 0) |
                      ((code & 16) != 0 ? Modifier::Ctrl : 0);
    const int low = code & 3;
    if ((code & 128) != 0) {
        mouse.action = MouseEvent::Action::Other; // buttons 8 to 11
    } else if ((code & 64) != 0) {
        mouse.action = low == 0   ? MouseEvent::Action::WheelUp
                       : low == 1 ? MouseEvent::Action::WheelDown
                                  : MouseEvent::Action::Other;
    } else if ((code & 32) != 0) {
        mouse.action = MouseEvent::Action::Motion;
        mouse.button = low;
    } else if (release || low == 3) {
        mouse.action = MouseEvent::Action::Release;
        mouse.button = release ? low : 3;
    } else {
        mouse.button = low;
    }
    return mouse;
}

DecodedKey mouseReport(MouseEvent mouse, std::size_t used) {
    DecodedKey decoded = eventOf(InputKind::Mouse, used);
    decoded.mouse = mouse;
    return decoded;
}

// ESC [ M b x y: the X10 mouse report, three bytes each 32 more than its value.
DecodedKey decodeX10Mouse(std::string_view input, std::size_t start, bool inputComplete) {
    const std::size_t end = start + 4; // M and three bytes
    if (input.size() < end) {
        return inputComplete ? eventOf(InputKind::Report, input.size()) : needMore();
    }
    const auto value = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(input[at])) - 32;
    };
    return mouseReport(mouseOf(value(start + 1), value(start + 2), value(start + 3), false), end);
}

// ESC [ params final, from the first parameter byte at start: parameter bytes, intermediate
// bytes and one final byte, always one event, whatever the final byte.
DecodedKey decodeCsi(std::string_view input, std::size_t start, bool inputComplete) {
    const std::size_t limit = start - 2 + LongestKeySequence;
    const std::string_view head = input.substr(0, limit);
    std::size_t i = start;
    while (i < head.size() && isParameterByte(head[i])) {
        ++i;
    }
    const std::size_t paramsEnd = i;
    while (i < head.size() && isIntermediateByte(head[i])) {
        ++i;
    }
    if (i == limit) {
        return overlongKey(limit);
    }
    if (i == input.size()) {
        return inputComplete ? unknownKey(i) : needMore();
    }
    const char final = input[i];
    if (final < 0x40 || final > 0x7e) {
        return unknownKey(i); // broken off; the byte that broke it starts the next key
    }
    const std::size_t used = i + 1;
    const std::string_view params = input.substr(start, paramsEnd - start);
    if (final == 'M' && i == start) {
        return decodeX10Mouse(input, start, inputComplete);
    }
    if (i != paramsEnd) {
        return eventOf(InputKind::Report, used); // intermediate bytes: no key sends them
    }
    if (params.starts_with('<') && (final == 'M' || final == 'm')) {
        const auto numbers = csiParameters(params.substr(1));
        if (numbers && numbers->size() == 3) {
            const std::vector<int>& n = *numbers;
            return mouseReport(mouseOf(n[0], n[1], n[2], final == 'm'), used);
        }
        return eventOf(InputKind::Report, used);
    }
    if (params.empty() && (final == 'I' || final == 'O')) {
        DecodedKey focus = eventOf(InputKind::Focus, used);
        focus.focusIn = final == 'I';
        return focus;
    }
    const auto numbers = csiParameters(params);
    if (!numbers) {
        return eventOf(InputKind::Report, used); // a private marker: a reply, never a key
    }
    if (final == 'M' && numbers->size() == 3) { // urxvt: ESC [ b ; x ; y M
        const std::vector<int>& n = *numbers;
        return mouseReport(mouseOf(n[0] - 32, n[1], n[2], false), used);
    }
    if (final == '~' && (*numbers)[0] == 200 && numbers->size() == 1) {
        return opening(DecodedKey::Opens::Paste, InputKind::Paste, used);
    }
    if (!isKeyFinal(final, !params.empty()) || (!params.empty() && !hasKeyShape(*numbers, final))) {
        return eventOf(InputKind::Report, used);
    }
    if (params.empty() && final >= 'A' && final <= 'Z' && !letterKey(final)) {
        return eventOf(InputKind::Report, used); // CSI Y, CSI N: no key sends them
    }
    // Only a press is a key: a release is nothing, an impossible type a key without a value.
    switch (keyEventType(params)) {
    case KeyEventType::Press:
        break;
    case KeyEventType::Release:
        return eventOf(InputKind::Report, used);
    case KeyEventType::Impossible:
        return unknownKey(used);
    }
    return keyOf(csiKey(*numbers, final), used);
}

// ESC O X (application mode keys); ESC O m X carries a modifier on some terminals.
DecodedKey decodeSs3(std::string_view input, bool inputComplete) {
    if (input.size() < 3) {
        return inputComplete ? keyOf(extendedKey(altLetterScanCode('O')), 2) : needMore();
    }
    const char third = input[2];
    if (third < '1' || third > '9') {
        return unknownKey(3); // the known ones are in the table
    }
    if (input.size() < 4) {
        return inputComplete ? unknownKey(3) : needMore();
    }
    const auto key = letterKey(input[3]);
    return key ? keyOf(namedKeyValue(*key, modifiersOf(third - '0')), 4) : unknownKey(4);
}

void addFallbackSequences(KeyDecoder& decoder) {
    // Application mode cursor and function keys (xterm, tmux/screen, rxvt).
    for (const char c : std::string_view{"ABCDHFEPQRS"}) {
        decoder.addSequence(std::string{Esc, 'O', c}, namedKeyValue(*letterKey(c)));
    }
    decoder.addSequence("\x1bOM", characterKey(EnterChar)); // keypad Enter
    // Application mode keypad, by the place of each key: the operators as their characters,
    // the digit and point keys as a PC keypad gives them with NumLock off. With NumLock on,
    // xterm and rxvt-unicode send the digits themselves; PuTTY and the Linux console send
    // these strings either way.
    const std::string_view operatorFinals = "jklmoX";
    const std::string_view operatorChars = "*+,-/=";
    for (std::size_t i = 0; i < operatorFinals.size(); ++i) {
        decoder.addSequence(std::string{Esc, 'O', operatorFinals[i]},
                            characterKey(operatorChars[i]));
    }
    struct KeypadKey {
        char final;
        NamedKey key;
    };
    constexpr std::array<KeypadKey, 11> KeypadKeys{{
        {'p', NamedKey::Ins},
        {'q', NamedKey::End},
        {'r', NamedKey::Down},
        {'s', NamedKey::PgDn},
        {'t', NamedKey::Left},
        {'u', NamedKey::Center},
        {'v', NamedKey::Right},
        {'w', NamedKey::Home},
        {'x', NamedKey::Up},
        {'y', NamedKey::PgUp},
        {'n', NamedKey::Del},
    }};
    for (const KeypadKey& k : KeypadKeys) {
        decoder.addSequence(std::string{Esc, 'O', k.final}, namedKeyValue(k.key));
    }
    // rxvt: Ctrl and a cursor key.
    const std::string_view rxvtFinals = "abcd";
    for (std::size_t i = 0; i < rxvtFinals.size(); ++i) {
        decoder.addSequence(std::string{Esc, 'O', rxvtFinals[i]},
                            namedKeyValue(*letterKey("ABCD"[i]), Modifier::Ctrl));
    }
    // The Linux console: F1-F5.
    for (int i = 0; i < 5; ++i) {
        decoder.addSequence(
            std::string{Esc, '[', '[', static_cast<char>('A' + i)},
            namedKeyValue(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + i)));
    }
}

} // namespace

std::size_t overlongSequenceRest(std::string_view input, bool& ended) {
    std::size_t i = 0;
    while (i < input.size() && (isParameterByte(input[i]) || isIntermediateByte(input[i]))) {
        ++i;
    }
    ended = i < input.size();
    if (ended && input[i] >= 0x40 && input[i] <= 0x7e) {
        ++i; // the final byte is the sequence's too
    }
    return i;
}

PcKey namedKeyValue(NamedKey key, int modifiers) {
    const ScanCodes& codes = NamedKeyCodes[static_cast<std::size_t>(key)];
    if ((modifiers & (Modifier::Alt | Modifier::Meta)) != 0) {
        return extendedKey(codes.alt);
    }
    if ((modifiers & Modifier::Ctrl) != 0) {
        return extendedKey(codes.ctrl);
    }
    if ((modifiers & Modifier::Shift) != 0) {
        const bool arrow = key == NamedKey::Up || key == NamedKey::Down || key == NamedKey::Left ||
                           key == NamedKey::Right;
        return arrow ? shiftedKey(codes.shift) : extendedKey(codes.shift);
    }
    return extendedKey(codes.plain);
}

KeyDecoder::KeyDecoder() {
    addFallbackSequences(*this);
}

void KeyDecoder::addSequence(std::string_view sequence, PcKey key) {
    if (sequence.size() < 2 || sequence[0] != Esc) {
        return;
    }
    sequences_.insert_or_assign(std::string{sequence}, key);
    longestSequence_ = std::max(longestSequence_, sequence.size());
}

bool KeyDecoder::knows(std::string_view sequence) const {
    return sequences_.find(sequence) != sequences_.end();
}

DecodedKey KeyDecoder::decode(std::string_view input, bool inputComplete) const {
    if (input.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(input[0]);
    if (lead == static_cast<unsigned char>(Esc)) {
        return decodeEscape(input, inputComplete);
    }
    if (lead == 127 || lead == static_cast<unsigned char>(BackspaceChar)) {
        return keyOf(characterKey(BackspaceChar), 1);
    }
    if (lead == 0) {
        return keyOf(extendedKey(3), 1); // Ctrl+2 (Ctrl+@) on the PC
    }
    if (lead < 0x80) {
        return keyOf(characterKey(input[0]), 1);
    }
    if (lead < 0xa0) {
        return decodeEightBit(input, inputComplete);
    }
    return decodeUtf8Char(input, inputComplete);
}

// A C1 control byte, which no UTF-8 character starts with: CSI, SS3 and the string
// introducers in their 8-bit forms; any other one is a key without a PC value.
DecodedKey KeyDecoder::decodeEightBit(std::string_view input, bool inputComplete) const {
    switch (static_cast<unsigned char>(input[0])) {
    case 0x9b:
        return decodeCsi(input, 1, inputComplete);
    case 0x8f: {
        std::string sevenBit{Esc, 'O'};
        sevenBit.append(input.substr(1, 3));
        DecodedKey decoded = decodeEscape(sevenBit, inputComplete || input.size() > 4);
        if (decoded.used > 1) {
            --decoded.used;
        }
        return decoded;
    }
    case 0x90: // DCS
    case 0x98: // SOS
    case 0x9d: // OSC
    case 0x9e: // PM
    case 0x9f: // APC
        return opening(DecodedKey::Opens::EightBitString, InputKind::TerminalString, 1);
    default:
        return unknownKey(1);
    }
}

DecodedKey KeyDecoder::decodeEscape(std::string_view input, bool inputComplete) const {
    for (std::size_t length = std::min(input.size(), longestSequence_); length >= 2; --length) {
        const auto found = sequences_.find(input.substr(0, length));
        if (found != sequences_.end()) {
            return keyOf(found->second, length);
        }
    }
    if (input.size() == 1) {
        return inputComplete ? keyOf(characterKey(EscChar), 1) : needMore();
    }
    if (!inputComplete) {
        const auto next = sequences_.lower_bound(input);
        if (next != sequences_.end() && next->first.starts_with(input)) {
            return needMore();
        }
    }
    const char second = input[1];
    if (second == '[') {
        return decodeCsi(input, 2, inputComplete);
    }
    if (isStringIntroducer(second)) {
        // Alone after the escape delay it is Alt and that key; with more it opens a string.
        if (input.size() == 2 && !inputComplete) {
            return needMore();
        }
        if (input.size() > 2) {
            return opening(DecodedKey::Opens::String, InputKind::TerminalString, 2);
        }
    }
    if (second == 'O') {
        return decodeSs3(input, inputComplete);
    }
    if (second == Esc) {
        if (input.size() > 2 && input[2] == Esc) {
            return keyOf(characterKey(EscChar), 1); // Esc Esc Esc...: one Esc at a time
        }
        // Esc, then a whole sequence: Alt with a key (rxvt); no PC key matches it.
        const DecodedKey rest = decode(input.substr(1), inputComplete);
        if (rest.status == DecodedKey::Status::NeedMore) {
            return rest;
        }
        if (rest.overlong) {
            return overlongKey(LongestKeySequence); // the rest's next byte is still to be cut
        }
        if (rest.kind != InputKind::Key) {
            DecodedKey whole = rest; // a mouse report, a string's start...: Alt changes nothing
            ++whole.used;
            return whole;
        }
        return rest.used > 1 ? unknownKey(1 + rest.used) : keyOf(characterKey(EscChar), 1);
    }
    if (const int scan = altLetterScanCode(second); scan != 0) {
        return keyOf(extendedKey(scan), 2);
    }
    if (const int scan = altTopRowScanCode(second); scan != 0) {
        return keyOf(extendedKey(scan), 2);
    }
    if (second == 127 || second == BackspaceChar) {
        return keyOf(extendedKey(AltBackspace), 2);
    }
    if (static_cast<unsigned char>(second) >= 0x80) {
        const DecodedKey rest = decodeUtf8Char(input.substr(1), inputComplete);
        return rest.status == DecodedKey::Status::NeedMore ? rest : unknownKey(1 + rest.used);
    }
    return unknownKey(2);
}

DecodedKey KeyDecoder::decodeUtf8Char(std::string_view input, bool inputComplete) const {
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(input[0]));
    if (length == 0) {
        return unknownKey(1);
    }
    std::size_t valid = 1;
    while (valid < length && valid < input.size() &&
           (static_cast<unsigned char>(input[valid]) & 0xc0) == 0x80) {
        ++valid;
    }
    if (valid < length) {
        const bool cutShort = valid == input.size();
        return cutShort && !inputComplete ? needMore() : unknownKey(valid);
    }
    if (wellFormedUtf8Length(input.substr(0, length), 0) != length) {
        return unknownKey(length); // overlong, a surrogate or beyond U+10FFFF
    }
    return keyOf(characterKey(input.substr(0, length)), length);
}

} // namespace gridward
