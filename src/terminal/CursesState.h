#pragma once

// The curses backend's state, shared by its pieces (drawing, input, the terminal's life);
// private to terminal/.

#include "console/InputReader.h"
#include "console/TextScreen.h"
#include "console/ToneClock.h"
#include "terminal/BlockScroll.h"
#include "terminal/CursesBackend.h"
#include "terminal/CursesSignals.h"
#include "terminal/CursesTerminfo.h"
#include "terminal/Interruption.h"
#include "console/TerminalTitle.h"
#include "terminal/PrinterDevice.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

// Last, and without its function-like macros (clear, erase, move...), which would
// otherwise rewrite calls on the screen model.
#define NCURSES_NOMACROS
#include <curses.h>

namespace gridward {

// While keys wait, a frame is drawn at least this often.
inline constexpr int FrameIntervalMs = 100;
// After a key of a burst, the next is waited for this long before the frame is drawn: the
// bytes of a paste or a backlog can come in several reads.
inline constexpr int BurstSettleMs = 2;
// While a backlog is worked through, whether the terminal has gone is looked at this often.
inline constexpr int HangUpCheckMs = 5;
inline constexpr int DefaultEscDelayMs = 25; // Esc answers at once; Alt+letter still arrives whole
inline constexpr int NeededColumns = ScreenColumns;
inline constexpr int NeededRows = TextRows; // row 25 is never drawn on

// How a cell looks on the terminal.
struct Look {
    short fg = COLOR_WHITE; // curses colour numbers; 8-15 bright on a 16-colour terminal
    short bg = COLOR_BLACK;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    bool exact = false; // white on black as itself, not the terminal's own colours

    bool operator==(const Look&) const = default;
    bool defaultColours() const { return !exact && fg == COLOR_WHITE && bg == COLOR_BLACK; }
};

// A move of the cursor to a cell of the model, rows and columns from 1.
struct CellMove {
    const TextScreen* model = nullptr;
    int fromRow = 0; // where the cursor is; 0 when not known
    int fromCol = 0;
    int row = 0;
    int col = 0;
    Look look; // the look in force, in which cells passed over may be written again
};

// The terminal's cursor over an update, rows and columns from 0.
struct UpdateCursor {
    int startRow = -1; // where it stands as the cells go out; -1 when not known
    int startCol = -1;
    int endRow = 0; // where the update leaves it
    int endCol = 0;
};

enum class Wait { Input, Woken, Timeout, Closed };

// A character that takes one column on the terminal; others are shown as '?', since anything
// wider would push the rest of the row out of place.
bool oneColumnWide(wchar_t ch);
// The character's bytes in the locale's encoding, '?' for one that is not one column wide.
void appendCellCharacter(std::string& out, char32_t ch, std::mbstate_t& state);

// Closes curses' own copy of standard output (never standard output itself).
struct CursesOutputCloser {
    void operator()(std::FILE* file) const {
        if (file != stdout) {
            std::fclose(file);
        }
    }
};
using CursesOutput = std::unique_ptr<std::FILE, CursesOutputCloser>;

// LINES and COLUMNS as the user's environment had them. While the editor runs they say the
// terminal's size as far as it is modelled, which curses then takes over the size the terminal
// reports (a size beyond curses' short counts would break it); the interpreter gets the
// user's own again.
struct SizeEnvironment {
    struct Variable {
        const char* name;
        std::optional<std::string> value;
    };
    std::array<Variable, 2> variables{{{"LINES", std::nullopt}, {"COLUMNS", std::nullopt}}};
    bool captured = false;

    void capture();
    void restore() const;
};

struct CursesBackend::State {
    SCREEN* screen = nullptr; // curses, once started (at the first show)
    std::string termName;     // the terminal type curses starts with
    ::term* own = nullptr;    // the description the editor's own strings come from
    bool described = false;   // the terminal is the editor's: curses may start
    TerminalSize screenSize;  // curses' LINES x COLS, or what they will be at its start
    termios shellMode{};      // the terminal's modes as the editor found them
    CursesOutput cursesOut;   // where curses writes: a copy of standard output
    int cursesFdCopy = -1;    // another copy, to give curses' output back after it was turned aside
    int quietFd = -1;         // /dev/null, where it is turned aside
    CursesSignals signals;
    int inFd = STDIN_FILENO;
    int outFd = STDOUT_FILENO;
    bool modesOn = false;          // the keypad, Alt and paste modes were asked for
    bool colour = false;           // colour pairs, else reverse video and bold
    bool sixteen = false;          // bright colours are colours 8-15, else bold
    bool manyColours = false;      // the 256-colour cube is there
    bool terminalDefaults = false; // 7 on 0 is the terminal's default colours (pair 0)
    bool linuxConsole = false;     // the console's tone pitch can be set
    bool pitchChanged = false;
    int escDelayMs = DefaultEscDelayMs;
    InputReader reader; // the terminal's bytes as events
    ToneClock toneClock;
    TerminalTitle title; // the terminal's title: the caller's kept, the editor's shown
    PrinterDevice printer{PrinterDevice::pathFromEnvironment(),
                          PrinterDevice::timeoutFromEnvironment()};

    bool burstRung = false;  // a refusal of the keys waiting now has sounded
    bool takenAhead = false; // the last key was taken while the frame before it waited
    std::string pasteOn;     // bracketed-paste mode strings, empty when not used
    std::string pasteOff;
    std::string mouseOn; // mouse reporting mode strings, empty when not used
    std::string mouseOff;
    bool mouseActive = false;  // mouse reporting is on (not while the terminal is too small)
    bool marginsAsked = false; // the terminal was asked whether it has left and right margins
    bool hasMargins = false;   // it said it has them: a scroll can keep to some columns
    bool marginsAnswered = false;
    std::string heldOut;     // our own strings not sent yet
    bool holdingOut = false; // they wait for the first frame, to go out with it
    bool closed = false;
    int stopSignal = 0;

