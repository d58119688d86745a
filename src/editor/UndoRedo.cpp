/*
 * Runs one undo or redo and turns its outcome into a message and a redraw request. The history
 * changes the list first, while the arguments of showStep are evaluated. showStep then sets the
 * marks and the bar from the returned step, or only sounds the alert and reports when there was
 * none.
 */
#include "editor/UndoRedo.h"

#include "editor/Navigation.h"
#include "editor/StatusLine.h"
#include "editor/UndoHistory.h"

#include <optional>
#include <string>

namespace gridward {

namespace {

Redraw showStep(Console& console, ObjectList& list, const std::optional<ListStep>& step,
                std::string_view done, std::string_view nothing, EntryMarks& marks, bool undone) {
    if (!step) {
        alertBeep(console);
        Redraw redraw;
        redraw.message = nothing;
        return redraw;
    }
    // Edits, moves of one entry and clears leave the marks as they are now.
    if (stepSetsMarks(*step)) {
        marks = undone ? step->marksBefore : step->marksAfter;
    }
    goToEntry(list, step->index);
    Redraw redraw{ListChange::List};
    // Built by appending, where GCC's Release optimiser warned falsely of overlapping copies.
    redraw.message.append(" ").append(done).append(": ").append(describeStep(*step));
    return redraw;
}

} // namespace

Redraw undoChange(Console& console, ObjectList& list, UndoHistory& history, EntryMarks& marks) {
    return showStep(console, list, history.undo(list), "Undone", " Nothing to undo.", marks, true);
}

Redraw redoChange(Console& console, ObjectList& list, UndoHistory& history, EntryMarks& marks) {
    return showStep(console, list, history.redo(list), "Redone", " Nothing to redo.", marks, false);
}

} // namespace gridward
