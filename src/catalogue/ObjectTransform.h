#pragma once

#include "mapfile/ObjectList.h"

#include <optional>

namespace gridward {

// A mirror or a turn of objects about the map's centre (127.5, 127.5), X to the east and Y
// to the north.
enum class Turn {
    MirrorX,       // X runs the other way: east and west change places
    MirrorY,       // Y runs the other way: north and south change places
    Quarter,       // a quarter turn clockwise
    Half,          // a half turn
    ThreeQuarters, // three quarters clockwise, a quarter anticlockwise
};

// The code of the same object turned: an object that points one way (N/S, SW/NE, E/W,
// NW/SE) takes the code of its kind that points the new way, an object without a direction
// (a building, a lake, a field, a balloon) and a code the catalogue does not list keep their
// code. None when the catalogue has no such object: a N/S hangar has no E/W form.
std::optional<int> turnedCode(int code, Turn turn);

// Where an object at x, y goes: always within 0..255 when x and y are.
MapObject turnedPlace(const MapObject& object, Turn turn);

} // namespace gridward
