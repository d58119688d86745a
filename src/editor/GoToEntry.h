#pragma once

#include "editor/Redraw.h"

namespace gridward {

class Console;
struct ObjectCatalogue;
struct ObjectList;

// G: "Go to entry" on the status line (the current entry as the default, 1 to the number of
// entries), then the bar on that entry, the window moved as PgDn and PgUp would move it.
ListChange goToEntryAsked(Console& console, ObjectList& list);

// F: "Find object" (the current entry's object as the default), then the bar on the next
// entry after the current one that holds it, wrapping round; none: the alert and
// " Object 5 not found.".
Redraw findObject(Console& console, const ObjectCatalogue& catalogue, ObjectList& list);

// V: the bar on the next entry after the current one (wrapping round) that has a problem,
// the status line naming it; none: " No problems found.".
Redraw checkMap(Console& console, const ObjectCatalogue& catalogue, ObjectList& list);

} // namespace gridward
