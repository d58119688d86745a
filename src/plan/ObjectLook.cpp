#include "plan/ObjectLook.h"

#include "base/Rounding.h"
#include "mapfile/ObjectList.h"
#include "plan/ObjectDescription.h"


namespace gridward {

namespace {

constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Grey = 7;
constexpr std::uint8_t Bright = 8;
constexpr std::uint8_t White = 15;

// A colour as a foreground (bright, so it shows on a black ground; black itself becomes dark
// grey) and as a background.
struct PcColour {
    std::uint8_t fg;
    std::uint8_t bg;
};

PcColour pcColourOf(ColourName colour) {
    switch (colour) {
    case ColourName::Red:
        return {12, 4};
    case ColourName::Blue:
    case ColourName::DarkBlue:
        return {9, 1};
    case ColourName::Green:
        return {10, 2};
    case ColourName::White:
        return {15, 7};
    case ColourName::Grey:
        return {7, 7};
    case ColourName::Black:
        return {8, 0};
    }
    return {7, 0};
}

// One glyph a kind; a runway or a wall shows its direction.
char glyphOf(const ObjectDescription& read) {
    switch (read.kind) {
    case ObjectKind::Building:
        return '#';
    case ObjectKind::Hangar:
        return 'H';
    case ObjectKind::Gate:
        return 'n';
    case ObjectKind::Wall:
    case ObjectKind::Runway:
        return read.angle == 45 ? '/' : read.angle == 90 ? '-' : read.angle == 135 ? '\\' : '|';
    case ObjectKind::River:
        return '~';
    case ObjectKind::Lake:
        return 'O';
    case ObjectKind::Mountain:
        return '^';
    case ObjectKind::Wedge:
        return 'A';
    case ObjectKind::Field:
        return '%';
    case ObjectKind::Balloon:
        return '*';
    case ObjectKind::Unknown:
        break;
    }
    return '?';
}

} // namespace

ObjectLook lookOfDescription(std::string_view description) {
    const ObjectDescription read = readDescription(description);
    ObjectLook look;
    look.glyph = glyphOf(read);
    if (!read.colours.empty()) {
        // The first colour named is the object's; the ground is the one after "on", else the
        // second one named, else black.
        look.fg = pcColourOf(read.colours[0]).fg;
        look.bg = read.ground                ? pcColourOf(*read.ground).bg
                  : read.colours.size() > 1 ? pcColourOf(read.colours[1]).bg
                                            : Black;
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
