#pragma once

#include "catalogue/Catalogue.h"
#include "mapfile/ObjectList.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// The kinds of scenery the plan draws with a symbol of their own.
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

// How an object is drawn, read from the words of its description.
struct ObjectLook {
    ObjectKind kind = ObjectKind::Unknown;
    int angle = 0; // degrees clockwise from north: N/S 0, SW/NE 45, E/W 90, NW/SE 135
    std::vector<std::string> colours; // fill colours named, in order, as SVG colour values
    std::string ground;               // colour named after "on" (a field's ground); empty if none
    bool edgesOnly = false;           // drawn as an outline without fill
    bool small = false;
    bool large = false;
    bool raised = false;
    bool roof = false;  // a house with a roof
    bool aloft = false; // a balloon in the air rather than on the ground
};

ObjectLook lookOf(std::string_view description);

// The name of a kind as the legend shows it.
std::string_view kindName(ObjectKind kind);

// Text made safe for SVG content and attributes: markup characters escaped, bytes
// that are not UTF-8 or are control characters replaced by U+FFFD.
std::string xmlEscaped(std::string_view text);

// A plan of the map: the 256 x 256 square with X to the right and Y upwards, one
// <g class="object"> per entry with its symbol and entry number, and a legend.
std::string renderSvgPlan(const ObjectList& list, const ObjectCatalogue& catalogue,
                          std::string_view fileName, std::string_view schemeTag);

} // namespace gridward
