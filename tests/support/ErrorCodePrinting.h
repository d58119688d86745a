#pragma once

#include "base/ErrorTable.h"

#include <ostream>

namespace gridward {

// GoogleTest shows an error code by its number in the error table.
inline void PrintTo(ErrorCode code, std::ostream* out) {
    *out << errorNumber(code);
}

} // namespace gridward
