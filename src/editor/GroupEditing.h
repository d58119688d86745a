#pragma once

#include "catalogue/ObjectTransform.h"
#include "editor/Redraw.h"
#include "editor/UndoHistory.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

struct App;

// The commands of the clipboard and the moves, for the marked entries when there are any,
// else for the current entry exactly as the single-entry commands do. Each change is one
// step of the history, which keeps the marks around it.

// Del, Alt+C: every marked entry into the clipboard, in list order, and out of the list; a
// list left without entries holds one empty entry.
Redraw cutCommand(App& app);
// Ins, Alt+B: the whole clipboard in front of the current entry, in order; a clipboard of
// more than one entry, or a paste with marks, marks what it pasted (and only that). A paste
// past the list's capacity pastes nothing and sounds the alert.
Redraw pasteCommand(App& app);
// Y: the marked entries (or the current one) into the clipboard, and their text form onto
// the terminal's clipboard where it takes one; the list is left as it is.
Redraw copyCommand(App& app);
// Shift/Ctrl+arrows: the marked entries all move by dx, dy (Y upwards), from the whole
// numbers a save writes; at a bound the whole group stops with the alert, keeping its shape.
// A run of such moves of the same marks is one step. Without marks, nudgeEntry.
Redraw nudgeCommand(App& app, int dx, int dy);
// | _ < >: the marked entries (all entries with an object when none is marked) mirrored or
// turned about the centre of their extent, objects taking their turned form from the
// catalogue; refused whole with the alert when an object would leave the map.
Redraw transformCommand(App& app, Turn turn);

// Puts objects in front of the current entry, marked (the only marks), as one step; the
// alert and nothing done when the list has no room for them all.
Redraw insertObjects(App& app, const std::vector<MapObject>& objects, ListStep::Action action);
// A paste of text on the list: object lines (the `gridward-map text` form) are inserted as by
// insertObjects; any other text is refused with the alert, nothing inserted.
Redraw pasteText(App& app, std::string_view text);

// The text form of entries, one line each, LF ended.
std::string entriesText(const App& app, const std::vector<int>& entries);

// Puts the marked entries at their places in from (entries 1 to count) moved by dx, dy, the
// move held within the map's bounds so that the group keeps its shape; the other entries
// as from holds them. False when a bound cut the move short.
bool shiftMarked(App& app, const std::vector<MapObject>& from, int dx, int dy);

// Records a group command's change: the list was entries before (with marks before); the
// current list and marks are what it left.
void recordGroup(App& app, ListStep::Action action, int size, std::vector<MapObject> before,
                 const EntryMarks& marksBefore);

} // namespace gridward
