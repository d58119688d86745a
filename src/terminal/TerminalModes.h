#pragma once

#include <termios.h>

namespace gridward {

// The terminal's line modes: the caller's, kept for the end, a crash, a stop and the
// interpreter, and the editor's own (raw: no echo, no line editing, no signals from keys, no
// flow control, no line-end translation), set and given back here.
class TerminalModes {
  public:
    // Takes the caller's modes of the terminal on fd; false where fd has none.
    bool capture(int fd);
    const termios& caller() const { return caller_; }
    // The editor's modes on, or the caller's back. Nothing where none were captured.
    void applyEditor() const;
    void restoreCaller() const;

  private:
    int fd_ = -1;
    termios caller_{};
    termios editor_{};
};

} // namespace gridward
