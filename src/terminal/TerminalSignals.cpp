#include "terminal/TerminalSignals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace gridward {

namespace {

// State shared with the signal handlers; written before they are installed, except the flags.
volatile std::sig_atomic_t stopFlag = 0;
volatile std::sig_atomic_t resizeFlag = 0;
volatile std::sig_atomic_t suspendFlag = 0;
volatile std::sig_atomic_t continuedFlag = 0;
volatile std::sig_atomic_t handedOver = 0; // the interpreter has the terminal
int wakeRead = -1;
int wakeWrite = -1;
int crashFd = -1;
std::array<char, 512> crashBytes{};
std::size_t crashLength = 0;
termios crashMode{};
bool haveCrashMode = false;
timer_t watchdog{};
bool haveWatchdog = false;

// How long a stop signal gives the run to end by itself before the watchdog ends it.
constexpr long WatchdogNanoseconds = 600'000'000;

constexpr std::array<int, 2> StopSignals{SIGTERM, SIGHUP};

// Every signal whose default action ends the process and that is not a stop signal, SIGALRM
// (the watchdog's) and SIGQUIT (a keyboard's) aside. The real-time signals are added where
// they are installed.
constexpr std::array FatalSignals{SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                  SIGUSR1, SIGSEGV, SIGUSR2, SIGXCPU,   SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGSYS,  SIGSTKFLT, SIGPWR};

constexpr std::size_t MaxHandled = 72;

struct SavedAction {
    int signal = 0;
    struct sigaction action {};
};
std::array<SavedAction, MaxHandled> savedActions{};
std::size_t savedCount = 0;

void wake() {
    const int savedErrno = errno;
    if (wakeWrite >= 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, "", 1);
    }
    errno = savedErrno;
}

// Puts the terminal back in its normal state, unless the interpreter has it.
void restoreTerminal() {
    if (crashFd < 0 || handedOver != 0) {
        return;
    }
    [[maybe_unused]] const ssize_t ignored = ::write(crashFd, crashBytes.data(), crashLength);
    if (haveCrashMode) {
        ::tcsetattr(crashFd, TCSANOW, &crashMode);
    }
}

void onStop(int sig) {
    if (stopFlag == 0) {
        stopFlag = sig;
        if (haveWatchdog) {
            itimerspec after{};
            after.it_value.tv_nsec = WatchdogNanoseconds;
            ::timer_settime(watchdog, 0, &after, nullptr);
        }
    }
    wake();
}

// The keyboard's signals (SIGINT, SIGQUIT, SIGTSTP) that the terminal itself sends come from
// keys typed while it is in its normal mode: only in the moments around the interpreter, whose
// keys they are. Those are ignored; the same signals sent by another program act.
bool typedAtTerminal(const siginfo_t* info) {
    return info != nullptr && info->si_code == SI_KERNEL;
}

void onInterrupt(int sig, siginfo_t* info, void*) {
    if (!typedAtTerminal(info)) {
        onStop(sig);
    }
}

void onResize(int) {
    resizeFlag = 1;
    wake();
}

void onSuspend(int, siginfo_t* info, void*) {
    if (!typedAtTerminal(info)) {
        suspendFlag = 1;
        wake();
    }
}

void onContinued(int) {
    continuedFlag = 1;
    wake();
}

void onChild(int) {
    wake();
}

void onFatal(int sig) {
    restoreTerminal();
    // The handler was reset on entry, and the signal is not blocked inside it.
    ::raise(sig);
}

void onQuit(int sig, siginfo_t* info, void*) {
    if (typedAtTerminal(info)) {
        return;
    }
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    ::sigaction(sig, &defaults, nullptr);
    onFatal(sig);
}

// The watchdog after a stop signal that the run did not end by itself; else a SIGALRM from
// elsewhere, which ends the process like any other fatal signal.
void onAlarm(int sig) {
    if (stopFlag != 0) {
        restoreTerminal();
        ::_exit(128 + stopFlag);
    }
    onFatal(sig);
}

// Puts action in place, in one call. Where the caller chose to ignore the signal (nohup, a
// job without a terminal) and keepIgnored says it stays so, the caller's action goes back.
// Signals are blocked while they are installed, so one that comes meanwhile waits for the
// action that stays (an ignored one is then dropped).
void installAction(int sig, struct sigaction& action, int flags, bool keepIgnored) {
    if (savedCount >= savedActions.size()) {
        return;
    }
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    SavedAction& saved = savedActions[savedCount];
    if (::sigaction(sig, &action, &saved.action) != 0) {
        return;
    }
    if (keepIgnored && saved.action.sa_handler == SIG_IGN) {
        ::sigaction(sig, &saved.action, nullptr);
        return;
    }
    saved.signal = sig;
    ++savedCount;
}

