#include "terminal/TerminalCapabilities.h"

#include "console/KeyDecoder.h"
#include "console/Keys.h"
#include "terminal/ParameterString.h"

#include <array>

// term.h names every capability as a macro; it is kept to this file. Only the terminal
// library (tinfo) is used: setupterm, tigetstr, tigetflag, tigetnum, tiparm, del_curterm.
#include <term.h>

namespace gridward {

namespace {

// The terminfo names of the Capability values, in their order.
constexpr std::array Names{
    "cup",   "cuf",   "cub1",  "hpa",   "vpa",   "ech",   "el",    "clear", "ich1",  "ich",
    "smir",  "rmir",  "smam",  "rmam",  "sgr0",  "bold",  "blink", "smul",  "rev",   "op",
    "setaf", "setab", "setf",  "setb",  "csr",   "ind",   "indn",  "ri",    "rin",   "smglr",
    "smcup", "rmcup", "civis", "cnorm", "bel",   "smkx",  "rmkx",  "BE",    "BD",    "kmous",
    "tsl",   "fsl",
    "khome", "kend",  "kpp",   "knp",   "kcuu1", "kcud1", "kcub1", "kcuf1", "kich1", "kdch1",
    "kcbt",  "kbeg",  "kent",  "kf1",   "kf2",   "kf3",   "kf4",   "kf5",   "kf6",   "kf7",
    "kf8",   "kf9",   "kf10",  "kf11",  "kf12",  "ka1",   "ka3",   "kb2",   "kc1",   "kc3",
};

static_assert(Names.size() == static_cast<std::size_t>(Capability::Count));

// A string of the description in force, or nullptr.
const char* libraryString(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// A padding mark from pos: "$<", a delay (digits, a decimal point), "*" or "/", ">". Its
// length, or 0 where there is none.
std::size_t paddingLength(std::string_view text, std::size_t pos) {
    if (text.compare(pos, 2, "$<") != 0) {
        return 0;
    }
    const std::size_t end = text.find_first_not_of("0123456789.*/", pos + 2);
    return end != std::string_view::npos && end > pos + 2 && text[end] == '>' ? end + 1 - pos : 0;
}

void eraseAll(std::string& text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part)) {
        text.erase(at, part.size());
    }
}

} // namespace

std::string withoutPadding(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (const std::size_t length = paddingLength(text, pos); length > 0) {
            pos += length;
        } else {
            kept += text[pos++];
        }
    }
    return kept;
}

void appendExpandedString(std::string& out, const std::string& value, int a, int b) {
    if (value.empty() || appendPlainExpansion(out, value, a, b)) {
        return;
    }
    if (const char* expanded = tiparm(value.c_str(), a, b)) {
        out += expanded;
    }
}

void TerminalCapabilities::appendExpanded(std::string& out, Capability cap, int a, int b) const {
    appendExpandedString(out, get(cap), a, b);
}

void TerminalCapabilities::appendColour(std::string& out, bool background, int number) const {
    if (number >= 0 && number < 256) {
        const std::string& expanded =
            colourStrings[background ? 1 : 0][static_cast<std::size_t>(number)];
        if (!expanded.empty()) {
            out += expanded;
            return;
        }
    }
    if (has(background ? Capability::Setab : Capability::Setaf)) {
        appendExpanded(out, background ? Capability::Setab : Capability::Setaf, number);
    } else {
        // setf and setb number red and blue the other way round.
        const int swapped = (number & ~5) | ((number & 1) << 2) | ((number & 4) >> 2);
        appendExpanded(out, background ? Capability::Setb : Capability::Setf,
                       number < 8 ? swapped : number);
    }
}

std::optional<TerminalCapabilities> loadTerminalCapabilities(const std::string& term, int fd,
                                                             std::string& error) {
    int status = 0;
    if (setupterm(term.c_str(), fd, &status) != 0) {
        error = status == -1 ? "the terminal database cannot be found"
                             : "unknown terminal type \"" + term + "\"";
        return std::nullopt;
    }
    TerminalCapabilities caps;
    caps.name = term;
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (const char* value = libraryString(Names[i])) {
            caps.strings[i] = withoutPadding(value);
        }
    }
    caps.autoMargins = tigetflag("am") > 0;
    caps.backgroundErase = tigetflag("bce") > 0;
    caps.hardCopy = tigetflag("hc") > 0;
    caps.colours = tigetnum("colors");
    caps.pairs = tigetnum("pairs");
    // (term.h makes a macro of the words lines and columns.)
    const int rowCount = tigetnum("lines");
    const int columnCount = tigetnum("cols");
    caps.size = TerminalSize{rowCount > 0 ? rowCount : 24, columnCount > 0 ? columnCount : 80};
    caps.paletteReset = libraryString("op") != nullptr || libraryString("oc") != nullptr;
    caps.setsPairs = libraryString("initp") != nullptr;
    caps.scp = libraryString("scp") != nullptr;
    del_curterm(cur_term);
    cur_term = nullptr;
    if (!caps.has(Capability::Cup) || caps.hardCopy) {
        error = "the terminal type \"" + term + "\" cannot move the cursor";
        return std::nullopt;
    }
    // The screen never uses the line-drawing characters, so the reset need not choose the
    // normal character set again each time, as xterm's and rxvt's do (3 bytes of every
    // change): that part is sent once, at the start.
    std::string& reset = caps.strings[static_cast<std::size_t>(Capability::Sgr0)];
    caps.originalReset = reset;
    eraseAll(reset, "\x1b(B");
    eraseAll(reset, "\x0f");
    for (const int number : ExpandedColours) {
        for (const bool background : {false, true}) {
            std::string& slot =
                caps.colourStrings[background ? 1 : 0][static_cast<std::size_t>(number)];
            if (number < caps.colours) {
                caps.appendColour(slot, background, number);
            }
        }
    }
    // Without conditions every literal of the address is sent, and each number takes at least
    // one digit, as those of the top left cell do.
    if (caps.get(Capability::Cup).find("%?") == std::string::npos) {
        std::string topLeft;
        caps.appendExpanded(topLeft, Capability::Cup, 0, 0);
        caps.cupLeast = topLeft.size();
    }
    return caps;
}

