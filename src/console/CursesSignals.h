#pragma once

#include <string>
#include <termios.h>

namespace gridward {

// The signal handling of the terminal backend. Stop signals (SIGTERM, SIGHUP, SIGINT) and
// resizes only set a flag and wake the key wait through a pipe; crashes put the terminal
// back in its normal state and re-raise. SIGPIPE is ignored. One instance at a time.
class CursesSignals {
  public:
    // Installs the handlers; false when the wake-up pipe cannot be made.
    bool install();
    // Puts the earlier handlers back and closes the pipe.
    void uninstall();

    // What a crash writes to the terminal (fd) and the terminal mode it restores.
    void setCrashReset(int fd, std::string bytes, const termios& mode);

    int wakeFd() const; // readable after any handled signal
    void drainWake() const;
    int stopSignal() const;  // the stop signal that arrived, or 0
    bool takeResize() const; // true once after each SIGWINCH

  private:
    bool installed_ = false;
};

} // namespace gridward
