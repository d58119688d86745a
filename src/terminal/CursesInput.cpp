#include "terminal/CursesState.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>

namespace gridward {

Wait CursesBackend::State::waitForInput(int timeoutMs) {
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

bool CursesBackend::State::readInput() {
    char buffer[4096];
    const ssize_t got = ::read(inFd, buffer, sizeof buffer);
    if (got > 0) {
        input.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    // End of file or a read error: the terminal has gone.
    return got < 0 && (errno == EINTR || errno == EAGAIN);
}

// Bytes wait on the terminal, without reading them.
bool CursesBackend::State::inputReadable() {
    pollfd fd{inFd, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

// Keys wait to be read: a burst (typed ahead, pasted without brackets, a terminal's backlog).
bool CursesBackend::State::keysWaiting() {
    return !input.empty() || paste.active() || inputReadable();
}

// The terminal has gone, even though bytes it sent earlier still wait here.
bool CursesBackend::State::hungUp() {
    pollfd fd{inFd, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A run that must end does not wait for tones. While more keys wait, a sound does not wait
// either: the burst is rung once, with the first, so it is worked through at once.
bool CursesBackend::State::soundLeftOut() {
    if (runMustEnd() || burstRung) {
        return true;
    }
    if (!keysWaiting()) {
        return false;
    }
    burstRung = true;
    if (screen != nullptr) {
        beep();
    }
    return true;
}

// Takes the paste's bytes; its event once the end mark came, or once nothing more has come
// for a while (a broken-off paste is still a paste, never keys).
std::optional<KeyEvent> CursesBackend::State::continuePaste() {
    input.erase(0, paste.take(input));
    if (!paste.finished()) {
        const Wait wait = waitForInput(PasteIdleMs);
        if (wait == Wait::Closed) {
            closed = true;
        }
        if (wait != Wait::Timeout) {
            return std::nullopt;
        }
    }
    KeyEvent event;
    event.paste = true;
    event.pasted = paste.finish();
    return event;
}

// Drops what is left of a sequence cut as too long, waiting a little for more of it.
void CursesBackend::State::continueSkipping() {
    bool ended = false;
    input.erase(0, overlongSequenceRest(input, ended));
    if (ended) {
        skippingOverlong = false;
        return;
    }
    const Wait wait = waitForInput(escDelayMs);
    if (wait == Wait::Timeout) {
        skippingOverlong = false; // it broke off
    } else if (wait == Wait::Closed) {
        closed = true;
    }
}

// Keys still waiting are thrown away: typed ahead, the rest of a paste, a cut-short sequence.
void CursesBackend::State::dropWaitingInput() {
    input.clear();
    if (paste.active()) {
        paste.finish();
    }
    skippingOverlong = false;
    ::tcflush(inFd, TCIFLUSH);
}

KeyEvent CursesBackend::State::nextKey(bool block) {
    bool inputComplete = false; // the escape delay is over: decide a cut-short sequence
    for (;;) {
        if (closed || screen == nullptr) {
            return {{}, true};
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
            if (block && !tooSmall) {
                // The caller shows its model again at once, at the new size: one repaint.
                clearok(curscr, TRUE);
                shownValid = false;
                return {};
            }
            redrawAll();
            continue;
        }
        // A backlog left by a terminal that has gone is not worked through.
        if (!input.empty() && hungUp()) {
            closed = true;
            continue;
        }
        if (skippingOverlong) {
            continueSkipping();
            continue;
        }
        if (paste.active()) {
            if (std::optional<KeyEvent> event = continuePaste(); event && !tooSmall) {
                return std::move(*event);
            }
            continue;
        }
        if (input.starts_with(PasteStart)) {
            input.erase(0, PasteStart.size());
            paste.start();
            continue;
        }
        const DecodedKey decoded = decoder.decode(input, inputComplete);
        if (decoded.status == DecodedKey::Status::Key) {
            input.erase(0, decoded.used);
            inputComplete = false;
            skippingOverlong = decoded.overlong;
            if (tooSmall) {
                continue; // nothing is done blind
            }
            return {decoded.key, false};
        }
        Wait wait = Wait::Woken;
        if (decoded.status == DecodedKey::Status::NeedMore) {
            wait = waitForInput(escDelayMs);
            inputComplete = wait == Wait::Timeout;
        } else {
            if (block && !inputReadable()) {
                burstRung = false; // the keys have run out: the next refusal sounds again
            }
            wait = waitForInput(block ? -1 : 0);
            if (wait == Wait::Timeout) {
                return {};
            }
        }
        if (wait == Wait::Closed) {
            closed = true;
        }
    }
}

} // namespace gridward
