#pragma once

#include "editor/Redraw.h"

namespace gridward {

struct ObjectCatalogue;

// D: the next display scheme in the cycle 1, 2, 3, 1; the list screen is drawn anew.
ListChange nextDisplayScheme(ObjectCatalogue& catalogue);

} // namespace gridward
