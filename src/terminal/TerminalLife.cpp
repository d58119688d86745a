// The terminal's life after the start: a stop and its continuation, the hand-over to the
// interpreter and back, and the end.
#include "terminal/TerminalState.h"

#include "base/WriteAll.h"
#include "terminal/CommandShell.h"

#include <csignal>
#include <termios.h>

namespace gridward {

void TerminalBackend::State::ring() {
    if (described) {
        send(caps.get(Capability::Bel));
    }
}

void TerminalBackend::State::leaveTerminal(std::string_view extra) {
    std::string out = caps.get(Capability::Sgr0);
    caps.append(out, Capability::Cnorm);
    caps.append(out, Capability::Rmcup);
    if (modesOn) {
        out += keyModes(caps, false) + pasteOff;
    }
    if (mouseActive) {
        out += mouseOff;
        mouseActive = false;
    }
    out += extra;
    out += title.leave();
    if (haveModel && writer) {
        out += writer->normalScreen(held, held.cells);
    }
    releaseHeldOut();
    send(out);
    held.valid = false;
    held.cursorRow = -1;
    held.cursorVisible = 1;
    modes.restoreCaller();
}

void TerminalBackend::State::takeTerminalBack() {
    modes.applyEditor();
    send(screenStartBytes(caps) + keyModes(caps, true) + pasteOn + title.take());
    modesOn = true;
    followMouseMode(!tooSmall);
    held.cursorVisible = -1;
    applyResize();
}

// SIGTSTP: the terminal in its normal mode with the screen on it, as for the interpreter,
// then stopped; the run goes on here after SIGCONT.
void TerminalBackend::State::suspend() {
    if (!started) {
        return;
    }
    leaveTerminal();
    ::kill(::getpid(), SIGSTOP);
    signals.takeContinued();
    resume();
}

// SIGCONT: whoever had the terminal meanwhile may have changed its modes and screen; both are
// put back.
void TerminalBackend::State::resume() {
    if (started) {
        takeTerminalBack();
    }
}

// An interpreter that ended without giving the terminal back (killed, or a program of its
// own group) leaves the editor in the background: the terminal is taken back.
void TerminalBackend::State::reclaimForeground() {
    const pid_t group = ::getpgrp();
    if (::tcgetpgrp(inFd) == group) {
        return;
    }
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &before);
    ::tcsetpgrp(inFd, group);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

Interruption TerminalBackend::State::interruption() {
    return {signals.wakeFd(), [this] { signals.drainWake(); },
            [this] { return signals.stopSignal() != 0; }};
}

ErrorCode TerminalBackend::State::runInterpreter(const TextScreen& model) {
    if (!described) {
        return runInterpreterProgram();
    }
    held.cells = model;
    held.valid = false;
    haveModel = true;
    started = true;
    // Until the terminal comes back, the signal handlers leave it alone.
    signals.handOver(true);
    leaveTerminal();
    // Keys still waiting (typed ahead, the rest of a paste) are the editor's, never the
    // interpreter's: they are thrown away.
    dropWaitingInput();
    const ErrorCode code = runInterpreterProgram(interruption());
    // Take the terminal back: its size may have changed meanwhile, and the interpreter may
    // have drawn anything anywhere. What it left unread (the rest of a paste into it) was
    // typed for it, never for the editor: it is thrown away too.
    reclaimForeground();
    dropWaitingInput();
    takeTerminalBack();
    signals.handOver(false);
    return code;
}

void TerminalBackend::State::end() {
    if (!described) {
        signals.uninstall();
        return;
    }
    if (started) {
        awaitMarginReply();
        leaveTerminal(pitchChanged ? "\x1b[10]\x1b[11]" : ""); // the console's own bell again
    } else {
        // Nothing was shown: what was held is dropped, the caller's modes come back.
        modes.restoreCaller();
    }
    described = false;
    signals.uninstall();
}

} // namespace gridward
