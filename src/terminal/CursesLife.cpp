#include "terminal/CursesState.h"

#include "terminal/CommandShell.h"
#include "terminal/CursesTerminfo.h"

#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <utility>

namespace gridward {

namespace {

int escDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') {
        return DefaultEscDelayMs;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 && value <= 10000 ? static_cast<int>(value)
                                                        : DefaultEscDelayMs;
}

bool noColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
}

// Curses writes through a copy of standard output of its own, so that its output can be
// sent elsewhere for a moment without touching the descriptor that a crash reset uses.
// Standard output itself when no copy can be made.
std::FILE* openCursesOutput() {
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (file == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        return stdout;
    }
    return file;
}

} // namespace

void SizeEnvironment::capture() {
    for (Variable& variable : variables) {
        const char* value = std::getenv(variable.name);
        variable.value = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    captured = true;
}

void SizeEnvironment::restore() const {
    if (!captured) {
        return;
    }
    for (const Variable& variable : variables) {
        if (variable.value) {
            ::setenv(variable.name, variable.value->c_str(), 1);
        } else {
            ::unsetenv(variable.name);
        }
    }
}

void CursesBackend::State::leaveTerminal(std::string_view extra) {
    endwin();
    std::string out = modesOn ? keyModes(false) + pasteOff : std::string();
    if (mouseActive) {
        out += mouseOff;
        mouseActive = false;
    }
    out += extra;
    out += title.leave();
    if (haveModel) {
        out += normalScreenBytes(shown);
    }
    releaseHeldOut();
    send(out);
}

void CursesBackend::State::takeTerminalBack() {
    reset_prog_mode();
    send(keyModes(true) + pasteOn + title.take());
    modesOn = true;
    followMouseMode(!tooSmall);
    cursorVisibility = -1;
    applyResize();
}

// SIGTSTP: the terminal in its normal mode with the screen on it, as for the interpreter,
// then stopped; the run goes on here after SIGCONT.
void CursesBackend::State::suspend() {
    if (screen == nullptr) {
        return;
    }
    leaveTerminal();
    ::kill(::getpid(), SIGSTOP);
    signals.takeContinued();
    resume();
}

// SIGCONT: whoever had the terminal meanwhile may have changed its modes and screen; both are
// put back.
void CursesBackend::State::resume() {
    if (screen != nullptr) {
        takeTerminalBack();
    }
}

// An interpreter that ended without giving the terminal back (killed, or a program of its
// own group) leaves the editor in the background: the terminal is taken back.
void CursesBackend::State::reclaimForeground() {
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

Interruption CursesBackend::State::interruption() {
    return {signals.wakeFd(), [this] { signals.drainWake(); },
            [this] { return signals.stopSignal() != 0; }};
}

ErrorCode CursesBackend::State::runInterpreter(const TextScreen& model) {
    if (screen == nullptr) {
        return runInterpreterProgram();
    }
    shown = model;
    haveModel = true;
    // Until the terminal comes back, the signal handlers leave it alone.
    signals.handOver(true);
    leaveTerminal();
    // Keys still waiting (typed ahead, the rest of a paste) are the editor's, never the
    // interpreter's: they are thrown away.
    dropWaitingInput();
    userSize.restore(); // the interpreter gets the environment as the user gave it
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

// Curses' output can be turned aside to /dev/null for a moment (curses writes through a copy
// of standard output of its own), for an update of curses' copy of the terminal that the
// terminal has already had.
void CursesBackend::State::openQuietOutput() {
    if (cursesOut.get() == stdout) {
        return;
    }
    cursesFdCopy = ::fcntl(::fileno(cursesOut.get()), F_DUPFD_CLOEXEC, 3);
    quietFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

bool CursesBackend::State::quietly(const std::function<void()>& call) {
    const int fd = ::fileno(cursesOut.get());
    if (cursesFdCopy < 0 || quietFd < 0 || ::dup2(quietFd, fd) < 0) {
        return false;
    }
    call();
    ::dup2(cursesFdCopy, fd);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return true;
}

void CursesBackend::State::end() {
    if (screen != nullptr) {
        awaitMarginReply();
        leaveTerminal(pitchChanged ? "\x1b[10]\x1b[11]" : ""); // the console's own bell again
        delscreen(screen);
        screen = nullptr;
    } else if (described) {
        // Curses never started: whatever went out is taken back, and the shell's modes.
        if (!holdingOut) {
            writeAll(outFd, crashResetBytes() + title.leave());
        }
        ::tcsetattr(inFd, TCSADRAIN, &shellMode);
    }
    freeTerminalDescription(own);
    own = nullptr;
    described = false;
    cursesOut.reset();
    for (int* fd : {&cursesFdCopy, &quietFd}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    signals.uninstall();
    userSize.restore();
}

// The terminal's modes for the editor until curses has started: no echo and no line editing,
// so that keys typed meanwhile neither show on the first screen nor wait for Enter, and line
// ends that are the editor's own.
termios earlyMode(const termios& shell) {
    termios mode = shell;
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

std::unique_ptr<CursesBackend> CursesBackend::open(std::string& error, OpenOptions options) {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        error = "TERM is not set, so the terminal type is unknown";
        return nullptr;
    }
    const std::string termName{term};
    if (termName == "dumb") {
        error = "the terminal type \"dumb\" cannot show a full screen";
        return nullptr;
    }
    std::setlocale(LC_CTYPE, "");

    // What is acquired below is given back by the state's destructor on every failure.
    auto state = std::make_unique<State>();
    state->termName = termName;
    ::tcgetattr(STDIN_FILENO, &state->shellMode);
    // Handlers first, so that curses keeps its own off these signals.
    if (!state->signals.install()) {
        error = "cannot set up signal handling";
        return nullptr;
    }
    state->cursesOut.reset(openCursesOutput());
    state->userSize.capture();
    const bool sizeKnown = state->announceSize();
    // The editor's own strings come from a description of its own, read here; curses reads
    // its copy when it starts, at the first show, after the first screen has gone out.
    error = loadTerminalDescription(termName, STDOUT_FILENO, state->own);
    if (!error.empty()) {
        return nullptr;
    }
    dropPadding();
    keepTerminalPalette();
    const std::string normalCharset = plainAttributeChanges();
    state->strings = terminalStrings();
    state->openQuietOutput();
    state->pasteOn = pasteMode(true);
    state->pasteOff = pasteMode(false);
    if (options.title) {
        state->title = TerminalTitle{titleStrings(termName, capability("tsl"), capability("fsl")),
                                     interpreterPath()};
    }
    state->holdingOut = true; // until the first frame
    state->send(normalCharset + keyModes(true) + state->pasteOn + state->title.take());
    state->modesOn = true;
    state->linuxConsole = termName.starts_with("linux");
    state->askForMargins();
    if (options.mouse) {
        state->mouseOn = mouseMode(true);
        state->mouseOff = mouseMode(false);
    }
    state->escDelayMs = escDelayFromEnvironment();
    state->reader.setEscDelay(state->escDelayMs);
    state->takeColours(colourSupport());
    state->printer.setInterruption(state->interruption());
    state->signals.setCrashReset(STDOUT_FILENO, crashResetBytes() + state->title.crashReset(),
                                 state->shellMode);
    const termios early = earlyMode(state->shellMode);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &early);
    state->described = true;
    if (!sizeKnown) {
        // Without a size from the terminal, curses' own is waited for.
        if (!state->startCurses()) {
            error = "curses cannot start on the terminal";
            return nullptr;
        }
    } else {
        state->screenSize = state->reportedSize;
        state->screenSize.rows = std::min(state->screenSize.rows, MaxModelRows);
        state->screenSize.columns = std::min(state->screenSize.columns, MaxModelColumns);
        state->updateSize();
    }
    state->followMouseMode(!state->tooSmall);
    if (state->tooSmall) {
        if (!state->startCurses()) {
            error = "curses cannot start on the terminal";
            return nullptr;
        }
        state->redrawAll();
    } else {
        // The first show paints the whole screen; nothing is sent before it.
        state->shownValid = false;
    }
    return std::unique_ptr<CursesBackend>(new CursesBackend(std::move(state)));
}

void CursesBackend::State::takeColours(const ColourSupport& support) {
    colour = support.colour && !noColourWanted();
    terminalDefaults = colour && support.terminalDefaults;
    sixteen = colour && support.colours >= 16;
    manyColours = colour && support.colours >= 256;
}

bool CursesBackend::State::startCurses() {
    if (screen != nullptr) {
        return true;
    }
    if (!described || closed) {
        return false;
    }
    screen = newterm(termName.c_str(), cursesOut.get(), stdin);
    if (screen == nullptr) {
        closed = true;
        return false;
    }
    set_term(screen);
    // Curses' copy of the description is made over as the editor's own was.
    dropPadding();
    keepTerminalPalette();
    plainAttributeChanges();
    // Until curses has once been suspended and resumed, it takes itself for a plain terminfo
    // user and flushes its output at every cursor move: a full screen left in some fifty
    // writes, each one a chance for the terminal to show half a frame. One suspend right
    // after start, with its output (and newterm's, still unsent) turned aside, puts it in its
    // running state: the next update resumes it, sending the start-up strings once, and from
    // then on every update is one write.
    quietly([] { endwin(); });
    // Curses took the editor's modes for the shell's, to give back at the end: it is given
    // the shell's, and the editor's come back at once.
    ::tcsetattr(inFd, TCSADRAIN, &shellMode);
    def_shell_mode();
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1); // every update is finished, even with keys waiting
    set_escdelay(escDelayMs);
    addTerminfoKeys(reader.decoder()); // no key is read before curses has started
    const std::array<bool, 4> predicted{colour, terminalDefaults, sixteen, manyColours};
    colour = has_colors() && !noColourWanted();
    if (colour && start_color() != OK) {
        colour = false;
    }
    terminalDefaults = false;
    if (colour) {
        // Normal text (7 on 0) takes the terminal's own colours, as the screen left behind
        // after the run does: every blank and normal cell looks the same, and an update
        // needs no colour changes for it. Without that, it is light grey on black.
        terminalDefaults = use_default_colors() == OK;
        if (!terminalDefaults) {
            bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(pairFor(COLOR_WHITE, COLOR_BLACK)));
        }
    }
    sixteen = colour && COLORS >= 16;
    manyColours = colour && COLORS >= 256;
    const TerminalSize before = screenSize;
    takeNewSize();
    const std::array<bool, 4> found{colour, terminalDefaults, sixteen, manyColours};
    if (found != predicted || !(screenSize == before)) {
        // The first screen, if it went out already, was drawn for other colours or another
        // size: it is drawn again.
        looks = {};
        shownValid = false;
        cursesAhead = false;
    }
    return true;
}

} // namespace gridward
