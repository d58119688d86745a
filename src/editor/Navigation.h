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

} // namespace gridward
