#pragma once

#include "editor/Redraw.h"

namespace gridward {

class Console;
struct ObjectList;
class UndoHistory;

// U: the last change to the list taken back; R: the last change taken back made again. The
// bar goes to the entry that changed and the status line says what was undone or redone;
// nothing to undo or redo: the alert.
Redraw undoChange(Console& console, ObjectList& list, UndoHistory& history);
Redraw redoChange(Console& console, ObjectList& list, UndoHistory& history);

} // namespace gridward
