#include "console/CursesBackend.h"

#include "console/BracketedPaste.h"
#include "console/ColourRole.h"
#include "console/CommandShell.h"
#include "console/CursesSignals.h"
#include "console/CursesTerminfo.h"
#include "console/KeyDecoder.h"
#include "console/Keys.h"
#include "console/PrinterDevice.h"
#include "console/SizeNotice.h"
#include "console/TextScreen.h"
#include "console/ToneClock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Last, and without its function-like macros (clear, erase, move...), which would
// otherwise rewrite calls on the screen model.
#define NCURSES_NOMACROS
#include <curses.h>

namespace gridward {

namespace {

constexpr int DefaultEscDelayMs = 25; // Esc answers at once; Alt+letter still arrives whole
// A paste whose end mark has not come after this long is taken as it stands.
constexpr int PasteIdleMs = 2000;
constexpr int NeededColumns = ScreenColumns;
constexpr int NeededRows = TextRows; // row 25 is never drawn on

// Curses colour numbers of the PC text colours 0-7 (black, blue, green, cyan, red,
// magenta, brown, light grey); 8-15 are the same colours bright.
constexpr std::array<short, 8> CursesColourOfPc{COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// A background that is the terminal's own (curses' default colour).
constexpr short TerminalBackground = -1;

// How a cell looks on the terminal.
struct Look {
    short fg = COLOR_WHITE; // curses colour numbers; 8-15 bright on a 16-colour terminal
    short bg = COLOR_BLACK;
    bool bold = false;
    bool blink = false;
    bool reverse = false;

    bool operator==(const Look&) const = default;
    bool defaultColours() const { return fg == COLOR_WHITE && bg == COLOR_BLACK; }
};

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// Keys are read and decoded here, not by curses, so curses' keypad mode (and the key table
// it builds at start) is not used; while the editor has the terminal it is told to send
// the keypad's application sequences, as keypad mode would, and Alt as an Esc prefix
// (xterm's metaSendsEscape; other terminals send that anyway or ignore the request). Eight-bit
// meta is never asked for: in a UTF-8 locale xterm would send Alt+C as the two bytes of a
// letter with a tilde. Written straight to the terminal, outside curses' own output, at
// moments when curses has nothing pending.
std::string keyModes(bool on) {
    const char* value = capability(on ? "smkx" : "rmkx");
    std::string out = value != nullptr ? std::string(value) : std::string();
    out += on ? "\x1b[?1036h" : "\x1b[?1036l";
    return out;
}

// Bracketed-paste mode on or off: the terminal description's strings where it has them, else
// xterm's private mode on a terminal that takes such modes (its keypad strings are of them).
std::string pasteMode(bool on) {
    if (const char* value = capability(on ? "BE" : "BD")) {
        return value;
    }
    const char* keypad = capability("smkx");
    if (keypad == nullptr || !std::string_view{keypad}.starts_with("\x1b[?")) {
        return {};
    }
    return on ? "\x1b[?2004h" : "\x1b[?2004l";
}

void appendCapability(std::string& out, const char* name) {
    if (const char* value = capability(name)) {
        out += value;
    }
}

void appendParameterised(std::string& out, const char* name, int a, int b = 0) {
    if (const char* value = capability(name)) {
        if (const char* expanded = tiparm(value, a, b)) {
            out += expanded;
        }
    }
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // the terminal has gone; nothing more to do with it
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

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

// The terminal description's key sequences, which take precedence over the built-in ones.
void addTerminfoKeys(KeyDecoder& decoder) {
    struct Entry {
        const char* cap;
        NamedKey key;
    };
    constexpr std::array<Entry, 24> Entries{{
        {"khome", NamedKey::Home}, {"kend", NamedKey::End},      {"kpp", NamedKey::PgUp},
        {"knp", NamedKey::PgDn},   {"kcuu1", NamedKey::Up},      {"kcud1", NamedKey::Down},
        {"kcub1", NamedKey::Left}, {"kcuf1", NamedKey::Right},   {"kich1", NamedKey::Ins},
        {"kdch1", NamedKey::Del},  {"kcbt", NamedKey::ShiftTab}, {"kbeg", NamedKey::Center},
        {"kf1", NamedKey::F1},     {"kf2", NamedKey::F2},        {"kf3", NamedKey::F3},
        {"kf4", NamedKey::F4},     {"kf5", NamedKey::F5},        {"kf6", NamedKey::F6},
        {"kf7", NamedKey::F7},     {"kf8", NamedKey::F8},        {"kf9", NamedKey::F9},
        {"kf10", NamedKey::F10},   {"kf11", NamedKey::F11},      {"kf12", NamedKey::F12},
    }};
    for (const Entry& entry : Entries) {
        if (const char* sequence = capability(entry.cap)) {
            decoder.addSequence(sequence, namedKeyValue(entry.key));
        }
    }
    if (const char* sequence = capability("kent")) {
        decoder.addSequence(sequence, characterKey(EnterChar));
    }
    // The keypad's corners and centre. Its application sequences already have the key of
    // their place, which is what the terminals send; a description that names them
    // otherwise (putty's calls keypad 1 "ka1") is not followed there.
    constexpr std::array<Entry, 5> Keypad{{
        {"ka1", NamedKey::Home},
        {"ka3", NamedKey::PgUp},
        {"kb2", NamedKey::Center},
        {"kc1", NamedKey::End},
        {"kc3", NamedKey::PgDn},
    }};
    for (const Entry& entry : Keypad) {
        const char* sequence = capability(entry.cap);
        if (sequence != nullptr && !decoder.knows(sequence)) {
            decoder.addSequence(sequence, namedKeyValue(entry.key));
        }
    }
}

// What a crash writes to give the terminal back: normal attributes, cursor, screen, and the
// keypad, Alt and paste modes.
std::string crashResetBytes() {
    std::string bytes;
    for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
        appendCapability(bytes, cap);
    }
    bytes += keyModes(false);
    bytes += pasteMode(false);
    bytes += "\r\n";
    return bytes;
}

enum class Wait { Input, Woken, Timeout, Closed };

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

// Until curses has once been suspended and resumed, it takes itself for a plain terminfo
// user and flushes its output at every cursor move: a full screen left in some fifty
// writes, each one a chance for the terminal to show half a frame. One suspend right
// after start, with its output (and newterm's, still unsent) going to /dev/null, puts it
// in its running state: the first show resumes it, sending the start-up strings once,
// and from then on every update is one write.
void settleCurses(std::FILE* cursesOut) {
    if (cursesOut == stdout) {
        return;
    }
    const int fd = ::fileno(cursesOut);
    const int saved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0 && ::dup2(null, fd) >= 0) {
        endwin();
        ::dup2(saved, fd);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    for (const int spare : {saved, null}) {
        if (spare >= 0) {
            ::close(spare);
        }
    }
}

} // namespace

struct CursesBackend::State {
    SCREEN* screen = nullptr;
    std::FILE* cursesOut = nullptr; // where curses writes: a copy of standard output
    CursesSignals signals;
    int inFd = STDIN_FILENO;
    int outFd = STDOUT_FILENO;
    bool colour = false;           // colour pairs, else reverse video and bold
    bool sixteen = false;          // bright colours are colours 8-15, else bold
    bool terminalDefaults = false; // 7 on 0 is the terminal's default colours (pair 0)
    bool linuxConsole = false;     // the console's tone pitch can be set
    bool pitchChanged = false;
    int escDelayMs = DefaultEscDelayMs;
    KeyDecoder decoder;
    ToneClock toneClock;
    PrinterDevice printer{PrinterDevice::pathFromEnvironment(),
                          PrinterDevice::timeoutFromEnvironment()};

