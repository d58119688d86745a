/*
 * Turns asynchronous signals into state the main loop can poll. A stop or resize handler sets a
 * flag and writes a byte to a non-blocking pipe, so a wait on the read end wakes; the loop then
 * drains the pipe and reads the flags. Crash handlers can't rely on the loop, so they use bytes
 * and a terminal mode stored beforehand. Handlers take no object pointer, which is why this state
 * sits at file scope.
 */
#include "console/CursesSignals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace gridward {

namespace {

// State shared with the signal handlers; written before they are installed, except the flags.
volatile std::sig_atomic_t stopFlag = 0;
volatile std::sig_atomic_t resizeFlag = 0;
int wakeRead = -1;
int wakeWrite = -1;
int crashFd = -1;
std::array<char, 512> crashBytes{};
std::size_t crashLength = 0;
termios crashMode{};
bool haveCrashMode = false;

constexpr std::array<int, 3> StopSignals{SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 5> CrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The extra two slots are for SIGWINCH and SIGPIPe, giving 3 + 5 + 2 = 10. installHandler does not
// check the bound, so another handled signal needs another slot.
constexpr std::size_t HandledCount = StopSignals.size() + CrashSignals.size() + 2;

struct SavedAction {
    int signal = 0;
    struct sigaction action {};
};
std::array<SavedAction, HandledCount> savedActions{};
std::size_t savedCount = 0;

// Runs inside a handler, so errno is restored for the interrupted code. If the pipe is full the
// write fails harmlessly, since unread bytes already wake the reader.
void wake() {
    const int savedErrno = errno;
    if (wakeWrite >= 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, "", 1);
    }
    errno = savedErrno;
}

void onStop(int sig) {
    stopFlag = sig;
    wake();
}

void onResize(int) {
    resizeFlag = 1;
    wake();
}

void onCrash(int sig) {
    if (crashFd >= 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(crashFd, crashBytes.data(), crashLength);
        if (haveCrashMode) {
            ::tcsetattr(crashFd, TCSANOW, &crashMode);
        }
    }
    // The handler was reset on entry, and the signal is not blocked inside it.
    ::raise(sig);
}

void installHandler(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    SavedAction& saved = savedActions[savedCount++];
    saved.signal = sig;
    ::sigaction(sig, &action, &saved.action);
}

} // namespace

bool CursesSignals::install() {
    if (installed_) {
        return true;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    // Flags are cleared before any handler exists; later, this could erase a signal that had just
    // arrived.
    stopFlag = 0;
    resizeFlag = 0;
    savedCount = 0;
    for (const int sig : StopSignals) {
        // A hangup or interrupt that the caller chose to ignore (nohup) stays ignored.
        struct sigaction current {};
        ::sigaction(sig, nullptr, &current);
        if (sig != SIGTERM && current.sa_handler == SIG_IGN) {
            continue;
        }
        installHandler(sig, onStop, SA_RESTART);
    }
    installHandler(SIGWINCH, onResize, SA_RESTART);
    installHandler(SIGPIPE, SIG_IGN, 0);
    for (const int sig : CrashSignals) {
        // SA_RESETHAND makes the re-raised signal take its default action, and SA_NODEFER lets it
        // be delivered at once.
        installHandler(sig, onCrash, SA_RESETHAND | SA_NODEFER);
    }
    installed_ = true;
    return true;
}

void CursesSignals::uninstall() {
    if (!installed_) {
        return;
    }
    // Earlier actions return in reverse order, before the pipe closes, so these handlers cannot
    // write to a closed descriptor.
    for (std::size_t i = savedCount; i-- > 0;) {
        ::sigaction(savedActions[i].signal, &savedActions[i].action, nullptr);
    }
    savedCount = 0;
    crashFd = -1;
    ::close(wakeRead);
    ::close(wakeWrite);
    wakeRead = wakeWrite = -1;
    installed_ = false;
}

void CursesSignals::setCrashReset(int fd, std::string bytes, const termios& mode) {
    // Bytes beyond the 512 of the fixed buffer are cut off; the handler needs no allocation.
    crashLength = std::min(bytes.size(), crashBytes.size());
    std::memcpy(crashBytes.data(), bytes.data(), crashLength);
    crashMode = mode;
    haveCrashMode = true;
    crashFd = fd;
}

int CursesSignals::wakeFd() const {
    return wakeRead;
}

void CursesSignals::drainWake() const {
    char buffer[64];
    // Ends only because the read end is non-blocking: an empty pipe gives -1.
    while (::read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}

int CursesSignals::stopSignal() const {
    return stopFlag;
}

// Several resizes between two calls merge into one true result.
bool CursesSignals::takeResize() const {
    if (resizeFlag == 0) {
        return false;
    }
    resizeFlag = 0;
    return true;
}

} // namespace gridward
