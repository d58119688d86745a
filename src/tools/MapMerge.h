#pragma once

#include "mapfile/ObjectList.h"

#include <optional>
#include <vector>

namespace gridward {

// An object that the two sides changed differently, or an addition the map has no room for.
struct MergeConflict {
    bool noRoom = false; // an added object past the 85 a map holds; it is left out
    int baseEntry = 0;   // its entry in the base map; 0 for an addition
    MapObject base{};    // in the base map, as a save writes it
    // What each side made of it: the object where it is now, none when removed. For an
    // addition without room, theirs holds the object.
    std::optional<MapObject> ours;
    std::optional<MapObject> theirs;
};

// The three-way merge of two maps that both come from base, objects matched as
// compareMaps matches them; a removal and an addition at the same place on one side are
// one object changed into another. A change made on one side only is taken, the same change
// on both sides once; an object moved, changed or removed differently on the two sides is a
// conflict, for which ours is kept. The result keeps ours' order, with theirs' additions
// after it (those that ours added too, at the same place, once).
struct MapMerge {
    ObjectList list;
    std::vector<MergeConflict> conflicts; // in base order, those without room last
};

MapMerge mergeMaps(const ObjectList& base, const ObjectList& ours, const ObjectList& theirs);

} // namespace gridward
