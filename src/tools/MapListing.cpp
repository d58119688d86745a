#include "tools/MapListing.h"

#include "console/FieldTemplate.h"
#include "editor/Rounding.h"
#include "tools/Csv.h"

namespace gridward {

std::string mapListRow(const ObjectList& list, int i, const ObjectCatalogue& catalogue) {
    const MapObject& entry = list.entry(i);
    double index = i;
    double number = objectNumberOf(catalogue, entry.code);
    std::string_view description = descriptionOf(catalogue, entry.code);
    if (i > FileEntryLimit) {
        return formatWithTemplate(PrintRowTemplate,
                                  {index, number, description, double(entry.x), double(entry.y)});
    }
    return formatWithTemplate(PrintRowTemplate,
                              {index, number, description, double(entry.x), double(entry.y),
                               hexByte(3.0 * i - 3), hexByte(entry.code), hexByte(entry.x),
                               hexByte(entry.y)});
}

std::string mapListText(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::string out;
    out.append(ListColumnHeader).append("\n");
    out.append(ListRuleLine).append("\n");
    for (int i = 1; i <= list.count; ++i) {
        out.append(mapListRow(list, i, catalogue)).append("\n");
    }
    return out;
}

std::string mapCsvText(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::string out;
    out.append(CsvHeader).append("\r\n");
    for (int i = 1; i <= list.count; ++i) {
        const MapObject& entry = list.entry(i);
        out += csvRecord(
            {std::to_string(i), std::to_string(objectNumberOf(catalogue, entry.code)),
             std::to_string(roundHalfEven(entry.code)), std::to_string(roundHalfEven(entry.x)),
             std::to_string(roundHalfEven(entry.y)), descriptionOf(catalogue, entry.code)});
    }
    return out;
}

} // namespace gridward
