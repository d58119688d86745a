#pragma once

#include <functional>

namespace gridward {

// What a long wait (the printer, the interpreter) listens to besides the thing it waits on:
// a descriptor that becomes readable when a signal came, and whether the run must end now.
// An empty one (wakeFd -1) makes the wait plain.
struct Interruption {
    int wakeFd = -1;
    std::function<void()> drainWake;     // empties wakeFd after it woke the wait
    std::function<bool()> stopRequested; // true once the run must end
};

} // namespace gridward
