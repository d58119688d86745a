#pragma once

#include "editor/Redraw.h"
#include "editor/UndoHistory.h"
#include "mapfile/ObjectList.h"

namespace gridward {

class Console;
struct ObjectCatalogue;

// Each change is one step of the history.

// E: object number, X and Y of the cursor entry, asked on the status line.
ListChange editEntry(Console& console, const ObjectCatalogue& catalogue, ObjectList& list,
                     UndoHistory& history);
// Del, Alt+C: the cursor entry into the clipboard.
ListChange cutEntry(Console& console, ObjectList& list, Clipboard& clipboard, UndoHistory& history);
// Ins, Alt+B: the clipboard in front of the cursor entry.
ListChange pasteEntry(Console& console, ObjectList& list, const Clipboard& clipboard,
                      UndoHistory& history);

} // namespace gridward
