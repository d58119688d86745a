#pragma once

#include "mapfile/ObjectList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

struct ObjectCatalogue;

// The text form of one object, as `gridward-map text` writes it: its object number, its
// description (runs of blanks as one), X and Y as a save writes them, without a line end:
// "9 Runway, N/S, Red/Blue: X 10, Y 20". A code the catalogue does not list reads
// "0 unknown code 200: X 1, Y 2".
std::string objectLine(const ObjectCatalogue& catalogue, const MapObject& object);

// The objects of lines of that form, in order (LF, CR LF or CR ends, blank lines passed by).
// The object number decides the code; its words must be the description of that number
// in one of the schemes. None when a line does not read so, or when there is no object.
std::optional<std::vector<MapObject>> objectsOfLines(const ObjectCatalogue& catalogue,
                                                     std::string_view text);

} // namespace gridward
