#pragma once

#include "editor/Redraw.h"

namespace gridward {

struct ObjectList;

// The six navigation keys: each moves the window (List) when top changes, else the bar (Bar)
// when cursor changes; none changes an entry.
ListChange pageDown(ObjectList& list);
ListChange pageUp(ObjectList& list);
ListChange goFirst(ObjectList& list);
ListChange goLast(ObjectList& list);
ListChange lineUp(ObjectList& list);
ListChange lineDown(ObjectList& list);

// The bar on entry number (clamped to the list), the window moved by whole pages as PgDn and
// PgUp would move it until the entry shows.
ListChange goToEntry(ObjectList& list, int number);

} // namespace gridward
