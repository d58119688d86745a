#include "terminal/TerminalLook.h"

#include "console/ColourRole.h"

namespace gridward {

namespace {

// ANSI colour numbers of the PC text colours 0-7 (black, blue, green, cyan, red, magenta,
// brown, light grey); 8-15 are the same colours bright.
constexpr std::array<short, 8> AnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7};

// On a terminal of 256 colours, the bright PC colours whose palette entry many terminals
// make too dark to read on black (rxvt-unicode's blue 0000ff, its dark grey 404040) come
// from the fixed colour cube instead: 5f5fff and 808080. 0 for the others.
short brightFromCube(int pc) {
    switch (pc) {
    case 8:
        return 244;
    case 9:
        return 63;
    default:
        return 0;
    }
}

// The end of an ECMA-48 attribute setting's parameters (digits and semicolons) from pos.
std::size_t parametersEnd(const std::string& text, std::size_t pos) {
    while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == ';')) {
        ++pos;
    }
    return pos;
}

} // namespace

ColourSettings colourSettingsOf(const TerminalCapabilities& caps, bool noColour) {
    using C = Capability;
    ColourSettings settings;
    settings.colour =
        !noColour && caps.colours >= 0 && caps.pairs >= 0 &&
        ((caps.has(C::Setaf) && caps.has(C::Setab)) || (caps.has(C::Setf) && caps.has(C::Setb)));
    // Normal text (7 on 0) takes the terminal's own colours, as the screen left behind
    // after the run does: every blank and normal cell looks the same, and an update needs
    // no colour changes for it. Without them every cell has its colours set.
    settings.terminalDefaults = settings.colour && caps.paletteReset && !caps.setsPairs;
    settings.sixteen = settings.colour && caps.colours >= 16;
    settings.manyColours = settings.colour && caps.colours >= 256;
    return settings;
}

Look CellLookTable::lookOf(const Cell& cell) const {
    // The look depends on the colour bits and the terminal alone; each is worked out once.
    const unsigned background = (cell.bg & 7u) | (cell.bg >= ExactColour ? 8u : 0u);
    const unsigned key = (cell.fg & (Blinking | Underlined | 15u)) | (background << 6);
    LookSlot& slot = looks_[(key * 0x9E3779B1u) >> 26]; // the key's hash: 6 bits, 64 slots
    if (slot.key != key) {
        slot.key = key;
        slot.look = workOutLook(cell);
    }
    return slot.look;
}

Look CellLookTable::workOutLook(const Cell& cell) const {
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 7;
    const bool defaults = settings_.terminalDefaults;
    const bool exact = cell.bg >= ExactColour || !defaults;
    Look look;
    look.blink = (cell.fg & Blinking) != 0;
    look.underline = (cell.fg & Underlined) != 0;
    constexpr PcColours Normal = coloursOf(ColourRole::Normal);
    if (!settings_.colour) {
        // Every bar still stands out: black text on a coloured ground, and the error line,
        // in reverse video; bright text bold. A coloured glyph on a coloured ground (the
        // plan's) keeps to bold, so that only the cursor bar's reverse marks the current entry.
        constexpr PcColours Error = coloursOf(ColourRole::ErrorLine);
        look.reverse = bg != 0 && (fg == 0 || (fg == Error.fg && bg == Error.bg));
        look.bold = fg >= 8;
        return look;
    }
    if (!exact && fg == Normal.bg && bg == Normal.fg) {
        // The normal colours swapped. Normal text has the terminal's own colours, so this
        // is their reverse: on a light theme light grey would all but vanish into white.
        look.reverse = true;
        return look;
    }
    if (!exact && fg == Normal.fg + 8 && bg == Normal.bg) {
        // Bright white on black is bright normal text: the terminal's own colours in bold,
        // where white would vanish into a light theme's background.
        look.bold = true;
        return look;
    }
    look.exact = exact;
    look.fg = AnsiOfPc[static_cast<std::size_t>(fg & 7)];
    look.bg = AnsiOfPc[static_cast<std::size_t>(bg)];
    if (!exact && bg == Normal.bg && fg != Normal.fg) {
        // Coloured text on black stands on the terminal's own background, as normal text
        // does: every blank of that background looks the same.
        look.bg = TerminalBackground;
    }
    if (fg >= 8) {
        if (settings_.manyColours && brightFromCube(fg)) {
            look.fg = brightFromCube(fg);
        } else if (settings_.sixteen) {
            look.fg = static_cast<short>(look.fg + 8);
        } else {
            look.bold = true;
        }
    }
    return look;
}

