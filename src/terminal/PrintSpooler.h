#pragma once

#include "base/ErrorTable.h"
#include "terminal/Interruption.h"

#include <chrono>
#include <sys/types.h>

namespace gridward {

// One printout handed to the system's spooler: CUPS' `lp -s`, reading the job from a pipe.
struct SpoolerJob {
    pid_t pid = -1;
    int input = -1;    // the write end of lp's standard input, non-blocking
    int messages = -1; // the read end of lp's standard error; it closes when lp ends
};

// `lpstat -d` names a default destination (LPDEST, PRINTER and lpoptions count, as for lp).
// False when lpstat is missing, fails or does not answer within the timeout.
bool spoolerHasDefault(std::chrono::milliseconds timeout, const Interruption& interruption);

// Starts `lp -s` for a new job; false when it cannot be started.
bool startSpoolerJob(SpoolerJob& job);

// Closes the job's input and waits for lp: None when it took the job, 68 when it refused
// it (no destination, the scheduler gone, the queue not accepting), 24 when it did not end
// within the timeout or the run must end (it is then stopped). The job is empty afterwards.
ErrorCode finishSpoolerJob(SpoolerJob& job, std::chrono::milliseconds timeout,
                           const Interruption& interruption);

} // namespace gridward
