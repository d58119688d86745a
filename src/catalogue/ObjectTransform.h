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

// The centre of a turn given doubled, so that it stands on a whole or a half value: the
// centre of the values a to b is a + b. The map's centre is {255, 255}.
struct TurnCentre {
    int doubledX = 255;
    int doubledY = 255;
};

// Where an object at the whole numbers x, y goes under a turn about a centre; the result
// may lie outside 0..255. A quarter turn about a centre on a half value between its X and
// Y (a + b odd) lands half a step off; the quarter rounds down and the three quarters up,
// so that one undoes the other exactly.
MapObject turnedPlace(const MapObject& object, Turn turn, TurnCentre centre);

} // namespace gridward
