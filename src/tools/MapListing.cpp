/*
 * Writes an object list as text in three forms: a printout, lines suited to diffs, and CSV. Each
 * walks the entries from 1 to list.count, since entries are numbered from 1, and looks
 * descriptions or numbers up in the catalogue by code. An empty list gives just the headings in
 * the printout and the CSV, and no text at all in the diff form.
 */
#include "tools/MapListing.h"

#include "base/FieldTemplate.h"
#include "base/Rounding.h"
#include "catalogue/RowLayout.h"
#include "tools/Csv.h"

namespace gridward {

std::string mapListText(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::string out;
    out.append(PrintColumnHeader).append("\n");
    out.append(PrintRuleLine).append("\n");
    for (int i = 1; i <= list.count; ++i) {
        out.append(formatObjectRow(catalogue, list.entry(i), i, PrintRowTemplate)).append("\n");
    }
    return out;
}

std::string squeezedBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A blank is dropped only after another blank, so one survives at either end: "  a   b"
        // becomes " a b".
        if (c != ' ' || out.empty() || out.back() != ' ') {
            out += c;
        }
    }
    return out;
}

std::string mapDiffText(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::string out;
    for (int i = 1; i <= list.count; ++i) {
        const MapObject& entry = list.entry(i);
        std::string_view description = descriptionOf(catalogue, entry.code);
        out += std::to_string(objectNumberOf(catalogue, entry.code)) + ' ';
        // An empty description falls back to the code, which keeps different unlisted objects
        // apart.
        out += description.empty() ? "unknown code " + std::to_string(roundHalfEven(entry.code))
                                   : squeezedBlanks(description);
        out += ": X " + std::to_string(roundHalfEven(entry.x)) + ", Y " +
               std::to_string(roundHalfEven(entry.y)) + '\n';
    }
    return out;
}

std::string mapCsvText(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::string out;
    out.append(CsvHeader).append("\r\n");
    for (int i = 1; i <= list.count; ++i) {
        const MapObject& entry = list.entry(i);
        // The fields must follow the order of CsvHeader, because objectListFromCsv finds them by
        // its names.
        out += csvRecord(
            {std::to_string(i), std::to_string(objectNumberOf(catalogue, entry.code)),
             std::to_string(roundHalfEven(entry.code)), std::to_string(roundHalfEven(entry.x)),
             std::to_string(roundHalfEven(entry.y)), descriptionOf(catalogue, entry.code)});
    }
    return out;
}

} // namespace gridward
