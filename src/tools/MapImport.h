#pragma once

#include "catalogue/Catalogue.h"
#include "mapfile/ObjectList.h"
#include "tools/Csv.h"

#include <string>
#include <string_view>

namespace gridward {

// The entries a CSV text describes, or the first reason it cannot be imported.
struct ImportOutcome {
    ObjectList list;
    int faultLine = 0;  // line of the CSV text the refusal is about; 0 when imported
    std::string reason; // why the text was refused; empty when imported
    int readError = 0;  // errno of a failed read of the CSV, which the refusal comes from
};

// Builds a list from a CSV text with a header line. Columns are found by name,
// in any order and letter case, others ignored: x and y (0 to 255), and code (1
// to 255) or object (an object number of the catalogue); given both, they must
// name the same object. Coordinates keep their fraction; the save rounds them.
// Reads the stream only as far as it must: the first refused record ends the read.
ImportOutcome objectListFromCsv(CsvStream& stream, const ObjectCatalogue& catalogue);
ImportOutcome objectListFromCsv(std::string_view text, const ObjectCatalogue& catalogue);

} // namespace gridward
