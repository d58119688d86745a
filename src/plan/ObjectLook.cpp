#include "plan/ObjectLook.h"

#include "base/Rounding.h"
#include "mapfile/ObjectList.h"
#include "plan/ObjectDescription.h"

namespace gridward {

namespace {

// A colour as a glyph on black: the bright form, so that it shows (black itself becomes dark
// grey, and grey stays light grey, below white).
std::uint8_t pcColourOf(ColourName colour) {
    switch (colour) {
    case ColourName::Red:
        return 12;
    case ColourName::Blue:
    case ColourName::DarkBlue:
        return 9;
    case ColourName::Green:
        return 10;
    case ColourName::White:
        return 15;
    case ColourName::Grey:
        return 7;
    case ColourName::Black:
        return 8;
    }
    return 7;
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
        // A wall or runway without a named direction has angle 0, so it draws as '|', like N/S.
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

// The look of a description already read.
ObjectLook lookOf(const ObjectDescription& read) {
    ObjectLook look;
    look.glyph = glyphOf(read);
    // With no colour named the default 7 stays; a ground colour is not used in its place.
    if (!read.colours.empty()) {
        look.fg = pcColourOf(read.colours[0]);
    }
    return look;
}

} // namespace

ObjectLook lookOfDescription(std::string_view description) {
    return lookOf(readDescription(description));
}

// Fills the mutable cache although it is const, so calls on one table must not overlap in several
// threads. The reference returned points into the table.
const std::optional<CodeLook>& LookTable::of(float code) const {
    const unsigned char byte = toByte(code);
    // The bit is kept apart from codes because none is an answer too: 0, 255 and a missing
    // catalogue are also settled at the first request. Setting catalogue later does not renew
    // bytes already marked.
    if (!read[byte]) {
        read[byte] = true;
        if (catalogue != nullptr && byte != 0 && byte != EmptyCode) {
            const ObjectDescription description =
                readDescription(descriptionOf(*catalogue, float(byte)));
            CodeLook& entry = codes[byte].emplace();
            entry.look = lookOf(description);
            entry.kind = description.kind;
            // Without a named colour this stays empty, though look.fg is then 7, the same as for
            // grey.
            if (!description.colours.empty()) {
                entry.colour = description.colours.front();
            }
        }
    }
    return codes[byte];
}

LookTable lookTableOf(const ObjectCatalogue& catalogue) {
    LookTable table;
    table.catalogue = &catalogue;
    return table;
}

} // namespace gridward
