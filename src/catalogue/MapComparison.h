#pragma once

#include "mapfile/ObjectList.h"

#include <vector>

namespace gridward {

// One difference between two maps, as a person would see it.
struct MapChange {
    enum class Kind {
        Removed, // in the old map only
        Added,   // in the new map only
        Moved,   // the same object, at another place
    };
    Kind kind = Kind::Added;
    int oldEntry = 0; // its entry in the old map; 0 when added
    int newEntry = 0; // its entry in the new map; 0 when removed
    MapObject from{}; // in the old map (as a save writes it)
    MapObject to{};   // in the new map
};

// How two maps differ. Objects are compared as a save writes them (whole numbers) and
// matched as a person would: the same object at the same place is unchanged; of the rest,
// the same object nearest its old place has moved (the closest pairs first); what is left
// is removed or added. Empty entries are no objects. Removed and moved changes come in the
// old map's order, added ones in the new map's, each kind after the other.
struct MapComparison {
    std::vector<MapChange> changes;
    std::vector<bool> changed; // by entry of the new map (0 unused): not the same as before

    bool same() const { return changes.empty(); }
};

// Entries beyond count are not compared; a map read from a file holds at most 85.
MapComparison compareMaps(const ObjectList& before, const ObjectList& after);

// Only which entries of after are not the same object at the same place as one of before
// (moved and added alike), by entry (0 unused): cheap enough for every frame.
std::vector<bool> changedEntries(const ObjectList& before, const ObjectList& after);

} // namespace gridward
