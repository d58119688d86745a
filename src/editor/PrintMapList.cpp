/*
 * Prints the list page by page and reports at most one error, at the end. printMapList shows the
 * message, runs printPages, ends the print job whatever came of it, and waits for a key if
 * something failed. printPages sends a heading, the rows and a form feed for each page, and stops
 * at the first call that fails.
 */
#include "editor/PrintMapList.h"

#include "base/FieldTemplate.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/StatusLine.h"

#include <string>

namespace gridward {

namespace {

ErrorCode printPageHeading(App& app, int pageNumber) {
    Console& console = app.console;
    const std::string header =
        formatWithTemplate(PageHeaderTemplate, {app.loop.fileName, double(pageNumber)});
    ErrorCode error = console.printerLine(header);
    if (error == ErrorCode::None) {
        error = console.printerLine("");
    }
    if (error == ErrorCode::None) {
        error = console.printerLine(PrintColumnHeader);
    }
    if (error == ErrorCode::None) {
        error = console.printerLine(PrintRuleLine);
    }
    return error;
}

// Sends every page; the code of the first failure, or None.
ErrorCode printPages(App& app) {
    Console& console = app.console;
    int pageRow = 0;
    int pageNumber = 0;
    for (int i = 1; i <= app.list.count; ++i) {
        // Zero means no page is open, so a heading is sent only when a row is due after it; an
        // empty list sends no page at all.
        if (pageRow == 0) {
            ++pageNumber;
            if (const ErrorCode error = printPageHeading(app, pageNumber);
                error != ErrorCode::None) {
                return error;
            }
        }
        if (const ErrorCode error = console.printerLine(
                formatObjectRow(app.catalogue, app.list.entry(i), i, PrintRowTemplate));
            error != ErrorCode::None) {
            return error;
        }
        // With 50 rows a page, entry 50 brings this back to 0 and ends the page here; the feed
        // after the loop is then skipped, so no blank sheet follows. With 51, that feed ends the
        // second page.
        pageRow = (pageRow + 1) % RowsPerPage;
        if (pageRow == 0) {
            if (const ErrorCode error = console.printerPut(std::string(1, FormFeed));
                error != ErrorCode::None) {
                return error;
            }
        }
    }
    if (pageRow != 0) {
        return console.printerPut(std::string(1, FormFeed));
    }
    return ErrorCode::None;
}

} // namespace

void printMapList(App& app) {
    Console& console = app.console;
    showStatus(console, PrintingMessage, ColourRole::PrintingMessage);
    console.flush(); // the message shows while a slow printer takes the pages
    ErrorCode error = printPages(app);
    // A spooler prints what came, a failed printout too; its own failure comes after the pages'.
    if (const ErrorCode ended = console.printerEndJob(); error == ErrorCode::None) {
        error = ended;
    }
    if (error != ErrorCode::None) {
        showError(console, "Unable to print!", error);
        waitAnyKey(console);
    }
}

} // namespace gridward
