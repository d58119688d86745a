#include "terminal/CursesTerminfo.h"

#include "console/KeyDecoder.h"
#include "console/Keys.h"
#include "terminal/ParameterString.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// term.h names every capability as a macro; it is kept to this file.
#include <curses.h>
#include <term.h>

namespace gridward {

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// Keys are read and decoded here, not by curses, so curses' keypad mode (and the key table
// it builds at start) is not used; while the editor has the terminal it is told to send
// the keypad's application sequences, as keypad mode would, and Alt as an Esc prefix
// (xterm's metaSendsEscape; other terminals send that anyway or ignore the request). Eight-bit
// meta is never asked for: in a UTF-8 locale xterm would send Alt+C as the two bytes of a
// letter with a tilde. Written straight to the terminal, outside curses' own output, at
// moments when curses has nothing pending.
std::string keyModes(bool on) {
    const char* value = capability(on ? "smkx" : "rmkx");
    std::string out = value != nullptr ? std::string(value) : std::string();
    out += on ? "\x1b[?1036h" : "\x1b[?1036l";
    return out;
}

// Bracketed-paste mode on or off: the terminal description's strings where it has them, else
// xterm's private mode on a terminal that takes such modes (its keypad strings are of them).
std::string pasteMode(bool on) {
    if (const char* value = capability(on ? "BE" : "BD")) {
        return value;
    }
    const char* keypad = capability("smkx");
    if (keypad == nullptr || !std::string_view{keypad}.starts_with("\x1b[?")) {
        return {};
    }
    return on ? "\x1b[?2004h" : "\x1b[?2004l";
}

void appendCapability(std::string& out, const char* name) {
    if (const char* value = capability(name)) {
        out += value;
    }
}

void appendParameterised(std::string& out, const char* name, int a, int b) {
    appendExpanded(out, capability(name), a, b);
}

namespace {

// A boolean capability of the description in force.
bool hasFlag(const char* name) {
    return tigetflag(name) > 0;
}

} // namespace

TerminalStrings terminalStrings() {
    TerminalStrings strings;
    strings.cup = capability("cup");
    strings.cuf = capability("cuf");
    strings.hpa = capability("hpa");
    strings.vpa = capability("vpa");
    strings.ech = capability("ech");
    strings.el = capability("el");
    strings.sgr0 = capability("sgr0");
    strings.bold = capability("bold");
    strings.blink = capability("blink");
    strings.smul = capability("smul");
    strings.rev = capability("rev");
    strings.bce = hasFlag("bce");
    // Without conditions every literal of the address is sent, and each number takes at least
    // one digit, as those of the top left cell do.
    if (strings.cup != nullptr &&
        std::string_view{strings.cup}.find("%?") == std::string_view::npos) {
        std::string topLeft;
        appendExpanded(topLeft, strings.cup, 0, 0);
        strings.cupLeast = topLeft.size();
    }
    return strings;
}

std::string clearedScreenBytes(int rows, bool colour) {
    const char* clear = capability("clear");
    if (clear == nullptr) {
        return {};
    }
    std::string out;
    appendCapability(out, "smcup");
    appendParameterised(out, "csr", 0, rows - 1);
    appendCapability(out, "sgr0");
    if (colour) {
        appendCapability(out, "op");
    }
    appendCapability(out, "rmir");
    const char* wrapOn = capability("smam");
    const char* wrapOff = capability("rmam");
    if (wrapOn != nullptr && wrapOff != nullptr) {
        out += hasFlag("am") ? wrapOn : wrapOff;
    }
    out += clear;
    return out;
}

void appendExpanded(std::string& out, const char* value, int a, int b) {
    if (value == nullptr || appendPlainExpansion(out, value, a, b)) {
        return;
    }
    if (const char* expanded = tiparm(value, a, b)) {
        out += expanded;
    }
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // the terminal has gone; nothing more to do with it
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The terminal description's key sequences, which take precedence over the built-in ones.
void addTerminfoKeys(KeyDecoder& decoder) {
    struct Entry {
        const char* cap;
        NamedKey key;
    };
    constexpr std::array<Entry, 24> Entries{{
        {"khome", NamedKey::Home}, {"kend", NamedKey::End},      {"kpp", NamedKey::PgUp},
        {"knp", NamedKey::PgDn},   {"kcuu1", NamedKey::Up},      {"kcud1", NamedKey::Down},
        {"kcub1", NamedKey::Left}, {"kcuf1", NamedKey::Right},   {"kich1", NamedKey::Ins},
        {"kdch1", NamedKey::Del},  {"kcbt", NamedKey::ShiftTab}, {"kbeg", NamedKey::Center},
        {"kf1", NamedKey::F1},     {"kf2", NamedKey::F2},        {"kf3", NamedKey::F3},
        {"kf4", NamedKey::F4},     {"kf5", NamedKey::F5},        {"kf6", NamedKey::F6},
        {"kf7", NamedKey::F7},     {"kf8", NamedKey::F8},        {"kf9", NamedKey::F9},
        {"kf10", NamedKey::F10},   {"kf11", NamedKey::F11},      {"kf12", NamedKey::F12},
    }};
    for (const Entry& entry : Entries) {
        if (const char* sequence = capability(entry.cap)) {
            decoder.addSequence(sequence, namedKeyValue(entry.key));
        }
    }
    if (const char* sequence = capability("kent")) {
        decoder.addSequence(sequence, characterKey(EnterChar));
    }
    // The keypad's corners and centre. Its application sequences already have the key of
    // their place, which is what the terminals send; a description that names them
    // otherwise (putty's calls keypad 1 "ka1") is not followed there.
    constexpr std::array<Entry, 5> Keypad{{
        {"ka1", NamedKey::Home},
        {"ka3", NamedKey::PgUp},
        {"kb2", NamedKey::Center},
        {"kc1", NamedKey::End},
        {"kc3", NamedKey::PgDn},
    }};
    for (const Entry& entry : Keypad) {
        const char* sequence = capability(entry.cap);
        if (sequence != nullptr && !decoder.knows(sequence)) {
            decoder.addSequence(sequence, namedKeyValue(entry.key));
        }
    }
}

// What a crash writes to give the terminal back: normal attributes, cursor, screen, and the
// keypad, Alt and paste modes.
std::string mouseMode(bool on) {
    const char* keypad = capability("smkx");
    const bool privateModes = capability("kmous") != nullptr ||
                              (keypad != nullptr && std::string_view{keypad}.starts_with("\x1b[?"));
    if (!privateModes) {
        return {};
    }
    return on ? "\x1b[?1002h\x1b[?1006h" : "\x1b[?1006l\x1b[?1002l";
}

std::string crashResetBytes() {
    std::string bytes;
    for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
        appendCapability(bytes, cap);
    }
    bytes += keyModes(false);
    bytes += pasteMode(false);
    bytes += mouseMode(false);
    bytes += "\r\n";
    return bytes;
}

bool canMoveCursor() {
    const char* cup = tigetstr("cup");
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1) && tigetflag("hc") <= 0;
}