    std::string input; // bytes read from the terminal, not yet a key
    PasteReader paste;
    bool skippingOverlong = false; // dropping the rest of a sequence cut as too long
    bool burstRung = false;        // a refusal of the keys waiting now has sounded
    std::string pasteOn;           // bracketed-paste mode strings, empty when not used
    std::string pasteOff;
    bool closed = false;
    int stopSignal = 0;

    TextScreen shown;          // the model as last shown
    std::vector<cchar_t> run;  // the shapes of one run of changed cells
    bool haveModel = false;    // shown holds a model
    bool shownValid = false;   // curses holds shown's cells (else everything is drawn again)
    bool tooSmall = false;     // the terminal is smaller than 80 x 24: a notice instead
    int cursorVisibility = -1; // as last set with curs_set, -1 unknown
    // Colour pair of (fg, bg), bg 8 for the terminal's own background; 0 not made yet.
    std::array<std::array<short, 9>, 16> pairs{};
    short nextPair = 1;

    ~State() { end(); }

    // Lifecycle.
    void end();
    void closeCursesOutput();
    void updateSize();
    void takeNewSize();
    void applyResize();

    // Screen.
    Look lookOf(const Cell& cell) const;
    short pairFor(short fg, short bg);
    cchar_t shapeOf(const Cell& cell);
    void placeCursor(const TextScreen& model);
    void render(const TextScreen& model);
    void redrawAll();
    void drawSizeNotice();
    std::string normalScreenBytes(const TextScreen& model) const;
    void appendLook(std::string& out, const Look& look) const;

