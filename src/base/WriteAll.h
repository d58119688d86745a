#pragma once

#include <string_view>

namespace gridward {

// Writes all of bytes to fd, resuming short and interrupted writes. Returns 0 or an errno
// (EIO for a descriptor that takes nothing).
[[nodiscard]] int writeAll(int fd, std::string_view bytes);

} // namespace gridward
