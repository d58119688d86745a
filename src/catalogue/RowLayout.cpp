/*
 * Lays out one map entry as a text row, looking its code up in the catalogue and leaving the
 * column layout to the caller's template.
 */
#include "catalogue/RowLayout.h"

#include "base/FieldTemplate.h"
#include "catalogue/Catalogue.h"
#include "mapfile/ObjectList.h"

namespace gridward {

std::string formatObjectRow(const ObjectCatalogue& catalogue, const MapObject& entry, int i,
                            std::string_view rowTemplate) {
    // A code not in the catalogue gives number 0, whose text is empty, so the row still appears.
    const int number = objectNumberOf(catalogue, entry.code);
    const std::string_view description = catalogue.descriptionOfNumber[number];
    if (i > FileEntryLimit) {
        return formatWithTemplate(rowTemplate, {double(i), double(number), description,
                                                double(entry.x), double(entry.y)});
    }
    // Records take three bytes: entry 1 starts at 00, entry 85 at 252, hex FC, so one byte holds
    // the offset.
    const std::string offset = hexByte((i - 1) * 3);
    const std::string code = hexByte(entry.code);
    const std::string x = hexByte(entry.x);
    const std::string y = hexByte(entry.y);
    return formatWithTemplate(rowTemplate, {double(i), double(number), description, double(entry.x),
                                            double(entry.y), offset, code, x, y});
}

} // namespace gridward
