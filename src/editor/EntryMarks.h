#pragma once

#include "mapfile/ObjectList.h"

#include <bitset>

namespace gridward {

// The marked entries of the list, by number (bit 0 unused); none past count.
using EntryMarks = std::bitset<ListCapacity + 1>;

} // namespace gridward