    std::chrono::steady_clock::time_point lastFrame{}; // when a frame was last shown
    std::chrono::steady_clock::time_point lastHangUpCheck{};
    TextScreen shown;          // the model as last shown
    std::vector<cchar_t> run;  // the shapes of one run of changed cells
    bool haveModel = false;    // shown holds a model
    bool shownValid = false;   // curses holds shown's cells (else everything is drawn again)
    bool cursesAhead = false;  // the first screen went out before curses started
    bool tooSmall = false;     // the terminal is smaller than 80 x 24: a notice instead
    TerminalSize reportedSize; // as the terminal last reported it, beyond the modelled part
    SizeEnvironment userSize;  // LINES and COLUMNS as the user had them
    int cursorVisibility = -1; // as last set with curs_set, -1 unknown
    // Colour pair of (fg, bg), bg 8 for the terminal's own background; 0 not made yet.
    std::array<std::array<short, 9>, 256> pairs{};
    TerminalStrings strings; // looked up once the description is as it stays
    // setaf and setab of colours 0-15 as expanded, each the first time it is sent.
    mutable std::array<std::array<std::string, 16>, 2> colourStrings{};
    short nextPair = 1;
    // Looks as lookOf worked them out, each in the slot of its cell colour's hash (the
    // colour: the fg's colour, blink and underline, the bg's colour and exactness): a screen
    // has few colours.
    struct LookSlot {
        unsigned key = ~0u; // the cell colour whose look this is; ~0u: none yet
        Look look;
    };
    mutable std::array<LookSlot, 64> looks{};

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { end(); }

    // The terminal's life (CursesLife.cpp).
    // Curses started on the terminal already the editor's; false where it cannot start (the
    // run then ends). Nothing happens once it has started.
    bool startCurses();
    void takeColours(const ColourSupport& support); // as curses is expected to find them
    void end();
    // Curses mode off, the modes given up and the model left on the normal screen: before
    // the interpreter, at a stop and at the end.
    void openQuietOutput();
    // Runs a curses call with curses' output going nowhere; false, and nothing run, where
    // the output cannot be turned aside.
    bool quietly(const std::function<void()>& call);
    void leaveTerminal(std::string_view extra = {});
    // Curses mode and the modes back, and everything drawn again at the terminal's size now.
    void takeTerminalBack();
    void suspend();
    void resume();
    void reclaimForeground();
    Interruption interruption();
    ErrorCode runInterpreter(const TextScreen& model);

    // Size and drawing (CursesDrawing.cpp).
    void updateSize();
    // Mouse reporting on while the editor has a terminal large enough, else off.
    void send(std::string_view bytes); // one of our own strings to the terminal
    void releaseHeldOut();
    void followMouseMode(bool wanted);
    bool announceSize(); // LINES and COLUMNS say the reported size, bounded; false: unknown
    void takeNewSize();
    void applyResize();
    Look lookOf(const Cell& cell) const;
    Look workOutLook(const Cell& cell) const;
    short pairFor(short fg, short bg, bool exact = false);
    cchar_t shapeOf(const Cell& cell);
    void placeCursor(const TextScreen& model, bool sentAlready = false);
    bool lastCellChanges(const TextScreen& model, const TextScreen* onTerminal) const;
    bool sendClearedFrame(const TextScreen& model, bool& visibilitySent);
    bool addCursorVisibility(std::string& out, const TextScreen& model) const;
    void render(const TextScreen& model);
    void redrawAll();
    void drawSizeNotice();
    std::string normalScreenBytes(const TextScreen& model) const;

    // Scrolling ahead of an update (CursesScroll.cpp).
    void askForMargins();
    bool takeMarginReply(const InputEvent& event); // true: the event was the terminal's answer
    // An answer still to come is waited for a moment at the end, so that it never reaches
    // the shell as typed text.
    void awaitMarginReply();
    // Where rows of the model have moved since the last update, they are scrolled on the
    // terminal first, when that costs less than drawing them again.
    std::optional<BlockScroll> scrollAhead(const TextScreen& model, std::string& out);
    std::string scrollBytes(const BlockScroll& scroll, bool margins) const;
    void scrollCursesCells(const BlockScroll& scroll);
    void appendColour(std::string& out, bool background, short number) const;
    void appendLook(std::string& out, const Look& look) const;

    // Cells sent by the editor itself (CursesPaint.cpp).
    void appendLookChange(std::string& out, const Look& from, const Look& to) const;
    void appendMove(std::string& out, const CellMove& move) const;
    // onTerminal: of the model's size, or nullptr for a cleared terminal.
    std::string changedCellsBytes(const TextScreen* onTerminal, const TextScreen& model,
                                  const UpdateCursor& cursor) const;

    // Input (CursesInput.cpp).
    Wait waitForInput(int timeoutMs);
    bool readInput();
    bool inputReadable();
    bool keysWaiting();
    bool hungUp();
    bool hangUpCheckDue(); // true every HangUpCheckMs
    bool runMustEnd() const { return closed || signals.stopSignal() != 0; }
    bool soundLeftOut();
    void dropWaitingInput();
    // The next event: waiting for one (block), or only one that is there now, taking no
    // wait for the rest of a sequence either (readyOnly).
    InputEvent nextKey(bool block, bool readyOnly = false);
    // A frame was shown within FrameIntervalMs: one more may wait for the keys behind it.
    bool frameRecent() const;
};

} // namespace gridward
