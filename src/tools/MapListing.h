#pragma once

#include "catalogue/Catalogue.h"
#include "mapfile/ObjectList.h"

#include <string>
#include <string_view>

namespace gridward {

// Header of the exported CSV.
inline constexpr std::string_view CsvHeader = "index,object,code,x,y,description";

// The column headings of the printout and one printed row for each entry, every
// line ended by LF.
std::string mapListText(const ObjectList& list, const ObjectCatalogue& catalogue);

// A description with each run of blanks as one blank: the runs line words up in the
// editor's columns, and only widen a text set in another font.
std::string squeezedBlanks(std::string_view text);

// The text form made for diffs: one line per object with its object number, its
// description (runs of blanks as one), X and Y, and LF line ends; no entry numbers,
// offsets or padding, so one inserted, deleted or moved object changes one line.
std::string mapDiffText(const ObjectList& list, const ObjectCatalogue& catalogue);

// The header and one CSV record for each entry, values as whole numbers.
std::string mapCsvText(const ObjectList& list, const ObjectCatalogue& catalogue);

} // namespace gridward
