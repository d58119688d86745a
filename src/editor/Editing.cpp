#include "editor/Editing.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "editor/StatusLine.h"

#include <algorithm>

namespace gridward {

ListChange editEntry(Console& console, const ObjectCatalogue& catalogue, ObjectList& list) {
    MapObject& entry = list.entry(list.cursor);

    const float number =
        promptNumber(console, "Object", float(objectNumberOf(catalogue, entry.code)), 1.0f,
                     float(catalogue.entryCount));
    // The answer lies in 1..entryCount, or is the current number 0..entryCount.
    const long chosen = std::clamp(roundHalfEven(number), 0L, long(catalogue.entryCount));
    entry.code = float(catalogue.codeOfNumber[static_cast<std::size_t>(chosen)]);
    entry.x = promptNumber(console, "X Coordinate", entry.x, 0.0f, 255.0f);
    entry.y = promptNumber(console, "Y Coordinate", entry.y, 0.0f, 255.0f);

    list.modified = true;
    return ListChange::Bar;
}

ListChange cutEntry(Console& console, ObjectList& list, Clipboard& clipboard) {
    if (list.count == 1) {
        if (list.entry(1).code == EmptyCode) {
            alertBeep(console);
            return ListChange::Nothing;
        }
        list.entry(1) = EmptyEntry;
        list.modified = true;
        return ListChange::Bar;
    }
    clipboard = list.entry(list.cursor);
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
    list.modified = true;
    return ListChange::List;
}

ListChange pasteEntry(Console& console, ObjectList& list, const Clipboard& clipboard) {
    if (list.count >= ListCapacity) {
        alertBeep(console);
        return ListChange::Nothing;
    }
    for (int i = list.count; i >= list.cursor; --i) {
        list.entry(i + 1) = list.entry(i);
    }
    list.entry(list.cursor) = clipboard;
    ++list.count;
    list.modified = true;
    return ListChange::List;
}

} // namespace gridward