void CellLookTable::appendLook(std::string& out, const Look& look) const {
    using C = Capability;
    caps_->append(out, C::Sgr0);
    if (look.bold) {
        caps_->append(out, C::Bold);
    }
    if (look.blink) {
        caps_->append(out, C::Blink);
    }
    if (look.underline) {
        caps_->append(out, C::Smul);
    }
    if (look.reverse) {
        caps_->append(out, C::Rev);
    }
    if (settings_.colour && !look.defaultColours()) {
        caps_->appendColour(out, false, look.fg);
        if (look.bg != TerminalBackground) {
            caps_->appendColour(out, true, look.bg);
        }
    }
}

// Attributes taken up one by one and a colour that changes alone; an attribute given up, or
// a colour going back to the terminal's own, takes a reset first.
void CellLookTable::appendLookChange(std::string& out, const Look& from, const Look& to) const {
    using C = Capability;
    const bool colour = settings_.colour;
    const bool attributeDropped = (from.bold && !to.bold) || (from.blink && !to.blink) ||
                                  (from.underline && !to.underline) ||
                                  (from.reverse && !to.reverse);
    const bool fgToDefault = colour && to.defaultColours() && !from.defaultColours();
    const bool bgToDefault = colour && !to.defaultColours() && to.bg < 0 && from.bg >= 0;
    if (attributeDropped || fgToDefault || bgToDefault) {
        appendLook(out, to);
        return;
    }
    const auto turnOn = [&](bool had, bool wants, Capability cap) {
        if (wants && !had) {
            caps_->append(out, cap);
        }
    };
    turnOn(from.bold, to.bold, C::Bold);
    turnOn(from.blink, to.blink, C::Blink);
    turnOn(from.underline, to.underline, C::Smul);
    turnOn(from.reverse, to.reverse, C::Rev);
    if (!colour || to.defaultColours()) {
        return;
    }
    // Default colours stand for white on black: from them, both colours are set.
    const bool fromDefault = from.defaultColours();
    if (fromDefault || from.fg != to.fg) {
        caps_->appendColour(out, false, to.fg);
    }
    if (to.bg >= 0 && (fromDefault || from.bg != to.bg)) {
        caps_->appendColour(out, true, to.bg);
    }
}

void joinAttributeSettings(std::string& out, std::size_t from) {
    int settings = 0;
    for (std::size_t pos = from; pos < out.size(); ++settings) {
        if (out.compare(pos, 2, "\x1b[") != 0) {
            return;
        }
        const std::size_t end = parametersEnd(out, pos + 2);
        if (end == out.size() || out[end] != 'm') {
            return;
        }
        pos = end + 1;
    }
    if (settings < 2) {
        return;
    }
    // The joined form is never longer, so it is written over the settings as they are read.
    std::size_t write = from + 2;
    for (std::size_t pos = from; pos < out.size();) {
        const std::size_t end = parametersEnd(out, pos + 2);
        if (pos > from) {
            out[write++] = ';';
        }
        for (std::size_t i = pos + 2; i < end; ++i) {
            out[write++] = out[i];
        }
        pos = end + 1;
    }
    out[write++] = 'm';
    out.resize(write);
}

} // namespace gridward
