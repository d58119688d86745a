#pragma once

#include <string>
#include <termios.h>

namespace gridward {

// The signal handling of the terminal backend, one instance at a time.
// - Stop signals (SIGTERM, SIGHUP, SIGINT) set a flag and wake the waits through a pipe; if the
//   run has not ended a moment later (blocked in a slow call), a watchdog restores the terminal
//   and ends the process with 128 + the signal.
// - Every other signal whose default ends the process puts the terminal back in its normal state
//   first and then dies of it, as a crash does. SIGPIPE and SIGXFSZ are ignored, so a write to a
//   pipe without reader or past the file-size limit fails with an error instead.
// - SIGTSTP asks for a suspend, SIGCONT for the terminal modes and the screen to be put back,
//   SIGWINCH for a resize, SIGCHLD wakes the wait for the interpreter.
// The keyboard's signals (SIGINT, SIGQUIT, SIGTSTP) that the terminal sends, for keys typed in
// its normal mode around and in the interpreter, are ignored; sent by another program they act.
// While the terminal is handed to the interpreter nothing touches it.
class TerminalSignals {
  public:
    TerminalSignals() = default;
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;
    ~TerminalSignals() { uninstall(); }

    // Installs the handlers; false when the wake-up pipe cannot be made.
    bool install();
    // Puts the earlier handlers back, stops the watchdog and closes the pipe.
    void uninstall();

    // What a crash writes to the terminal (fd) and the terminal mode it restores.
    void setCrashReset(int fd, std::string bytes, const termios& mode);

    int wakeFd() const; // readable after any handled signal
    void drainWake() const;
    int stopSignal() const;     // the stop signal that arrived, or 0
    bool takeResize() const;    // true once after each SIGWINCH
    bool takeSuspend() const;   // true once after each SIGTSTP
    bool takeContinued() const; // true once after each SIGCONT

    // The terminal goes to the interpreter (true) or comes back (false).
    void handOver(bool toInterpreter);

  private:
    bool installed_ = false;
};

} // namespace gridward
