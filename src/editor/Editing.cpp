/*
 * Changes the list at its cursor and keeps the undo history and the modified flag in step with it.
 * Each change is recorded with the entry before and after, and the return value tells the caller
 * how much to redraw: Bar when one row changed in place, List when rows have shifted. A refused
 * cut or paste beeps and records nothing.
 */
#include "editor/Editing.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "editor/StatusLine.h"

#include <algorithm>

namespace gridward {

ListChange editEntry(Console& console, const ObjectCatalogue& catalogue, ObjectList& list,
                     UndoHistory& history) {
    MapObject& entry = list.entry(list.cursor);
    // A copy, since entry is a reference that the three prompts overwrite; the one record after
    // them makes the whole edit a single undo step.
    const MapObject before = entry;

    const float number =
        promptNumber(console, "Object", float(objectNumberOf(catalogue, entry.code)), 1.0f,
                     float(catalogue.entryCount));
    // The answer lies in 1..entryCount, or is the current number 0..entryCount.
    const long chosen = std::clamp(roundHalfEven(number), 0L, long(catalogue.entryCount));
    entry.code = float(catalogue.codeOfNumber[static_cast<std::size_t>(chosen)]);
    entry.x = promptNumber(console, "X Coordinate", entry.x, 0.0f, 255.0f);
    entry.y = promptNumber(console, "Y Coordinate", entry.y, 0.0f, 255.0f);

    history.record({ListStep::Kind::Edit, list.cursor, before, entry});
    list.modified = true;
    return ListChange::Bar;
}

ListChange cutEntry(Console& console, ObjectList& list, Clipboard& clipboard,
                    UndoHistory& history) {
    // The only entry is blanked instead of removed, so a cut never empties the list; the clipboard
    // keeps its earlier contents.
    if (list.count == 1) {
        if (list.entry(1).code == EmptyCode) {
            alertBeep(console);
            return ListChange::Nothing;
        }
        history.record({ListStep::Kind::Clear, 1, list.entry(1), EmptyEntry});
        list.entry(1) = EmptyEntry;
        list.modified = true;
        return ListChange::Bar;
    }
    clipboard = list.entry(list.cursor);
    history.record({ListStep::Kind::Cut, list.cursor, clipboard, EmptyEntry});
    if (list.cursor < list.count) {
        for (int i = list.cursor; i < list.count; ++i) {
            list.entry(i) = list.entry(i + 1);
        }
    } else {
        // The last entry was cut, so the cursor steps back to the new last one, and the window
        // follows if that lies above it.
        --list.cursor;
        if (list.cursor < list.top) {
            list.top = list.cursor;
        }
    }
    --list.count;
    list.modified = true;
    return ListChange::List;
}

ListChange pasteEntry(Console& console, ObjectList& list, const Clipboard& clipboard,
                      UndoHistory& history) {
    if (list.count >= ListCapacity) {
        alertBeep(console);
        return ListChange::Nothing;
    }
    // Runs from the end down so that no entry is overwritten before it is copied: with 3 entries
    // and the cursor on 2, 3 goes to 4, then 2 to 3.
    for (int i = list.count; i >= list.cursor; --i) {
        list.entry(i + 1) = list.entry(i);
    }
    list.entry(list.cursor) = clipboard;
    ++list.count;
    history.record({ListStep::Kind::Paste, list.cursor, EmptyEntry, clipboard});
    list.modified = true;
    return ListChange::List;
}

} // namespace gridward
