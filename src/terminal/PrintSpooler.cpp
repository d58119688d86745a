#include "terminal/PrintSpooler.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace gridward {

namespace {

using Clock = std::chrono::steady_clock;

// Signals the editor handles or ignores; the spooler's programs get them at their defaults.
constexpr std::array DefaultSignals{SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGPIPE,
                                    SIGXFSZ, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU};

// A program of the spooler started with these descriptors as its standard input, output
// and error (-1: /dev/null), in the editor's environment, in C's messages when cLocale.
pid_t spawnProgram(const char* const* argv, int in, int out, int err, bool cLocale) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    const std::array<int, 3> fds{in, out, err};
    for (int target = 0; target < 3; ++target) {
        const int fd = fds[static_cast<std::size_t>(target)];
        if (fd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, fd, target);
        } else {
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null",
                                             target == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int sig : DefaultSignals) {
        sigaddset(&defaults, sig);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text{*entry};
        if (!cLocale || !(text.starts_with("LC_ALL=") || text.starts_with("LANGUAGE="))) {
            environment.emplace_back(text);
        }
    }
    if (cLocale) {
        environment.emplace_back("LC_ALL=C");
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes,
                                    const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return failed == 0 ? pid : -1;
}

// The exit status of a child that has ended or is about to; -1 when it did not exit.
int exitStatus(pid_t pid) {
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    return got == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stopChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    exitStatus(pid);
}

// Reads fd until its other end closes, keeping at most limit bytes; false when the deadline
// passed or the run must end first.
bool readToEnd(int fd, Clock::time_point deadline, const Interruption& interruption,
               std::string& text, std::size_t limit) {
    for (;;) {
        if (interruption.stopRequested && interruption.stopRequested()) {
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {interruption.wakeFd, POLLIN, 0}};
        const nfds_t count = interruption.wakeFd >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (count == 2 && fds[1].revents != 0 && interruption.drainWake) {
            interruption.drainWake();
        }
        if (fds[0].revents == 0) {
            continue;
        }
        std::array<char, 512> buffer{};
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return true;
        }
        text.append(buffer.data(),
                    std::min(static_cast<std::size_t>(got), limit - std::min(limit, text.size())));
    }
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

bool spoolerHasDefault(std::chrono::milliseconds timeout, const Interruption& interruption) {
    std::array<int, 2> out{};
    if (::pipe2(out.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    const char* const argv[] = {"lpstat", "-d", nullptr};
    const pid_t pid = spawnProgram(argv, -1, out[1], -1, true);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return false;
    }
    std::string answer;
    const bool ended = readToEnd(out[0], Clock::now() + timeout, interruption, answer, 4096);
    ::close(out[0]);
    if (!ended) {
        stopChild(pid);
        return false;
    }
    // "system default destination: NAME", or "no system default destination".
    return exitStatus(pid) == 0 && answer.starts_with("system default destination:");
}

bool startSpoolerJob(SpoolerJob& job) {
    std::array<int, 2> in{};
    std::array<int, 2> err{};
    if (::pipe2(in.data(), O_CLOEXEC) != 0) {
        return false;
    }
    if (::pipe2(err.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    const char* const argv[] = {"lp", "-s", nullptr};
    const pid_t pid = spawnProgram(argv, in[0], -1, err[1], false);
    ::close(in[0]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(in[1]);
        ::close(err[0]);
        return false;
    }
    // The editor's end of the pipe does not block: a stalled spooler is timed like a printer.
    ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    job = SpoolerJob{pid, in[1], err[0]};
    return true;
}

ErrorCode finishSpoolerJob(SpoolerJob& job, std::chrono::milliseconds timeout,
                           const Interruption& interruption) {
    if (job.pid < 0) {
        return ErrorCode::None;
    }
    closeFd(job.input);   // the end of the job's bytes: lp hands the job over and ends
    std::string messages; // what lp says goes no further than this: the screen is the editor's
    const bool ended =
        readToEnd(job.messages, Clock::now() + timeout, interruption, messages, 4096);
    closeFd(job.messages);
    ErrorCode code = ErrorCode::None;
    if (!ended) {
        stopChild(job.pid);
        code = ErrorCode::DeviceTimeout;
    } else if (exitStatus(job.pid) != 0) {
        code = ErrorCode::DeviceUnavailable;
    }
    job = SpoolerJob{};
    return code;
}

} // namespace gridward
