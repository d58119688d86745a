#include "editor/Editing.h"

#include "base/Rounding.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/StatusLine.h"

#include <algorithm>

namespace gridward {

void editEntry(App& app) {
    ObjectList& list = app.list;
    const ObjectCatalogue& catalogue = app.catalogue;
    MapObject& entry = list.entry(list.cursor);

    const float number =
        promptNumber(app.console, "Object", float(objectNumberOf(catalogue, entry.code)), 1.0f,
                     float(catalogue.entryCount));
    // The answer lies in 1..entryCount, or is the current number 0..entryCount.
    const long chosen = std::clamp(roundHalfEven(number), 0L, long(catalogue.entryCount));
    entry.code = float(catalogue.codeOfNumber[static_cast<std::size_t>(chosen)]);
    entry.x = promptNumber(app.console, "X Coordinate", entry.x, 0.0f, 255.0f);
    entry.y = promptNumber(app.console, "Y Coordinate", entry.y, 0.0f, 255.0f);

    moveCursorBar(app, list.top, list.cursor);
    showStatus(app.console, catalogue.statusTitle, ColourRole::StatusTitle);
    list.modified = true;
}

void cutEntry(App& app) {
    ObjectList& list = app.list;
    if (list.count == 1) {
        if (list.entry(1).code == EmptyCode) {
            alertBeep(app.console);
            return;
        }
        list.entry(1) = EmptyEntry;
        moveCursorBar(app, list.top, list.cursor);
        list.modified = true;
        return;
    }
    app.clipboard = list.entry(list.cursor);
    if (list.cursor < list.count) {
        for (int i = list.cursor; i < list.count; ++i) {
            list.entry(i) = list.entry(i + 1);
        }
    } else {
        --list.cursor;
        if (list.cursor < list.top) {
            list.top = list.cursor;
        }
    }
    --list.count;
    redrawListScreen(app);
    list.modified = true;
}

void pasteEntry(App& app) {
    ObjectList& list = app.list;
    if (list.count >= ListCapacity) {
        alertBeep(app.console);
        return;
    }
    for (int i = list.count; i >= list.cursor; --i) {
        list.entry(i + 1) = list.entry(i);
    }
    list.entry(list.cursor) = app.clipboard;
    ++list.count;
    redrawListScreen(app);
    list.modified = true;
}

} // namespace gridward