// Keys are read and decoded here; while the editor has the terminal it is told to send the
// keypad's application sequences and Alt as an Esc prefix (xterm's metaSendsEscape; other
// terminals send that anyway or ignore the request). Eight-bit meta is never asked for: in a
// UTF-8 locale xterm would send Alt+C as the two bytes of a letter with a tilde.
std::string keyModes(const TerminalCapabilities& caps, bool on) {
    std::string out = caps.get(on ? Capability::Smkx : Capability::Rmkx);
    out += on ? "\x1b[?1036h" : "\x1b[?1036l";
    return out;
}

// The description's strings where it has them, else xterm's private mode on a terminal that
// takes such modes (its keypad strings are of them).
std::string pasteMode(const TerminalCapabilities& caps, bool on) {
    if (caps.has(on ? Capability::PasteOn : Capability::PasteOff)) {
        return caps.get(on ? Capability::PasteOn : Capability::PasteOff);
    }
    if (!caps.get(Capability::Smkx).starts_with("\x1b[?")) {
        return {};
    }
    return on ? "\x1b[?2004h" : "\x1b[?2004l";
}

std::string mouseMode(const TerminalCapabilities& caps, bool on) {
    const bool privateModes =
        caps.has(Capability::Kmous) || caps.get(Capability::Smkx).starts_with("\x1b[?");
    if (!privateModes) {
        return {};
    }
    return on ? "\x1b[?1002h\x1b[?1006h" : "\x1b[?1006l\x1b[?1002l";
}

// Normal attributes, cursor, screen, and the keypad, Alt, paste and mouse modes.
std::string crashResetBytes(const TerminalCapabilities& caps) {
    std::string bytes;
    for (const Capability cap : {Capability::Sgr0, Capability::Cnorm, Capability::Rmcup}) {
        caps.append(bytes, cap);
    }
    bytes += keyModes(caps, false);
    bytes += pasteMode(caps, false);
    bytes += mouseMode(caps, false);
    bytes += "\r\n";
    return bytes;
}

void addTerminfoKeys(const TerminalCapabilities& caps, KeyDecoder& decoder) {
    struct Entry {
        Capability cap;
        NamedKey key;
    };
    using C = Capability;
    constexpr std::array<Entry, 24> Entries{{
        {C::Khome, NamedKey::Home}, {C::Kend, NamedKey::End},      {C::Kpp, NamedKey::PgUp},
        {C::Knp, NamedKey::PgDn},   {C::Kcuu1, NamedKey::Up},      {C::Kcud1, NamedKey::Down},
        {C::Kcub1, NamedKey::Left}, {C::Kcuf1, NamedKey::Right},   {C::Kich1, NamedKey::Ins},
        {C::Kdch1, NamedKey::Del},  {C::Kcbt, NamedKey::ShiftTab}, {C::Kbeg, NamedKey::Center},
        {C::Kf1, NamedKey::F1},     {C::Kf2, NamedKey::F2},        {C::Kf3, NamedKey::F3},
        {C::Kf4, NamedKey::F4},     {C::Kf5, NamedKey::F5},        {C::Kf6, NamedKey::F6},
        {C::Kf7, NamedKey::F7},     {C::Kf8, NamedKey::F8},        {C::Kf9, NamedKey::F9},
        {C::Kf10, NamedKey::F10},   {C::Kf11, NamedKey::F11},      {C::Kf12, NamedKey::F12},
    }};
    for (const Entry& entry : Entries) {
        if (caps.has(entry.cap)) {
            decoder.addSequence(caps.get(entry.cap), namedKeyValue(entry.key));
        }
    }
    if (caps.has(C::Kent)) {
        decoder.addSequence(caps.get(C::Kent), characterKey(EnterChar));
    }
    // The keypad's corners and centre. Its application sequences already have the key of
    // their place, which is what the terminals send; a description that names them
    // otherwise (putty's calls keypad 1 "ka1") is not followed there.
    constexpr std::array<Entry, 5> Keypad{{
        {C::Ka1, NamedKey::Home},
        {C::Ka3, NamedKey::PgUp},
        {C::Kb2, NamedKey::Center},
        {C::Kc1, NamedKey::End},
        {C::Kc3, NamedKey::PgDn},
    }};
    for (const Entry& entry : Keypad) {
        if (caps.has(entry.cap) && !decoder.knows(caps.get(entry.cap))) {
            decoder.addSequence(caps.get(entry.cap), namedKeyValue(entry.key));
        }
    }
}

} // namespace gridward
