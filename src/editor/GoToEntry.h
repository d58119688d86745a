#pragma once

#include "editor/Redraw.h"

namespace gridward {

class Console;
struct ObjectCatalogue;
struct ObjectList;

// G: "Go to entry (1-45)" on the status line (the current entry as the default), then the bar
// on that entry, the window moved as PgDn and PgUp would move it. Esc cancels: nothing moves.
ListChange goToEntryAsked(Console& console, ObjectList& list);

// F: "Find object (1-31 or a name)": an object number (the current entry's object as the
// default) or words of a description, any case ("hangar", "runway e/w"); the bar goes to the
// next entry after the current one that matches, wrapping round, and the status line names
// it and counts the matches (" Hangar 2 of 3"). None: the alert and " Object 5 not found."
// or " hangar not found.". Esc cancels.
Redraw findObject(Console& console, const ObjectCatalogue& catalogue, ObjectList& list);

// V: the bar on the next entry after the current one (wrapping round) that has a problem,
// the status line naming it; none: " No problems found.".
Redraw checkMap(Console& console, const ObjectCatalogue& catalogue, ObjectList& list);

} // namespace gridward