    // Keys.
    Wait waitForInput(int timeoutMs);
    bool readInput();
    bool inputReadable();
    bool keysWaiting();
    bool hungUp();
    bool runMustEnd() const { return closed || signals.stopSignal() != 0; }
    bool soundLeftOut();
    std::optional<KeyEvent> continuePaste();
    void continueSkipping();
    KeyEvent nextKey(bool block);

    // Stop and continue, the interpreter.
    void suspend();
    void resume();
    void reclaimForeground();
    Interruption interruption();
};

// ---- Screen ----

Look CursesBackend::State::lookOf(const Cell& cell) const {
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 7;
    Look look;
    look.blink = (cell.fg & 16) != 0;
    constexpr PcColours Normal = coloursOf(ColourRole::Normal);
    if (!colour) {
        // Every bar still stands out: black text on a coloured ground, and the error line,
        // in reverse video; bright text bold. A coloured glyph on a coloured ground (the
        // plan's) keeps to bold, so that only the cursor bar's reverse marks the current entry.
        constexpr PcColours Error = coloursOf(ColourRole::ErrorLine);
        look.reverse = bg != 0 && (fg == 0 || (fg == Error.fg && bg == Error.bg));
        look.bold = fg >= 8;
        return look;
    }
    if (terminalDefaults && fg == Normal.bg && bg == Normal.fg) {
        // The normal colours swapped. Normal text has the terminal's own colours, so this
        // is their reverse: on a light theme light grey would all but vanish into white.
        look.reverse = true;
        return look;
    }
    if (terminalDefaults && fg == Normal.fg + 8 && bg == Normal.bg) {
        // Bright white on black is bright normal text: the terminal's own colours in bold,
        // where white would vanish into a light theme's background.
        look.bold = true;
        return look;
    }
    look.fg = CursesColourOfPc[static_cast<std::size_t>(fg & 7)];
    look.bg = CursesColourOfPc[static_cast<std::size_t>(bg)];
    if (terminalDefaults && bg == Normal.bg && fg != Normal.fg) {
        // Coloured text on black stands on the terminal's own background, as normal text
        // does: every blank of that background looks the same.
        look.bg = TerminalBackground;
    }
    if (fg >= 8) {
        if (sixteen) {
            look.fg = static_cast<short>(look.fg + 8);
        } else {
            look.bold = true;
        }
    }
    return look;
}

short CursesBackend::State::pairFor(short fg, short bg) {
    if (fg == COLOR_WHITE && bg == COLOR_BLACK && terminalDefaults) {
        return 0;
    }
    const std::size_t slot = bg == TerminalBackground ? 8 : static_cast<std::size_t>(bg);
    short& pair = pairs[static_cast<std::size_t>(fg)][slot];
    if (pair == 0 && nextPair < COLOR_PAIRS) {
        if (init_pair(nextPair, fg, bg) == OK) {
            pair = nextPair++;
        }
    }
    return pair;
}

cchar_t CursesBackend::State::shapeOf(const Cell& cell) {
    const Look look = lookOf(cell);
    attr_t attrs = A_NORMAL;
    attrs |= look.bold ? A_BOLD : A_NORMAL;
    attrs |= look.blink ? A_BLINK : A_NORMAL;
    attrs |= look.reverse ? A_REVERSE : A_NORMAL;
    const short pair = colour ? pairFor(look.fg, look.bg) : 0;
    const auto ch = static_cast<wchar_t>(cell.ch);
    // One cell, one column: anything else would push the rest of the row out of place.
    // Printable ASCII always is; only other characters need the locale's word.
    const bool oneColumn = (ch >= 32 && ch < 127) || (ch >= 32 && ::wcwidth(ch) == 1);
    const wchar_t text[2] = {oneColumn ? ch : L'?', L'\0'};
    cchar_t shape;
    setcchar(&shape, text, attrs, pair, nullptr);
    return shape;
}

void CursesBackend::State::placeCursor(const TextScreen& model) {
    const int visibility = model.cursorVisible() ? 1 : 0;
    if (visibility != cursorVisibility) {
        curs_set(visibility);
        cursorVisibility = visibility;
    }
    // A hidden cursor is left wherever the last update put it: no bytes to move it.
    leaveok(stdscr, visibility == 0 ? TRUE : FALSE);
    if (visibility != 0) {
        move(std::min(model.cursorRow(), LINES) - 1, std::min(model.cursorColumn(), COLS) - 1);
    }
}

void CursesBackend::State::render(const TextScreen& model) {
    haveModel = true;
    if (tooSmall) {
        if (&model != &shown) {
            shown = model;
        }
        return; // the notice stays until the terminal is large enough
    }
    if (shownValid && (shown.rows() != model.rows() || shown.columns() != model.columns())) {
        shownValid = false;
    }
    if (!shownValid) {
        erase();
    }
    // Only cells that changed since the last update are touched, each run of them in one call
    // that stores the cells as they are (no wrapping, no cursor to move). After the erase of a
    // full repaint the blank normal cells are already right.
    const Cell blank{};
    const auto changed = [&](int row, int col) {
        return shownValid ? shown.cell(row, col) != model.cell(row, col)
                          : model.cell(row, col) != blank;
    };
    // The model is at least 80 x 25; only what the terminal holds of it is drawn.
    const int rows = std::min(model.rows(), LINES);
    const int columns = std::min(model.columns(), COLS);
    run.resize(static_cast<std::size_t>(columns));
    // Neighbouring cells are often alike (the blanks of a bar): their shape is made once.
    Cell lastCell{};
    cchar_t lastShape = shapeOf(lastCell);
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= columns; ++col) {
            const int first = col;
            int length = 0;
            while (col <= columns && changed(row, col)) {
                const Cell& cell = model.cell(row, col++);
                if (cell != lastCell) {
                    lastCell = cell;
                    lastShape = shapeOf(cell);
                }
                run[static_cast<std::size_t>(length++)] = lastShape;
            }
            if (length > 0) {
                mvadd_wchnstr(row - 1, first - 1, run.data(), length);
            }
        }
    }
    if (&model != &shown) {
        shown = model;
    }
    shownValid = true;
    placeCursor(shown);
    refresh();
}

