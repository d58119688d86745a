#pragma once

#include "catalogue/Catalogue.h"
#include "plan/ObjectDescription.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gridward {

// How an object stands on the plan: one glyph for its kind (a runway or wall shows its
// direction) in the first colour that its description names, on the plan's black ground. A
// second colour is not drawn: no coloured glyph reads on a coloured cell on every theme, and a
// light cell is the current entry's.
struct ObjectLook {
    char glyph = '?';
    std::uint8_t fg = 7; // PC colour, bright where there is a bright form

    bool operator==(const ObjectLook&) const = default;
};

// The look of an object by its catalogue description; an empty description is an object
// the catalogue does not know: '?' in the normal colours.
ObjectLook lookOfDescription(std::string_view description);

// A code's look with what a legend says of it.
struct CodeLook {
    ObjectLook look;
    ObjectKind kind = ObjectKind::Unknown;
    std::optional<ColourName> colour; // the first colour its description names
};

// The looks of the codes of a catalogue, each description read once, when a plan first
// draws its code: they change only when another scheme is loaded (and a table is made
// afresh), while a plan is drawn on every key.
struct LookTable {
    const ObjectCatalogue* catalogue = nullptr;               // none: no code has a look
    mutable std::array<std::optional<CodeLook>, 256> codes{}; // by code byte, as read so far
    mutable std::bitset<256> read;                            // the codes looked up already

    // None for 0 and 255.
    const std::optional<CodeLook>& of(float code) const;
};

LookTable lookTableOf(const ObjectCatalogue& catalogue);

} // namespace gridward