std::string loadTerminalDescription(const std::string& term, int fd, ::term*& loaded) {
    loaded = nullptr;
    int status = 0;
    if (setupterm(term.c_str(), fd, &status) != OK) {
        return status == -1 ? "the terminal database cannot be found"
                            : "unknown terminal type \"" + term + "\"";
    }
    if (!canMoveCursor()) {
        del_curterm(cur_term);
        return "the terminal type \"" + term + "\" cannot move the cursor";
    }
    loaded = cur_term;
    return {};
}

void freeTerminalDescription(::term* loaded) {
    if (loaded != nullptr) {
        del_curterm(loaded);
    }
}

ColourSupport colourSupport() {
    const auto has = [](const char* name) { return capability(name) != nullptr; };
    ColourSupport support;
    support.colours = tigetnum("colors");
    support.colour = support.colours >= 0 && tigetnum("pairs") >= 0 &&
                     ((has("setf") && has("setb")) || (has("setaf") && has("setab")) || has("scp"));
    // A palette reset emptied by keepTerminalPalette is still one for curses.
    support.terminalDefaults = (has("op") || has("oc")) && !has("initp");
    return support;
}

void keepTerminalPalette() {
    // Curses reads its own copy of the description, so the string is emptied in place.
    char* reset = tigetstr("oc");
    if (reset != nullptr && reset != reinterpret_cast<char*>(-1)) {
        reset[0] = '\0';
    }
}

namespace {

// Removes every occurrence of part from a string of the description, in place.
void eraseInPlace(char* text, std::string_view part) {
    std::string kept = text;
    for (std::size_t at = kept.find(part); at != std::string::npos; at = kept.find(part)) {
        kept.erase(at, part.size());
    }
    std::copy(kept.begin(), kept.end(), text);
    text[kept.size()] = '\0';
}

// The clause of sgr that picks the character set by its ninth parameter, "%?%p9%t...%;".
void eraseCharsetClause(char* sgr) {
    const std::string text = sgr;
    const std::size_t start = text.find("%?%p9%t");
    const std::size_t end = start == std::string::npos ? start : text.find("%;", start);
    if (end != std::string::npos) {
        eraseInPlace(sgr, text.substr(start, end + 2 - start));
    }
}

bool present(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// A padding mark from pos: "$<", a delay (digits, a decimal point), "*" or "/",
// ">". Its length, or 0 where there is none.
std::size_t paddingLength(std::string_view text, std::size_t pos) {
    if (text.compare(pos, 2, "$<") != 0) {
        return 0;
    }
    const std::size_t end = text.find_first_not_of("0123456789.*/", pos + 2);
    return end != std::string_view::npos && end > pos + 2 && text[end] == '>' ? end + 1 - pos : 0;
}

void erasePadding(char* text) {
    const std::string_view view{text};
    std::size_t write = 0;
    for (std::size_t pos = 0; pos < view.size();) {
        if (const std::size_t length = paddingLength(view, pos); length > 0) {
            pos += length;
        } else {
            text[write++] = view[pos++];
        }
    }
    text[write] = '\0';
}

} // namespace

void dropPadding() {
    // The description's standard strings, found by their names: tigetstr gives the strings in
    // use, and the public table, a copy of them, only says which have padding.
    const unsigned count = std::min<unsigned>(CUR num_Strings, STRCOUNT);
    for (unsigned i = 0; i < count; ++i) {
        const char* listed = CUR Strings[i];
        if (present(listed) && std::strstr(listed, "$<") != nullptr) {
            char* text = tigetstr(strnames[i]);
            if (present(text)) {
                erasePadding(text);
            }
        }
    }
}

std::string plainAttributeChanges() {
    char* reset = tigetstr("sgr0");
    char* attributes = tigetstr("sgr");
    std::string original = present(reset) ? reset : "";
    if (present(reset)) {
        eraseInPlace(reset, "\x1b(B");
        eraseInPlace(reset, "\x0f");
    }
    if (present(attributes)) {
        eraseCharsetClause(attributes);
    }
    return original;
}

} // namespace gridward
