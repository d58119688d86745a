#pragma once

#include "catalogue/MapComparison.h"
#include "plan/PlanPicture.h"

#include <array>
#include <string>

namespace gridward {

struct ObjectCatalogue;

// An object as the lines of diff, find and merge name it: "5 Hangar, N/S", the object
// number and the description without colours; "? code 200" for a code the catalogue does not
// list. Its place as a save writes it: "150,84".
std::string objectWords(const MapObject& object, const ObjectCatalogue& catalogue);
// An entry as a save writes it: whole numbers.
MapObject savedObject(const MapObject& object);
std::string placeWords(const MapObject& object);

// One line a change, as gridward-map diff prints them: "- 17 River, N/S at 40,20",
// "+ ...", "> 5 Hangar, N/S from 150,60 to 150,84"; the object number and the description
// without colours, "? code 200" for a code the catalogue does not list.
std::string mapChangeLines(const MapComparison& comparison, const ObjectCatalogue& catalogue);

// The words of objectWords for every code byte, made once for the lines of many maps.
struct ObjectNames {
    std::array<std::string, 256> ofCode;

    const std::string& of(const MapObject& object) const;
};
ObjectNames objectNamesOf(const ObjectCatalogue& catalogue);
std::string mapChangeLines(const MapComparison& comparison, const ObjectNames& names);

// The new map's plan with its changes marked over it: + added, x removed (at its old place),
// @ moved here, . moved from here; a key to the marks under it.
PlanPicture diffPlan(const ObjectList& after, const MapComparison& comparison,
                     const ObjectCatalogue& catalogue, int fieldColumns);
inline constexpr std::string_view DiffPlanKey =
    "+ added   x removed   @ moved here   . moved from\n";

} // namespace gridward
