/*
 * Fills the screen with the whole catalogue in two columns, each read downwards, and waits for a
 * key. The list screen has been overwritten by then, so the result is List even though no entry
 * changed.
 */
#include "editor/ObjectListScreen.h"

#include "base/FieldTemplate.h"
#include "catalogue/Catalogue.h"
#include "console/Console.h"
#include "editor/StatusLine.h"

#include <string>

namespace gridward {

ListChange showObjectList(Console& console, const ObjectCatalogue& catalogue) {
    drawTitleBar(console);
    console.setColour(ColourRole::Header);
    console.setCursor(3, 1);
    console.putText(ObjectListHeading);
    console.setCursor(3, 41);
    console.putText(ObjectListHeading);
    console.setColour(ColourRole::Normal);

    // Rounded up, so an odd count leaves the right column one row short: 5 entries give 3 rows,
    // entry 3 stands at row 6, column 1, and entry 4 at row 4, column 41.
    const int rowsPerColumn = (catalogue.entryCount + 1) / 2;
    for (int k = 1; k <= catalogue.entryCount; ++k) {
        const int row = 4 + (k - 1) % rowsPerColumn;
        const int column = 1 + 40 * ((k - 1) / rowsPerColumn);
        const auto number = static_cast<std::size_t>(k);
        const std::string code = hexByte(catalogue.codeOfNumber[number]);
        console.setCursor(row, column);
        console.putLine(formatWithTemplate(
            ObjectRowTemplate, {code, double(k), catalogue.descriptionOfNumber[number]}));
    }
    console.putLine("");
    console.putLine("");

    const std::string footer = std::string(" Listed colors are for ") +
                               std::string(displayScheme(catalogue.currentScheme).longName) + ".";
    console.setColour(ColourRole::Header);
    console.putLine(fittedText(footer, StatusWidth));
    console.setColour(ColourRole::Normal);
    waitAnyKey(console);
    return ListChange::List;
}

} // namespace gridward
