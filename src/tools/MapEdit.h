#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/MapComparison.h"
#include "catalogue/ObjectTransform.h"
#include "mapfile/ObjectList.h"
#include "plan/ObjectDescription.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// Which objects a batch edit or a search takes: all of them, or those of one object number
// or of one kind, within a rectangle of X and Y (bounds included). Empty entries are never
// taken.
struct ObjectFilter {
    std::optional<int> code;                  // one object, by its code
    std::optional<ObjectKind> kind;           // or every object of a kind
    std::array<int, 4> area{0, 0, 255, 255};  // lowest X, lowest Y, highest X, highest Y
    std::array<ObjectKind, 256> kindOfCode{}; // each code's kind in the catalogue, by code byte
};

// A filter of the objects named by what: an object number of the catalogue or a kind name
// ("hangar"), in any letter case; "" takes every object. Returns the reason it is not one.
std::string parseObjectFilter(std::string_view what, const ObjectCatalogue& catalogue,
                              ObjectFilter& filter);

// The rectangle "X1,Y1,X2,Y2" (corners in either order), or the reason it is not one.
std::string parseArea(std::string_view text, ObjectFilter& filter);

bool takes(const ObjectFilter& filter, const MapObject& object);

// One batch edit of the objects a filter takes.
struct MapEditing {
    enum class Kind { Move, Replace, Delete, Turn };
    Kind kind = Kind::Move;
    int dx = 0;   // Move: added to X
    int dy = 0;   // Move: added to Y
    int code = 0; // Replace: the new object's code
    Turn turn = Turn::MirrorX;
};

// What an edit made of a map.
struct EditOutcome {
    ObjectList list;           // the map edited; as it was when refused
    int refusedEntry = 0;      // the first entry that would leave 0..255, or 0
    MapObject refusedAt{};     // where that entry would have gone
    std::vector<int> unturned; // entries turned whose kind has no form pointing the new way
    // What the edit did, in diff's terms and order: an object that keeps its code and changes
    // its place has moved, one whose code changes is removed and added. Known from the edit
    // itself, so no matching is needed (a turn moves every object).
    MapComparison changes;
};

EditOutcome editMap(const ObjectList& list, const MapEditing& editing, const ObjectFilter& filter);

// The kinds by name, in the order of the kinds.
std::optional<ObjectKind> kindNamed(std::string_view name);

} // namespace gridward
