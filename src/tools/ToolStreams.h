#pragma once

namespace gridward {

// The descriptors gridward-map reads and writes; tests give their own.
struct ToolStreams {
    int in = 0;
    int out = 1;
    int err = 2;
};

} // namespace gridward
