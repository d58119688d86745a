#include "terminal/TerminalState.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string_view>
#include <termios.h>
#include <utility>

namespace gridward {

namespace {

// The reply to the question whether left and right margins can be set (DECRQM of mode 69):
// "CSI ? 69 ; Ps $ y". Ps 2: the mode is there and off.
constexpr std::string_view MarginReplyStart = "\x1b[?69;";
constexpr std::string_view MarginReplyEnd = "$y";
// The reply to the primary device attributes request (DA1), which every terminal of the
// VT100's kind answers: "CSI ? ... c". It comes after the answer to any question before it,
// so once it is here no other answer is still to come.
constexpr std::string_view DeviceReplyStart = "\x1b[?";
constexpr std::string_view DeviceReplyEnd = "c";
constexpr std::chrono::milliseconds MarginReplyWait{100}; // a slow link's round trip

} // namespace

void TerminalBackend::State::askForMargins() {
    // The terminal description names margins (smglr) when the terminal type may have them;
    // the terminal itself then says whether it does. Others are not asked: a terminal that
    // does not know the question could show part of it.
    if (linuxConsole || !caps.has(Capability::Smglr)) {
        return;
    }
    // The device attributes after the question, so that a terminal that never answers it
    // (tmux, which takes it for another terminal's) is known not to at once.
    send("\x1b[?69$p\x1b[c");
    marginsAsked = true;
}

bool TerminalBackend::State::takeMarginReply(const InputEvent& event) {
    const std::string_view text = event.text;
    if (event.kind != InputKind::Report) {
        return false;
    }
    if (marginsAsked && text.starts_with(DeviceReplyStart) && text.ends_with(DeviceReplyEnd)) {
        marginsAnswered = true; // an answer about margins would have come before it
        deviceAnswered = true;
        return true;
    }
    if (!text.starts_with(MarginReplyStart) || !text.ends_with(MarginReplyEnd)) {
        return false;
    }
    const std::string_view value = text.substr(
        MarginReplyStart.size(), text.size() - MarginReplyStart.size() - MarginReplyEnd.size());
    hasMargins = marginsAsked && !marginsAnswered && value == "2";
    marginsAnswered = true;
    return true;
}

void TerminalBackend::State::awaitMarginReply() {
    const auto deadline = std::chrono::steady_clock::now() + MarginReplyWait;
    while (marginsAsked && !deviceAnswered && !signals.stopSignal()) {
        if (std::optional<InputEvent> event = reader.next()) {
            takeMarginReply(*event); // the rest, typed after the last key read, is dropped
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || waitForInput(static_cast<int>(left.count())) == Wait::Closed) {
            return;
        }
    }
}

Wait TerminalBackend::State::waitForInput(int timeoutMs) {
    pollfd fds[2] = {{inFd, POLLIN, 0}, {signals.wakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0) {
        return errno == EINTR ? Wait::Woken : Wait::Closed;
    }
    if (ready == 0) {
        return Wait::Timeout;
    }
    if (fds[1].revents != 0) {
        signals.drainWake();
    }
    if ((fds[0].revents & POLLIN) != 0) {
        return readInput() ? Wait::Input : Wait::Closed;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return Wait::Closed;
    }
    return Wait::Woken;
}

bool TerminalBackend::State::readInput() {
    char buffer[4096];
    const ssize_t got = ::read(inFd, buffer, sizeof buffer);
    if (got > 0) {
        reader.feed(std::string_view{buffer, static_cast<std::size_t>(got)});
        return true;
    }
    // End of file or a read error: the terminal has gone.
    return got < 0 && (errno == EINTR || errno == EAGAIN);
}

// Bytes wait on the terminal, without reading them.
bool TerminalBackend::State::inputReadable() {
    pollfd fd{inFd, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

// Keys wait to be read: a burst (typed ahead, pasted without brackets, a terminal's backlog).
bool TerminalBackend::State::keysWaiting() {
    return reader.holdsInput() || inputReadable();
}

// The terminal has gone, even though bytes it sent earlier still wait here.
bool TerminalBackend::State::hungUp() {
    pollfd fd{inFd, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A run that must end does not wait for tones. While more keys wait, a sound does not wait
// either: the burst is rung once, with the first, so it is worked through at once.
bool TerminalBackend::State::soundLeftOut() {
    if (runMustEnd() || burstRung) {
        return true;
    }
    if (!keysWaiting()) {
        return false;
    }
    burstRung = true;
    ring();
    return true;
}

// Keys still waiting are thrown away: typed ahead, the rest of a paste, a cut-short sequence.
void TerminalBackend::State::dropWaitingInput() {
    reader.clear();
    ::tcflush(inFd, TCIFLUSH);
}

bool TerminalBackend::State::hangUpCheckDue() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastHangUpCheck < std::chrono::milliseconds(HangUpCheckMs)) {
        return false;
    }
    lastHangUpCheck = now;
    return true;
}

bool TerminalBackend::State::frameRecent() const {
    return std::chrono::steady_clock::now() - lastFrame <
           std::chrono::milliseconds(FrameIntervalMs);
}

InputEvent TerminalBackend::State::nextKey(bool block, bool readyOnly) {
    for (;;) {
        if (closed) {
            return InputEvent::ofClosed();
        }
        if (const int sig = signals.stopSignal(); sig != 0) {
            stopSignal = sig;
            closed = true;
            continue;
        }
        if (signals.takeSuspend()) {
            suspend();
            continue;
        }
        if (signals.takeContinued()) {
            resume();
            continue;
        }
        if (signals.takeResize()) {
            takeNewSize();
            // The caller is to draw its screen at the new size: at once from a wait, else at
            // the next wait (a resize taken by a look ahead, in a burst of them).
            resizeOwed = !tooSmall;
            if (tooSmall || (!block && !readyOnly)) {
                redrawAll(); // the notice, or the screen as it stands for a poll
            } else {
                held.valid = false; // the next show repaints
            }
            continue;
        }
        if (block && resizeOwed) {
            // The caller shows its model again at once, at the new size: one repaint.
            resizeOwed = false;
            held.valid = false;
            return {};
        }
        // A backlog left by a terminal that has gone is not worked through. It is looked for
        // every few milliseconds, not for each key of a burst.
        if (reader.hasBytes() && hangUpCheckDue() && hungUp()) {
            closed = true;
            continue;
        }
        if (std::optional<InputEvent> event = reader.next()) {
            if (takeMarginReply(*event)) {
                continue;
            }
            if (tooSmall) {
                // Nothing is done blind; Ctrl+L draws the notice again.
                if (event->isKey() && event->key == characterKey('\x0c')) {
                    redrawAll();
                }
                continue;
            }
            if (event->isMouse()) {
                if (mouseOn.empty()) {
                    continue; // --no-mouse: reports a terminal sends anyway are not clicks
                }
                event->mouse.timeMs =
                    static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
            }
            return std::move(*event);
        }
        const bool unfinished = reader.pending();
        if (readyOnly && (unfinished || !inputReadable())) {
            return {};
        }
        if (!unfinished && block && !inputReadable()) {
            burstRung = false; // the keys have run out: the next refusal sounds again
        }
        const Wait wait = waitForInput(unfinished ? reader.waitMs() : block ? -1 : 0);
        if (wait == Wait::Timeout) {
            if (!unfinished) {
                return {};
            }
            reader.pause();
        } else if (wait == Wait::Closed) {
            closed = true;
        }
    }
}

} // namespace gridward
