#pragma once

#include "catalogue/Catalogue.h"
#include "editor/ObjectList.h"

#include <string>
#include <string_view>

namespace gridward {

// Headings of the printed list, shown above the rows of the map list.
inline constexpr std::string_view ListColumnHeader =
    "      IDX  OBJ  DESCRIPTION                        X     Y         FILE    ";
inline constexpr std::string_view ListRuleLine =
    "      ---  ---  -------------------------------   ---   ---    ------------";

// Header of the exported CSV.
inline constexpr std::string_view CsvHeader = "index,object,code,x,y,description";

// Entry i as a printed row: IDX to Y, then for i <= 85 its offset and bytes in hex.
std::string mapListRow(const ObjectList& list, int i, const ObjectCatalogue& catalogue);

// The headings and one row for each entry, every line ended by LF.
std::string mapListText(const ObjectList& list, const ObjectCatalogue& catalogue);

// The header and one CSV record for each entry, values as whole numbers.
std::string mapCsvText(const ObjectList& list, const ObjectCatalogue& catalogue);

} // namespace gridward
