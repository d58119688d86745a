#pragma once

#include "editor/EntryMarks.h"
#include "editor/Redraw.h"

namespace gridward {

class Console;
struct ObjectList;
class UndoHistory;

// U: the last change to the list taken back; R: the last change taken back made again. The
// bar goes to the entry that changed and the status line says what was undone or redone;
// nothing to undo or redo: the alert. A step that moved entries in the list puts the marks
// back as they were before it (undo) or after it (redo).
Redraw undoChange(Console& console, ObjectList& list, UndoHistory& history, EntryMarks& marks);
Redraw redoChange(Console& console, ObjectList& list, UndoHistory& history, EntryMarks& marks);

} // namespace gridward
