#include "plan/ObjectLook.h"

#include "base/Rounding.h"
#include "mapfile/ObjectList.h"

#include <array>
#include <string>

namespace gridward {

namespace {

constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Grey = 7;
constexpr std::uint8_t Bright = 8;
constexpr std::uint8_t White = 15;

// A colour word of the descriptions, with the colour it gives as foreground (bright, so it
// shows on a black ground; black itself becomes dark grey) and as background.
struct ColourWord {
    std::string_view word;
    std::uint8_t fg;
    std::uint8_t bg;
};

// "Blu", "Grn" and "Blk" are the short forms of the EGA field, "B/G" (black and grey) the
// Hercules one.
constexpr std::array<ColourWord, 11> ColourWords{{
    {"red", 12, 4},
    {"blue", 9, 1},
    {"blu", 9, 1},
    {"green", 10, 2},
    {"grn", 10, 2},
    {"white", 15, 7},
    {"grey", 7, 7},
    {"g", 7, 7},
    {"black", 8, 0},
    {"blk", 8, 0},
    {"b", 8, 0},
}};

struct KindGlyph {
    std::string_view kind; // the first word of the description
    char glyph;
};

constexpr std::array<KindGlyph, 10> KindGlyphs{{
    {"building", '#'},
    {"hangar", 'H'},
    {"gate", 'n'},
    {"wall", '|'},
    {"runway", '|'},
    {"river", '~'},
    {"lake", 'O'},
    {"mountain", '^'},
    {"field", '%'},
    {"balloon", '*'},
}};

constexpr char WedgeGlyph = 'A';

struct DirectionGlyph {
    std::string_view direction;
    char glyph;
};

constexpr std::array<DirectionGlyph, 4> DirectionGlyphs{{
    {"N/S", '|'},
    {"E/W", '-'},
    {"SW/NE", '/'},
    {"NW/SE", '\\'},
}};

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The description's next word of letters, lower-cased, from at on; empty at the end.
std::string nextWord(std::string_view text, std::size_t& at) {
    while (at < text.size() && !isLetter(text[at])) {
        ++at;
    }
    std::string word;
    while (at < text.size() && isLetter(text[at])) {
        word += lowered(text[at++]);
    }
    return word;
}

const ColourWord* colourWord(std::string_view word) {
    for (const ColourWord& colour : ColourWords) {
        if (colour.word == word) {
            return &colour;
        }
    }
    return nullptr;
}

char glyphOf(std::string_view description, std::string_view kind, bool wedge) {
    if (wedge) {
        return WedgeGlyph;
    }
    for (const KindGlyph& entry : KindGlyphs) {
        if (entry.kind != kind) {
            continue;
        }
        if (kind == "runway" || kind == "wall") {
            for (const DirectionGlyph& direction : DirectionGlyphs) {
                if (description.find(direction.direction) != std::string_view::npos) {
                    return direction.glyph;
                }
            }
        }
        return entry.glyph;
    }
    return '?';
}

} // namespace

ObjectLook lookOfDescription(std::string_view description) {
    std::size_t at = 0;
    const std::string kind = nextWord(description, at);
    // The first colour named is the object's; the ground is the one after "on", else the
    // second one named, else black.
    const ColourWord* first = nullptr;
    const ColourWord* second = nullptr;
    const ColourWord* ground = nullptr;
    bool onNext = false;
    bool wedge = false;
    for (std::string word = nextWord(description, at); !word.empty();
         word = nextWord(description, at)) {
        if (word == "on") {
            onNext = true;
            continue;
        }
        wedge = wedge || word == "wedge";
        const ColourWord* colour = colourWord(word);
        if (colour == nullptr) {
            continue;
        }
        if (onNext) {
            ground = colour;
        } else if (first == nullptr) {
            first = colour;
        } else if (second == nullptr) {
            second = colour;
        }
        onNext = false;
    }
    ObjectLook look;
    look.glyph = glyphOf(description, kind, wedge);
    if (first != nullptr) {
        look.fg = first->fg;
        look.bg = ground != nullptr ? ground->bg : second != nullptr ? second->bg : Black;
        if (look.fg < Bright && (look.fg & Grey) == look.bg) {
            look.fg = static_cast<std::uint8_t>(look.fg + Bright); // grey on white stays seen
        }
        if ((look.fg & Grey) == Black && look.bg == Grey) {
            // Black on white is the cursor bar to the eye, dark grey or not: the object is
            // drawn the other way round, white on black, so that the current entry stands out.
            look.fg = White;
            look.bg = Black;
        }
    }
    return look;
}

std::optional<ObjectLook> objectLook(const ObjectCatalogue& catalogue, float code) {
    const unsigned char byte = toByte(code);
    if (byte == 0 || byte == EmptyCode) {
        return std::nullopt;
    }
    return lookOfDescription(descriptionOf(catalogue, code));
}

} // namespace gridward
