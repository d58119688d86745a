#include "console/CommandShell.h"

#include "base/ErrorTable.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gridward {

namespace {

// Signals the editor may handle or ignore; the interpreter gets them all back at their defaults.
constexpr std::array<int, 15> ResetSignals{SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGWINCH,
                                           SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD,
                                           SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL};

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

int startErrorCode(int error) {
    return error == ENOENT || error == ENOTDIR ? Err::FileNotFound : Err::PathFileAccessError;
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

int runInterpreterProgram() {
    const std::string path = interpreterPath();
    std::array<int, 2> report{};
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        return Err::PathFileAccessError;
    }
    // As system() does: keys that interrupt the interpreter must not stop the editor.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt {};
    struct sigaction oldQuit {};
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        execInterpreter(path, report[1]);
    }
    ::close(report[1]);
    int code = Err::None;
    if (pid < 0) {
        code = Err::PathFileAccessError;
    } else {
        const int error = readExecError(report[0]);
        waitForChild(pid);
        if (error != 0) {
            code = startErrorCode(error);
        }
    }
    ::close(report[0]);
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    return code;
}

} // namespace gridward
