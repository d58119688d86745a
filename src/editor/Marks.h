#pragma once

#include "editor/EntryMarks.h"
#include "editor/Redraw.h"

#include <string>
#include <vector>

namespace gridward {

struct App;

// What the status line says of the marks: " 5 entries marked", " 1 entry marked",
// " No entries marked".
std::string marksMessage(const EntryMarks& marks);

// " 5 entries", " 1 entry": a number of entries for the status line.
std::string entriesWord(int count);

// M: marks the current entry, or unmarks it, and moves the bar down one.
Redraw toggleMark(App& app);
// A: marks every entry holding the current entry's object; unmarks them all when every one
// is marked already.
Redraw markAllOfObject(App& app);
// N: unmarks every entry.
Redraw unmarkAll(App& app);

// The entries marked, in list order; the current one alone when none is.
std::vector<int> markedOrCurrent(const App& app);

// The words of the wide screens on the work on groups: "5 marked, clipboard: 3 entries";
// "" with nothing marked and no more than one entry in the clipboard.
std::string groupSummary(const App& app);

// The bar on a list whose entries have changed: the cursor held to the list, the window
// moved as little as it must to keep it in view.
void keepInWindow(ObjectList& list);

} // namespace gridward