void CursesBackend::State::redrawAll() {
    clearok(curscr, TRUE);
    shownValid = false;
    if (tooSmall) {
        drawSizeNotice();
    } else if (haveModel) {
        render(shown);
    } else {
        erase();
        refresh();
    }
}

void CursesBackend::State::drawSizeNotice() {
    erase();
    const std::vector<std::string> lines = sizeNoticeLines(NeededColumns, NeededRows, COLS, LINES);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i) {
        // Stored as cells, which moves no cursor: the last cell of the last row takes its
        // character too, as the screen's does, and never scrolls.
        const std::vector<chtype> text(lines[i].begin(), lines[i].end());
        mvaddchnstr(static_cast<int>(i), 0, text.data(),
                    std::min(static_cast<int>(text.size()), COLS));
    }
    if (cursorVisibility != 0) {
        curs_set(0);
        cursorVisibility = 0;
    }
    leaveok(stdscr, TRUE);
    shownValid = false;
    refresh();
}

void CursesBackend::State::appendLook(std::string& out, const Look& look) const {
    appendCapability(out, "sgr0");
    if (look.bold) {
        appendCapability(out, "bold");
    }
    if (look.blink) {
        appendCapability(out, "blink");
    }
    if (look.reverse) {
        appendCapability(out, "rev");
    }
    if (colour && !look.defaultColours()) {
        appendParameterised(out, "setaf", look.fg);
        if (look.bg != TerminalBackground) {
            appendParameterised(out, "setab", look.bg);
        }
    }
}