void installHandler(int sig, void (*handler)(int), int flags, bool keepIgnored = false) {
    struct sigaction action {};
    action.sa_handler = handler;
    installAction(sig, action, flags, keepIgnored);
}

void installInfoHandler(int sig, void (*handler)(int, siginfo_t*, void*), int flags,
                        bool keepIgnored) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    installAction(sig, action, flags | SA_SIGINFO, keepIgnored);
}

void installFatal(int sig) {
    installHandler(sig, onFatal, SA_RESETHAND | SA_NODEFER, true);
}

void makeWatchdog() {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    haveWatchdog = ::timer_create(CLOCK_MONOTONIC, &event, &watchdog) == 0;
}

} // namespace

bool TerminalSignals::install() {
    if (installed_) {
        return true;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    stopFlag = 0;
    resizeFlag = 0;
    suspendFlag = 0;
    continuedFlag = 0;
    handedOver = 0;
    savedCount = 0;
    makeWatchdog();
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    for (const int sig : StopSignals) {
        installHandler(sig, onStop, SA_RESTART, sig != SIGTERM);
    }
    installInfoHandler(SIGINT, onInterrupt, SA_RESTART, true);
    installInfoHandler(SIGQUIT, onQuit, SA_NODEFER, true);
    installHandler(SIGWINCH, onResize, SA_RESTART);
    // A caller without job control that ignores stops (nobody would continue the editor)
    // keeps them ignored.
    installInfoHandler(SIGTSTP, onSuspend, SA_RESTART, true);
    installHandler(SIGCONT, onContinued, SA_RESTART);
    installHandler(SIGCHLD, onChild, SA_RESTART | SA_NOCLDSTOP);
    installHandler(SIGPIPE, SIG_IGN, 0);
    installHandler(SIGXFSZ, SIG_IGN, 0);
    installHandler(SIGALRM, onAlarm, SA_RESETHAND | SA_NODEFER);
    for (const int sig : FatalSignals) {
        installFatal(sig);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        installFatal(sig);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    installed_ = true;
    return true;
}

void TerminalSignals::uninstall() {
    if (!installed_) {
        return;
    }
    if (haveWatchdog) {
        ::timer_delete(watchdog);
        haveWatchdog = false;
    }
    for (std::size_t i = savedCount; i-- > 0;) {
        ::sigaction(savedActions[i].signal, &savedActions[i].action, nullptr);
    }
    savedCount = 0;
    crashFd = -1;
    handedOver = 0;
    ::close(wakeRead);
    ::close(wakeWrite);
    wakeRead = wakeWrite = -1;
    installed_ = false;
}

void TerminalSignals::setCrashReset(int fd, std::string bytes, const termios& mode) {
    crashLength = std::min(bytes.size(), crashBytes.size());
    std::memcpy(crashBytes.data(), bytes.data(), crashLength);
    crashMode = mode;
    haveCrashMode = true;
    crashFd = fd;
}

int TerminalSignals::wakeFd() const {
    return wakeRead;
}

void TerminalSignals::drainWake() const {
    char buffer[64];
    while (::read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}

int TerminalSignals::stopSignal() const {
    return stopFlag;
}

namespace {

bool takeFlag(volatile std::sig_atomic_t& flag) {
    if (flag == 0) {
        return false;
    }
    flag = 0;
    return true;
}

} // namespace

bool TerminalSignals::takeResize() const {
    return takeFlag(resizeFlag);
}

bool TerminalSignals::takeSuspend() const {
    return takeFlag(suspendFlag);
}

bool TerminalSignals::takeContinued() const {
    return takeFlag(continuedFlag);
}

void TerminalSignals::handOver(bool toInterpreter) {
    if (!installed_) {
        return;
    }
    handedOver = toInterpreter ? 1 : 0;
    if (!toInterpreter) {
        // A stop and continue while the interpreter had the terminal was its business; the
        // terminal is taken back in full anyway.
        suspendFlag = 0;
        continuedFlag = 0;
    }
}

} // namespace gridward
