#pragma once

// The terminal backend's state, shared by its pieces (display, input, the terminal's life);
// private to terminal/.

#include "console/InputReader.h"
#include "console/TerminalTitle.h"
#include "console/TextScreen.h"
#include "console/ToneClock.h"
#include "terminal/Interruption.h"
#include "terminal/PrinterDevice.h"
#include "terminal/TerminalBackend.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalModes.h"
#include "terminal/TerminalSignals.h"
#include "terminal/TerminalWriter.h"

#include <chrono>
#include <optional>
#include <string>
#include <unistd.h>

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

enum class Wait { Input, Woken, Timeout, Closed };

struct TerminalBackend::State {
    TerminalCapabilities caps;
    std::optional<TerminalWriter> writer; // once the description is read
    TerminalHeld held;                    // what the terminal shows
    TerminalModes modes;
    TerminalSignals signals;
    bool described = false;  // the terminal is the editor's
    bool started = false;    // the first screen has gone out
    TerminalSize screenSize; // the terminal's size as far as it is modelled
    int inFd = STDIN_FILENO;
    int outFd = STDOUT_FILENO;
    bool modesOn = false;      // the keypad, Alt and paste modes were asked for
    bool linuxConsole = false; // the console's tone pitch can be set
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
    bool deviceAnswered = false; // the device attributes came: no answer is still to come
    std::string heldOut;         // our own strings not sent yet
    bool holdingOut = false;     // they wait for the first frame, to go out with it
    bool closed = false;
    int stopSignal = 0;

    std::chrono::steady_clock::time_point lastFrame{}; // when a frame was last shown
    std::chrono::steady_clock::time_point lastHangUpCheck{};
    bool haveModel = false;    // held.cells holds the model last shown
    bool tooSmall = false;     // the terminal is smaller than 80 x 24: a notice instead
    TerminalSize reportedSize; // as the terminal last reported it, beyond the modelled part
    bool resizeOwed = false;   // a resize the caller has not been told of yet

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { end(); }

    // The terminal's life (TerminalLife.cpp).
    void end();
    // The modes given up and the model left on the normal screen: before the interpreter, at
    // a stop and at the end.
    void leaveTerminal(std::string_view extra = {});
    // The modes back, and everything drawn again at the terminal's size now.
    void takeTerminalBack();
    void suspend();
    void resume();
    void reclaimForeground();
    Interruption interruption();
    ErrorCode runInterpreter(const TextScreen& model);
    void ring(); // the description's bell

    // Size and drawing (TerminalDisplay.cpp).
    void updateSize();
    void send(std::string_view bytes); // to the terminal, or held until the first frame
    void releaseHeldOut();
    // Mouse reporting on while the editor has a terminal large enough, else off.
    void followMouseMode(bool wanted);
    void takeNewSize();
    void applyResize();
    void render(const TextScreen& model);
    void redrawAll();
    void drawSizeNotice();

    // Input (TerminalInput.cpp).
    void askForMargins();
    bool takeMarginReply(const InputEvent& event); // true: the event was the terminal's answer
    // The answer to the device attributes, which every terminal asked sends, is waited for a
    // moment at the end if it has not come yet, so that no answer reaches the shell as typed
    // text. It has mostly come long before.
    void awaitMarginReply();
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
