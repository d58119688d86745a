#pragma once

#include "console/PcKey.h"

#include <ostream>

namespace gridward {

// How a failing check shows a key: "'a'" with its bytes in hex, or "Ext(81)".
void PrintTo(const PcKey& key, std::ostream* out);

} // namespace gridward
