#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// The kinds of scenery, each drawn with a glyph or a symbol of its own.
enum class ObjectKind {
    Building,
    Hangar,
    Gate,
    Wall,
    Runway,
    River,
    Lake,
    Mountain,
    Wedge,
    Field,
    Balloon,
    Unknown, // a code the catalogue does not list
};

// The colour words of the descriptions ("Blu", "Grn", "Blk" and the "B/G" of the Hercules
// field are short forms; "Dk Blue" is dark blue).
enum class ColourName { Red, Blue, DarkBlue, Green, White, Grey, Black };

// What a catalogue description says of an object, read once from its words.
struct ObjectDescription {
    ObjectKind kind = ObjectKind::Unknown;
    int angle = 0; // degrees clockwise from north: N/S 0, SW/NE 45, E/W 90, NW/SE 135
    std::vector<ColourName> colours;  // the colours named, in order, but the ground
    std::optional<ColourName> ground; // the colour named after "on" (a field's ground)
    bool edgesOnly = false;           // drawn as an outline without fill
    bool small = false;
    bool large = false;
    bool raised = false;
    bool roof = false;  // a house with a roof
    bool aloft = false; // a balloon in the air rather than on the ground

    bool operator==(const ObjectDescription&) const = default;
};

// The description's words read; an empty or unknown one is of the Unknown kind.
ObjectDescription readDescription(std::string_view description);

// The name of a kind, and of a colour, as a legend shows them: "hangar", "dark blue".
std::string_view kindName(ObjectKind kind);
std::string_view colourWord(ColourName colour);

// A description without the words that only say how it looks in a scheme (its colours, the
// Hercules "Edges Only" and stripes), blanks run together: "Hangar, N/S" of "Hangar,   N/S,
// Red", "Building, House w/Roof" of "Building, Red House w/Roof". The object is the same in
// every scheme; its look is not.
std::string briefDescription(std::string_view description);

} // namespace gridward
