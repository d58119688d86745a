#include "terminal/CommandShell.h"

#include "base/ErrorTable.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gridward {

namespace {

// Signals the editor may handle or ignore; the interpreter gets them all back at their defaults.
// (Ignored ones stay ignored across exec; handled ones are reset by it anyway.)
constexpr std::array ResetSignals{SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGWINCH, SIGPIPE,
                                  SIGXFSZ, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD,  SIGSEGV,
                                  SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGCONT,  SIGALRM};

// How long an interpreter sent a hangup has to end before the editor goes on without it.
constexpr int HangupGraceMs = 300;

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string{value} : std::string{};
}

// In the child: defaults back, then the program itself; on failure errno goes up the pipe.
[[noreturn]] void execInterpreter(const std::string& path, int reportFd) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (const int sig : ResetSignals) {
        ::sigaction(sig, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execvp(path.c_str(), argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

// The errno the child sent before exiting, or 0 when the pipe closed on a successful exec.
int readExecError(int fd) {
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

void waitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// True once the child has ended (or cannot be waited for any more).
bool childEnded(pid_t pid) {
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    return got != 0;
}

// Waits on the wake descriptor (a signal came: SIGCHLD, a stop) for at most timeoutMs (-1: no
// limit).
void waitForWake(const Interruption& interruption, int timeoutMs) {
    pollfd wake{interruption.wakeFd, POLLIN, 0};
    if (::poll(&wake, 1, timeoutMs) > 0 && interruption.drainWake) {
        interruption.drainWake();
    }
}

// Waits for the child, or until the run must end: then the child is sent a hangup and given a
// moment to go.
void waitForChild(pid_t pid, const Interruption& interruption) {
    for (;;) {
        if (childEnded(pid)) {
            return;
        }
        if (interruption.stopRequested && interruption.stopRequested()) {
            break;
        }
        waitForWake(interruption, -1);
    }
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGCONT); // a stopped interpreter could not act on it
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(HangupGraceMs);
    while (!childEnded(pid)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return;
        }
        waitForWake(interruption, static_cast<int>(left.count()));
    }
}

ErrorCode startErrorCode(int error) {
    return error == ENOENT || error == ENOTDIR ? ErrorCode::FileNotFound
                                               : ErrorCode::PathFileAccessError;
}

} // namespace

std::string interpreterPath() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        std::string value = environmentValue(name);
        if (!value.empty()) {
            return value;
        }
    }
    return "/bin/sh";
}

ErrorCode runInterpreterProgram(const Interruption& interruption) {
    const std::string path = interpreterPath();
    std::array<int, 2> report{};
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        return ErrorCode::PathFileAccessError;
    }
    // As system() does: keys that interrupt the interpreter must not stop the editor. A caller
    // that watches for the end of the run has set the keyboard's signals up itself.
    const bool ignoreKeyboard = interruption.wakeFd < 0;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt {};
    struct sigaction oldQuit {};
    if (ignoreKeyboard) {
        ::sigaction(SIGINT, &ignore, &oldInt);
        ::sigaction(SIGQUIT, &ignore, &oldQuit);
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        execInterpreter(path, report[1]);
    }
    ::close(report[1]);
    ErrorCode code = ErrorCode::None;
    if (pid < 0) {
        code = ErrorCode::PathFileAccessError;
    } else {
        const int error = readExecError(report[0]);
        if (interruption.wakeFd >= 0) {
            waitForChild(pid, interruption);
        } else {
            waitForChild(pid);
        }
        if (error != 0) {
            code = startErrorCode(error);
        }
    }
    ::close(report[0]);
    if (ignoreKeyboard) {
        ::sigaction(SIGINT, &oldInt, nullptr);
        ::sigaction(SIGQUIT, &oldQuit, nullptr);
    }
    return code;
}

} // namespace gridward
