#include "terminal/TerminalModes.h"

#include <cerrno>

namespace gridward {

namespace {

// tcsetattr, again after a signal.
void setModes(int fd, const termios& mode) {
    while (::tcsetattr(fd, TCSADRAIN, &mode) != 0 && errno == EINTR) {
    }
}

} // namespace

bool TerminalModes::capture(int fd) {
    if (::tcgetattr(fd, &caller_) != 0) {
        fd_ = -1;
        return false;
    }
    fd_ = fd;
    editor_ = caller_;
    // Bytes as they come, one at a time, and nothing that the terminal driver acts on itself:
    // Ctrl+C, Ctrl+Z and Ctrl+\ are keys, Ctrl+S and Ctrl+Q too, and Enter is CR.
    editor_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    editor_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON | BRKINT | PARMRK);
    // Line ends that the editor writes are its own.
    editor_.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    editor_.c_cc[VMIN] = 1;
    editor_.c_cc[VTIME] = 0;
    return true;
}

void TerminalModes::applyEditor() const {
    if (fd_ >= 0) {
        setModes(fd_, editor_);
    }
}

void TerminalModes::restoreCaller() const {
    if (fd_ >= 0) {
        setModes(fd_, caller_);
    }
}

} // namespace gridward
