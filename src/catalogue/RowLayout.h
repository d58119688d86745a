#pragma once

#include <string>
#include <string_view>

namespace gridward {

struct MapObject;
struct ObjectCatalogue;

// Row of the list window: IDX, OBJ, DESCRIPTION, X, Y, then offset and three bytes in hex.
inline constexpr std::string_view RowTemplate =
    " ###  ###  \\                             \\   ###   ###    \\\\: \\\\ \\\\ \\\\";
inline constexpr std::string_view ListHeader =
    " IDX  OBJ  DESCRIPTION                        X     Y         FILE    ";

// The printout: pages of 50 rows, each row the list row five columns further right.
inline constexpr int RowsPerPage = 50;
inline constexpr std::string_view PrintRowTemplate =
    "      ###  ###  \\                             \\   ###   ###    \\\\: \\\\ \\\\ \\\\";
// Page header of the printout: file name (33) and page number.
inline constexpr std::string_view PageHeaderTemplate =
    "\\                               \\   WR-WPA Mapfile Scenery Editor -- Page #";
inline constexpr std::string_view PrintColumnHeader =
    "      IDX  OBJ  DESCRIPTION                        X     Y         FILE    ";
inline constexpr std::string_view PrintRuleLine =
    "      ---  ---  -------------------------------   ---   ---    ------------";

// The row of entry number i laid out by a row template (the list window's or the
// printout's): IDX, OBJ, DESCRIPTION, X, Y, and for entries up to 85 the FILE column.
std::string formatObjectRow(const ObjectCatalogue& catalogue, const MapObject& entry, int i,
                            std::string_view rowTemplate);

} // namespace gridward
