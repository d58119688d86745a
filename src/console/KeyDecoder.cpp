#include "console/KeyDecoder.h"

#include "base/Utf8.h"
#include "console/Keys.h"

#include <algorithm>
#include <array>
#include <optional>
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
    return {DecodedKey::Status::Key, key, used};
}

DecodedKey unknownKey(std::size_t used) {
    return keyOf(extendedKey(UnknownKeyScanCode), std::max<std::size_t>(used, 1));
}

DecodedKey needMore() {
    return {DecodedKey::Status::NeedMore, {}, 0};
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

// The numbers of a CSI parameter string "n;m"; nullopt when it holds anything else.
std::optional<std::vector<int>> csiParameters(std::string_view text) {
    std::vector<int> numbers{0};
    for (const char c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// The meaning of a whole CSI sequence ESC [ params final.
PcKey csiKey(std::string_view params, char final) {
    const auto numbers = csiParameters(params);
    if (!numbers) {
        return extendedKey(UnknownKeyScanCode);
    }
    const int second = numbers->size() > 1 ? (*numbers)[1] : 0;
    std::optional<NamedKey> key;
    int modifiers = Modifier::None;
    switch (final) {
    case '~':
    case '^': // rxvt: with Ctrl
    case '$': // rxvt: with Shift
    case '@': // rxvt: with Ctrl and Shift
        key = numberKey((*numbers)[0]);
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

bool isParameterByte(char c) {
    return c >= 0x30 && c <= 0x3f;
}

bool isIntermediateByte(char c) {
    return c >= 0x20 && c <= 0x2f;
}

// A sequence cut at LongestKeySequence bytes: one refused key, and the rest is dropped as it
// comes, so no byte of it is looked at twice.
DecodedKey overlongKey() {
    DecodedKey key = unknownKey(LongestKeySequence);
    key.overlong = true;
    return key;
}

// ESC [ ...: parameter bytes, intermediate bytes, one final byte.
DecodedKey decodeCsi(std::string_view input, bool inputComplete) {
    const std::string_view head = input.substr(0, LongestKeySequence);
    std::size_t i = 2;
    while (i < head.size() && isParameterByte(head[i])) {
        ++i;
    }
    const std::size_t paramsEnd = i;
    while (i < head.size() && isIntermediateByte(head[i])) {
        ++i;
    }
    if (i == LongestKeySequence) {
        return overlongKey();
    }
    if (i == input.size()) {
        return inputComplete ? unknownKey(i) : needMore();
    }
    const char final = input[i];
    if (final < 0x40 || final > 0x7e) {
        return unknownKey(i); // broken off; the byte that broke it starts the next key
    }
    if (i != paramsEnd) {
        return unknownKey(i + 1); // intermediate bytes: no key sends them
    }
    return keyOf(csiKey(input.substr(2, paramsEnd - 2), final), i + 1);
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
        return extendedKey(codes.shift);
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
    return decodeUtf8Char(input, inputComplete);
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
        return decodeCsi(input, inputComplete);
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
            return overlongKey();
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