// The model as plain terminal output for the normal screen: what the user sees while the
// interpreter runs and after the program has ended. Normal text keeps the terminal's own
// colours, as it has on the curses screen.
std::string CursesBackend::State::normalScreenBytes(const TextScreen& model) const {
    std::string out;
    appendCapability(out, "sgr0");
    appendCapability(out, "clear");
    // The whole model as far as the terminal holds it: a side area too (its blanks, like
    // the text screen's, are left out).
    const int rows = std::min(model.rows(), LINES);
    const int cols = std::min(model.columns(), COLS);
    const Look plain;
    std::mbstate_t state{};
    for (int row = 1; row <= rows; ++row) {
        int last = cols;
        // The terminal's last cell is never written: on some terminals it scrolls.
        if (row == LINES && cols == COLS) {
            --last;
        }
        while (last >= 1 && model.cell(row, last).ch == U' ' &&
               lookOf(model.cell(row, last)) == plain) {
            --last;
        }
        if (last < 1) {
            continue;
        }
        appendParameterised(out, "cup", row - 1, 0);
        Look current = plain;
        for (int col = 1; col <= last; ++col) {
            const Cell& cell = model.cell(row, col);
            const Look look = lookOf(cell);
            if (look != current) {
                appendLook(out, look);
                current = look;
            }
            const auto ch = static_cast<wchar_t>(cell.ch);
            char bytes[MB_LEN_MAX];
            const std::size_t length =
                ch >= 32 && ::wcwidth(ch) == 1 ? std::wcrtomb(bytes, ch, &state) : 0;
            if (length == 0 || length == static_cast<std::size_t>(-1)) {
                out += '?';
                state = std::mbstate_t{};
            } else {
                out.append(bytes, length);
            }
        }
        if (current != plain) {
            appendCapability(out, "sgr0");
        }
    }
    appendParameterised(out, "cup", std::min(model.cursorRow(), LINES) - 1,
                        std::min(model.cursorColumn(), COLS) - 1);
    appendCapability(out, "cnorm");
    return out;
}

// ---- Size ----

void CursesBackend::State::updateSize() {
    tooSmall = COLS < NeededColumns || LINES < NeededRows;
}

