#pragma once

#include "catalogue/Catalogue.h"
#include "mapfile/ObjectList.h"

#include <optional>
#include <string>
#include <string_view>

namespace gridward {

// Tiled's two map formats: TMX (XML) and TMJ (JSON).
enum class TiledFormat { Tmx, Tmj };

// The size of the map Tiled shows: 16 by 16 tiles of 16 pixels, one pixel a unit.
inline constexpr int TiledTiles = 16;
inline constexpr int TiledTileSize = 16;

// The map as a Tiled map: one object layer, named layerName, of point objects in the
// map's order, each named by its description (blanks run together), of the type of its kind
// ("hangar"; "empty" for an empty entry, "unknown" for a code the catalogue does not list),
// with an int property "code". North is up: Tiled's y is 255 - Y, so the plan and Tiled
// agree.
std::string tiledMapText(const ObjectList& list, const ObjectCatalogue& catalogue,
                         TiledFormat format, std::string_view layerName);

// Tiled's object types file (XML): one type for each kind, with its colour and the code
// property, so Tiled shows each kind by its name and colour.
std::string tiledObjectTypesText(const ObjectCatalogue& catalogue);

// The objects of a Tiled map, or why it cannot be a map.
struct TiledImport {
    ObjectList list;
    std::string reason; // empty when read; else names the object at fault
};

// Reads the point objects of every object layer, in the document's order (group layers
// included): the property "code" (a code the catalogue lists, or 255 for an empty entry)
// decides the object, x and y (0..255 after y is turned back) its place; name and type are
// only shown. Fractions are kept for the save to round. At most 85 objects.
TiledImport objectListFromTiled(std::string_view text, TiledFormat format,
                                const ObjectCatalogue& catalogue);

// The format a text is in by its first character past blanks and a byte order mark:
// '<' TMX, '{' TMJ; none for anything else (CSV).
std::optional<TiledFormat> sniffTiledFormat(std::string_view text);

} // namespace gridward
