#pragma once

#include "PseudoTerminal.h"
#include "VtermTerminal.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace gridward {

using BenchClock = std::chrono::steady_clock;

// How to start a program in the pseudo-terminal.
struct SpawnRequest {
    std::string program;           // path of the executable
    std::vector<std::string> args; // after the program name
    std::string directory;         // working directory of the child
    TerminalSize size;             // of the pseudo-terminal
    bool answersMargins = true; // false: the terminal keeps quiet when asked for margins, as tmux
};

// What arrived from the program between two points of the session.
struct Burst {
    std::size_t bytes = 0;
    double lastByteSeconds = -1; // since the mark the burst was measured from; -1 when nothing came
    bool predicateMet = false;   // the screen condition of readUntil held
};

// A program running in a pseudo-terminal with TERM=xterm-256color. Everything
// it writes goes through a VtermTerminal, which also answers its terminal queries and
// sends its keys.
class PtySession {
  public:
    // Starts the program. nullptr and a reason when no pseudo-terminal can be had (noPty
    // set) or the program cannot be started.
    static std::unique_ptr<PtySession> spawn(const SpawnRequest& request, std::string& error,
                                             bool& noPty);
    PtySession(PseudoTerminal pty, pid_t pid, BenchClock::time_point started, TerminalSize size,
               bool answersMargins = true);
    ~PtySession(); // ends the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return pid_; }
    BenchClock::time_point started() const { return started_; }
    const VtermTerminal& terminal() const { return terminal_; }
    std::size_t totalBytes() const { return totalBytes_; }

    // Sends bytes as typed keys and returns the moment they were written.
    BenchClock::time_point send(std::string_view keys);
    // A key, or a character when key is VTERM_KEY_NONE, as the terminal sends it in the
    // modes the program chose.
    BenchClock::time_point press(VTermKey key, char32_t ch,
                                 VTermModifier modifiers = VTERM_MOD_NONE);

    // Reads until the screen satisfies done (checked after each read), then until no byte
    // has come for quietSeconds; gives up after maxSeconds. Times count from mark.
    Burst readUntil(BenchClock::time_point mark, const std::function<bool()>& done,
                    double quietSeconds, double maxSeconds);
    // Reads until nothing has come for quietSeconds (or maxSeconds have passed).
    Burst readQuiet(BenchClock::time_point mark, double quietSeconds, double maxSeconds);
    // Reads what has come, without waiting; false when the terminal closed.
    bool drainAvailable();

    // Everything read from now on is also appended to sink (nullptr: stop).
    void captureInto(std::string* sink) { capture_ = sink; }

    // CPU ticks (user + system) the program has used so far; -1 when unreadable.
    long cpuTicks() const;
    // Peak resident set of the program's own memory in KiB (VmHWM); -1 when unreadable.
    long peakResidentKiB() const;

    // Waits up to maxSeconds for the program to end (reading its output meanwhile); if it
    // has not, stops it with SIGTERM and then SIGKILL. Returns its wait status.
    int finish(double maxSeconds);

  private:
    // One poll and read; false when the terminal closed. Sets lastByte when bytes came.
    bool readOnce(int timeoutMs, std::size_t& bytes, BenchClock::time_point& lastByte);

    PseudoTerminal pty_;
    pid_t pid_ = -1;
    bool exited_ = false;
    BenchClock::time_point started_;
    VtermTerminal terminal_;
    std::size_t totalBytes_ = 0;
    std::string* capture_ = nullptr;
    bool answersMargins_ = true;
};

double secondsBetween(BenchClock::time_point from, BenchClock::time_point to);

} // namespace gridward