void CursesBackend::State::takeNewSize() {
    winsize size{};
    if (::ioctl(outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    updateSize();
}

void CursesBackend::State::applyResize() {
    takeNewSize();
    redrawAll();
}

// ---- Keys ----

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

// ---- Stop and continue, the interpreter ----

// SIGTSTP: the terminal in its normal mode with the screen on it, as for the interpreter,
// then stopped; the run goes on here after SIGCONT.
void CursesBackend::State::suspend() {
    if (screen == nullptr) {
        return;
    }
    endwin();
    std::string out = keyModes(false) + pasteOff;
    if (haveModel) {
        out += normalScreenBytes(shown);
    }
    writeAll(outFd, out);
    ::kill(::getpid(), SIGSTOP);
    signals.takeContinued();
    resume();
}

// SIGCONT: whoever had the terminal meanwhile may have changed its modes and screen; both are
// put back.
void CursesBackend::State::resume() {
    if (screen == nullptr) {
        return;
    }
    reset_prog_mode();
    writeAll(outFd, keyModes(true) + pasteOn);
    cursorVisibility = -1;
    applyResize();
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

// ---- Lifecycle ----

void CursesBackend::State::end() {
    if (screen == nullptr) {
        return;
    }
    endwin();
    std::string out = keyModes(false) + pasteOff;
    if (pitchChanged) {
        out += "\x1b[10]\x1b[11]"; // the console's own bell pitch and length again
    }
    if (haveModel) {
        out += normalScreenBytes(shown);
    }
    writeAll(outFd, out);
    delscreen(screen);
    screen = nullptr;
    closeCursesOutput();
    signals.uninstall();
}

void CursesBackend::State::closeCursesOutput() {
    if (cursesOut != nullptr && cursesOut != stdout) {
        std::fclose(cursesOut);
    }
    cursesOut = nullptr;
}

std::unique_ptr<CursesBackend> CursesBackend::open(std::string& error) {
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

    auto state = std::make_unique<State>();
    termios shellMode{};
    ::tcgetattr(STDIN_FILENO, &shellMode);
    // Handlers first, so that curses keeps its own off these signals.
    if (!state->signals.install()) {
        error = "cannot set up signal handling";
        return nullptr;
    }
    use_tioctl(TRUE); // the size the terminal reports wins over LINES and COLUMNS
    // The terminal description is read once, by newterm; its failures are looked into
    // only when they happen.
    state->cursesOut = openCursesOutput();
    state->screen = newterm(termName.c_str(), state->cursesOut, stdin);
    if (state->screen == nullptr) {
        state->closeCursesOutput();
        state->signals.uninstall();
        error = terminalTypeProblem(termName, STDOUT_FILENO);
        if (error.empty()) {
            error = "unknown terminal type \"" + termName + "\"";
        }
        return nullptr;
    }
    set_term(state->screen);
    if (!canMoveCursor()) {
        endwin();
        delscreen(state->screen);
        state->screen = nullptr;
        state->closeCursesOutput();
        state->signals.uninstall();
        error = "the terminal type \"" + termName + "\" cannot move the cursor";
        return nullptr;
    }
    keepTerminalPalette();
    settleCurses(state->cursesOut); // before anything sends what newterm left unsent
    raw();
    noecho();
    nonl();
    state->pasteOn = pasteMode(true);
    state->pasteOff = pasteMode(false);
    writeAll(STDOUT_FILENO, keyModes(true) + state->pasteOn);
    intrflush(stdscr, FALSE);
    typeahead(-1); // every update is finished, even with keys waiting
    state->escDelayMs = escDelayFromEnvironment();
    set_escdelay(state->escDelayMs);
    state->colour = has_colors() && !noColourWanted();
    if (state->colour && start_color() != OK) {
        state->colour = false;
    }
    state->sixteen = state->colour && COLORS >= 16;
    if (state->colour) {
        // Normal text (7 on 0) takes the terminal's own colours, as the screen left behind
        // after the run does: every blank and normal cell looks the same, and an update
        // needs no colour changes for it. Without that, it is light grey on black.
        state->terminalDefaults = use_default_colors() == OK;
        if (!state->terminalDefaults) {
            bkgdset(static_cast<chtype>(' ') |
                    COLOR_PAIR(state->pairFor(COLOR_WHITE, COLOR_BLACK)));
        }
    }
    state->linuxConsole = termName.starts_with("linux");
    addTerminfoKeys(state->decoder);
    state->printer.setInterruption(state->interruption());
    state->signals.setCrashReset(STDOUT_FILENO, crashResetBytes(), shellMode);
    state->updateSize();
    if (state->tooSmall) {
        state->redrawAll();
    } else {
        // The first show paints the whole screen; nothing is sent before it.
        clearok(curscr, TRUE);
        state->shownValid = false;
    }
    return std::unique_ptr<CursesBackend>(new CursesBackend(std::move(state)));
}

CursesBackend::CursesBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

CursesBackend::~CursesBackend() {
    close();
}

void CursesBackend::close() {
    state_->end();
}

int CursesBackend::stopSignal() const {
    return state_->stopSignal != 0 ? state_->stopSignal : state_->signals.stopSignal();
}

// ---- Operations ----

TerminalSize CursesBackend::size() const {
    if (state_->screen == nullptr) {
        return {};
    }
    return TerminalSize{LINES, COLS};
}

void CursesBackend::show(const TextScreen& screen) {
    if (state_->screen != nullptr) {
        state_->render(screen);
    }
}

KeyEvent CursesBackend::waitKey(const TextScreen& screen) {
    show(screen);
    return state_->nextKey(true);
}

KeyEvent CursesBackend::pollKey() {
    return state_->nextKey(false);
}

void CursesBackend::tone(int frequency, int ticks) {
    if (state_->soundLeftOut()) {
        return;
    }
    state_->toneClock.startTone(ticks);
    if (state_->screen == nullptr) {
        return;
    }
    if (state_->linuxConsole) {
        const auto ms = static_cast<long>(std::lround(
            std::chrono::duration<double, std::milli>(ToneClock::ticks(ticks)).count()));
        const std::string pitch =
            "\x1b[10;" + std::to_string(frequency) + "]\x1b[11;" + std::to_string(ms) + "]";
        writeAll(state_->outFd, pitch); // curses has sent all it had: each update ends flushed
        state_->pitchChanged = true;
    }
    beep();
}

void CursesBackend::bell() {
    if (state_->soundLeftOut()) {
        return;
    }
    state_->toneClock.waitForSilence();
    if (state_->screen == nullptr) {
        return;
    }
    if (state_->pitchChanged) {
        writeAll(state_->outFd, "\x1b[10]\x1b[11]");
        state_->pitchChanged = false;
    }
    beep();
}

int CursesBackend::printerWrite(std::string_view bytes) {
    return state_->printer.write(bytes);
}

int CursesBackend::runInterpreter(const TextScreen& screen) {
    State& s = *state_;
    if (s.screen == nullptr) {
        return runInterpreterProgram();
    }
    s.shown = screen;
    s.haveModel = true;
    // Until the terminal comes back, the signal handlers leave it alone.
    s.signals.handOver(true);
    endwin();
    writeAll(s.outFd, keyModes(false) + s.pasteOff + s.normalScreenBytes(screen));
    // Keys still waiting (typed ahead, the rest of a paste) are the editor's, never the
    // interpreter's: they are thrown away.
    s.input.clear();
    if (s.paste.active()) {
        s.paste.finish();
    }
    s.skippingOverlong = false;
    ::tcflush(s.inFd, TCIFLUSH);
    const int code = runInterpreterProgram(s.interruption());
    // Take the terminal back: its size may have changed meanwhile, and the interpreter may
    // have drawn anything anywhere.
    s.reclaimForeground();
    reset_prog_mode();
    s.cursorVisibility = -1;
    writeAll(s.outFd, keyModes(true) + s.pasteOn);
    s.applyResize();
    s.signals.handOver(false);
    return code;
}

} // namespace gridward
