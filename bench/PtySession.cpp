/*
 * Runs a program on the slave side of a pseudo-terminal and times its output from the master side.
 * spawn forks the child and hands the master to a session; press and send write keys, and the
 * reading methods all go through readOnce, which feeds the terminal emulation and sends back its
 * replies. No thread reads in the background, so a program that queries the terminal gets its
 * answer only while the caller is reading. cpuTicks and peakResidentKiB look the process up in
 * /proc, so they must come before finish, which reaps it.
 */
#include "PtySession.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

namespace gridward {

namespace {

constexpr std::size_t ReadChunk = 65536;

// The terminal's answers to whether it has left and right margins (mode 69) left out.
void dropMarginReplies(std::string& replies) {
    // For ESC [?69;2$y at position 0, the end marker is found at 7 and 7 + 2 - 0 = 9 characters
    // go, the marker included. A reply without the marker is cut to the end of the string, so each
    // pass removes its match and the loop ends.
    constexpr std::string_view Start = "\x1b[?69;";
    for (std::size_t at = replies.find(Start); at != std::string::npos; at = replies.find(Start)) {
        const std::size_t end = replies.find("$y", at);
        replies.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
    }
}

[[noreturn]] void execChild(const SpawnRequest& request) {
    setenv("TERM", "xterm-256color", 1);
    // One locale for every program measured, so all of them send the same kind of text.
    setenv("LC_ALL", "C.UTF-8", 1);
    // Curses would take LINES and COLUMNS over the pseudo-terminal's own size, and ESCDELAY would
    // change how long it waits after an Escape byte.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("ESCDELAY");
    if (!request.directory.empty() && chdir(request.directory.c_str()) != 0) {
        _exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const std::string& arg : request.args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(request.program.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers that fork copied from the parent; exit could
    // write the parent's pending output a second time.
    _exit(127);
}

} // namespace

double secondsBetween(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

PtySession::PtySession(PseudoTerminal pty, pid_t pid, BenchClock::time_point started,
                       TerminalSize size, bool answersMargins)
    : pty_(std::move(pty)), pid_(pid), started_(started), terminal_(size),
      answersMargins_(answersMargins) {}

std::unique_ptr<PtySession> PtySession::spawn(const SpawnRequest& request, std::string& error,
                                              bool& noPty) {
    noPty = false;
    // The child changes directory before it starts the program: the path must not depend on it.
    char* absolute = realpath(request.program.c_str(), nullptr);
    if (absolute == nullptr || access(absolute, X_OK) != 0) {
        error = request.program + ": " + std::strerror(errno);
        std::free(absolute);
        return nullptr;
    }
    SpawnRequest resolved = request;
    resolved.program = absolute;
    std::free(absolute);
    // The start counts from the opening of the terminal, as a terminal window's would.
    const BenchClock::time_point started = BenchClock::now();
    std::optional<PseudoTerminal> pty = PseudoTerminal::open(error, request.size);
    if (!pty) {
        noPty = true;
        return nullptr;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start ") + resolved.program + ": " + std::strerror(errno);
        return nullptr;
    }
    if (pid == 0) {
        close(pty->master());
        // login_tty starts a new session, makes the slave its controlling terminal and puts it on
        // standard input, output and error.
        if (login_tty(pty->slave()) != 0) {
            _exit(126);
        }
        execChild(resolved);
    }
    // A slave descriptor kept open here would hide the program's end: the master reports the
    // closing only once no process holds the slave.
    pty->closeSlave();
    // Non-blocking, so that send can wait in poll when the terminal's buffer is full and a read
    // after a spurious wake-up returns at once.
    fcntl(pty->master(), F_SETFL, fcntl(pty->master(), F_GETFL) | O_NONBLOCK);
    return std::make_unique<PtySession>(std::move(*pty), pid, started, request.size,
                                        request.answersMargins);
}

PtySession::~PtySession() {
    // Once finish has reaped the child, its pid may belong to another process, so exited_ guards
    // the kill.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

BenchClock::time_point PtySession::send(std::string_view keys) {
    // Taken before the first write, so time spent waiting for room in the buffer counts towards
    // the response.
    const BenchClock::time_point at = BenchClock::now();
    std::size_t done = 0;
    while (done < keys.size()) {
        const ssize_t n = write(pty_.master(), keys.data() + done, keys.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        } else {
            pollfd fd{pty_.master(), POLLOUT, 0};
            poll(&fd, 1, 10);
        }
    }
    return at;
}

BenchClock::time_point PtySession::press(VTermKey key, char32_t ch, VTermModifier modifiers) {
    if (key != VTERM_KEY_NONE) {
        terminal_.pressKey(key, modifiers);
    } else {
        terminal_.typeChar(ch);
    }
    return send(terminal_.takeOutput());
}

bool PtySession::readOnce(int timeoutMs, std::size_t& bytes, BenchClock::time_point& lastByte) {
    pollfd fd{pty_.master(), POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready <= 0) {
        // A timeout or an interrupted poll leaves the terminal open; callers see from the
        // unchanged byte count that nothing came.
        return ready == 0 || errno == EINTR;
    }
    char buffer[ReadChunk];
    const ssize_t n = read(pty_.master(), buffer, sizeof buffer);
    if (n <= 0) {
        // EIO: the program closed the terminal; EAGAIN: a spurious wake-up.
        return n < 0 && errno == EAGAIN;
    }
    lastByte = BenchClock::now();
    bytes += std::size_t(n);
    totalBytes_ += std::size_t(n);
    terminal_.feed(std::string_view(buffer, std::size_t(n)));
    if (capture_ != nullptr) {
        capture_->append(buffer, std::size_t(n));
    }
    // Answers go out right after the feed that caused them, as a program may hold back its output
    // until it has them.
    std::string replies = terminal_.takeOutput();
    if (!answersMargins_) {
        dropMarginReplies(replies);
    }
    if (!replies.empty()) {
        send(replies);
    }
    return true;
}

Burst PtySession::readUntil(BenchClock::time_point mark, const std::function<bool()>& done,
                            double quietSeconds, double maxSeconds) {
    Burst burst;
    BenchClock::time_point lastByte = mark;
    const auto deadline = mark + std::chrono::duration_cast<BenchClock::duration>(
                                     std::chrono::duration<double>(maxSeconds));
    bool open = true;
    // An empty done skips this phase, which is how readQuiet works. The condition is tested before
    // the deadline, so it is evaluated at least once even when maxSeconds is 0.
    while (done && open && !(burst.predicateMet = done()) && BenchClock::now() < deadline) {
        const std::size_t before = burst.bytes;
        open = readOnce(5, burst.bytes, lastByte);
        if (burst.bytes > before) {
            burst.lastByteSeconds = secondsBetween(mark, lastByte);
        }
    }
    const double metAt = burst.lastByteSeconds;
    const auto quiet = std::chrono::duration_cast<BenchClock::duration>(
        std::chrono::duration<double>(quietSeconds));
    while (open && BenchClock::now() < deadline) {
        const auto now = BenchClock::now();
        // Quiet counts from the last byte, or from mark while none has come. With 50 ms of quiet,
        // a last byte at 12 ms and the clock at 20 ms, the next wait is 42 ms. A remainder below a
        // millisecond is cut to 0, and the minimum of 1 ms below keeps that from spinning.
        const auto since = burst.bytes > 0 ? lastByte : mark;
        if (now - since >= quiet) {
            break;
        }
        const auto waitMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(since + quiet - now).count();
        const std::size_t before = burst.bytes;
        open = readOnce(int(std::max<long long>(waitMs, 1)), burst.bytes, lastByte);
        if (burst.bytes > before) {
            burst.lastByteSeconds = secondsBetween(mark, lastByte);
        }
    }
    // If the screen was complete at 12 ms and more bytes came until 30 ms, the time goes back to
    // 12 ms.
    if (done && burst.predicateMet) {
        // The response ends with the byte that completed the screen; later bytes still count.
        burst.lastByteSeconds = metAt;
    }
    return burst;
}

Burst PtySession::readQuiet(BenchClock::time_point mark, double quietSeconds, double maxSeconds) {
    return readUntil(mark, nullptr, quietSeconds, maxSeconds);
}

bool PtySession::drainAvailable() {
    std::size_t bytes = 0;
    BenchClock::time_point lastByte{};
    for (;;) {
        const std::size_t before = bytes;
        if (!readOnce(0, bytes, lastByte)) {
            return false;
        }
        if (bytes == before) {
            return true;
        }
    }
}

long PtySession::cpuTicks() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return -1;
    }
    // The program's name stands in parentheses and may itself hold blanks or parentheses, so only
    // the last one ends it; close + 2 skips it and the blank, landing on field 3.
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long utime = -1;
    long stime = -1;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) {
            utime = std::atol(field.c_str());
        } else if (number == 15) {
            stime = std::atol(field.c_str());
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

long PtySession::peakResidentKiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // The 6 skips the label; atol passes over the blanks before the number and stops at
            // the unit.
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

int PtySession::finish(double maxSeconds) {
    int status = 0;
    const auto deadline = BenchClock::now() + std::chrono::duration_cast<BenchClock::duration>(
                                                  std::chrono::duration<double>(maxSeconds));
    std::size_t bytes = 0;
    BenchClock::time_point lastByte;
    // Output is read between the checks because a program blocked on a full terminal could not
    // reach its end.
    while (BenchClock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            return status;
        }
        if (!readOnce(5, bytes, lastByte)) {
            // After the terminal closes, readOnce returns without waiting, so this pause keeps the
            // loop from spinning until the process can be reaped.
            usleep(2000);
        }
    }
    // A program can catch or ignore SIGTERM but not SIGKILL; reading goes on so that one writing
    // its last output is not held up.
    for (const int signal : {SIGTERM, SIGKILL}) {
        kill(pid_, signal);
        for (int i = 0; i < 200; ++i) {
            readOnce(5, bytes, lastByte);
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return status;
            }
        }
    }
    return status;
}

} // namespace gridward
