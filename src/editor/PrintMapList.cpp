#include "editor/PrintMapList.h"

#include "base/FieldTemplate.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/StatusLine.h"

#include <string>

namespace gridward {

namespace {

int printPageHeading(App& app, int pageNumber) {
    Console& console = app.console;
    const std::string header =
        formatWithTemplate(PageHeaderTemplate, {app.loop.fileName, double(pageNumber)});
    int error = console.printerLine(header);
    if (error == 0) {
        error = console.printerLine("");
    }
    if (error == 0) {
        error = console.printerLine(PrintColumnHeader);
    }
    if (error == 0) {
        error = console.printerLine(PrintRuleLine);
    }
    return error;
}

// Sends every page; the code of the first failure, or 0.
int printPages(App& app) {
    Console& console = app.console;
    int pageRow = 0;
    int pageNumber = 0;
    for (int i = 1; i <= app.list.count; ++i) {
        if (pageRow == 0) {
            ++pageNumber;
            if (const int error = printPageHeading(app, pageNumber); error != 0) {
                return error;
            }
        }
        if (const int error = console.printerLine(
                formatObjectRow(app.catalogue, app.list.entry(i), i, PrintRowTemplate));
            error != 0) {
            return error;
        }
        pageRow = (pageRow + 1) % RowsPerPage;
        if (pageRow == 0) {
            if (const int error = console.printerPut(std::string(1, FormFeed)); error != 0) {
                return error;
            }
        }
    }
    if (pageRow != 0) {
        return console.printerPut(std::string(1, FormFeed));
    }
    return 0;
}

} // namespace

void printMapList(App& app) {
    Console& console = app.console;
    showStatus(console, PrintingMessage, ColourRole::PrintingMessage);
    console.flush(); // the message shows while a slow printer takes the pages
    if (const int error = printPages(app); error != 0) {
        showError(console, "Unable to print!", error);
        waitAnyKey(console);
    }
}

} // namespace gridward
