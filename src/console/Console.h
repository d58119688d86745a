#pragma once

#include "console/ColourRole.h"
#include "console/ConsoleBackend.h"
#include "console/PcKey.h"
#include "console/TextScreen.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// The screen, keyboard, sound, printer, command line and interpreter services.
// All semantics live here, on the model; the backend only shows and delivers.
class Console {
  public:
    // args: the command-line words after the program name.
    Console(ConsoleBackend& backend, std::vector<std::string> args);

    void enterTextMode();
    void clearScreen(); // the side area too; the model takes the terminal's size first
    void setCursor(int row, int col);
    void setCursorVisible(bool on);
    void setColour(int fg, int bg);
    void setColour(ColourRole role); // the colours of the role
    void putText(std::string_view text);
    void putLine(std::string_view text);

    // A paste outside a typed line is one key without a command (refused, never its text).
    PcKey pollKey(); // a waiting key or none, never blocks
    PcKey waitKey(); // shows the model and blocks for a key; none once the input has closed
    // The same, but a resize of the terminal ends the wait without a key, the model already at
    // the new size, so that the caller draws what depends on it.
    PcKey waitKeyOrResize();
    // The same for the key loop, which the mouse commands too: a key (a paste as the one
    // refused key), a mouse report as it is (a drag is made of presses, motion and
    // releases), or none after a resize.
    InputEvent waitCommand();
    char readKeyChar(); // blocks; an extended key gives NUL, the next call its scan code
    // The typed line is shown on the prompt's row from behind the prompt up to column 79; a
    // longer line scrolls sideways so the cursor stays in view, and once ended the row shows the
    // line from its start. A paste is typed in as text, without its control characters (a
    // bell when something was left out). Keys: printable characters insert, Backspace (8, 127),
    // Del, Left, Right, Home, End edit, Esc empties the line, Enter (13, 10) ends it; every other
    // key, and one that cannot act (Left at the start, a 256th character), rings the bell. "" when
    // the input closes while typing.
    std::string readLine(std::string_view prompt); // edited line, at most 255 characters

    void playTone(int frequency, int ticks);
    void beep();

    ErrorCode printerPut(std::string_view text);
    ErrorCode printerLine(std::string_view text); // text, CR, LF

    ErrorCode runCommandShell();

    // Words after the program name joined by blanks, leading blanks removed, a-z upper-cased.
    const std::string& commandLineArgument() const { return commandLine_; }
    // The same text with its case as typed, for opening on a case-sensitive file system.
    const std::string& rawCommandLine() const { return rawCommandLine_; }
    // The words after the program name, each as typed.
    const std::vector<std::string>& commandLineWords() const { return args_; }

    // The terminal's size at the last show, as far as it is modelled (at most 500 x 1000);
    // the model is at least 80 x 25 (the text screen), larger terminals add a side area
    // right of it and below it.
    TerminalSize terminalSize() const { return terminalSize_; }
    // The side area is blank until a screen draws it with putCell, after a clearScreen and
    // after a resize (see waitKeyOrResize).
    void putCell(int row, int col, const Cell& cell) { screen_.putCell(row, col, cell); }
    // A run of cells of one row from row, col on, as putCell each.
    void putCells(int row, int col, std::span<const Cell> cells) {
        screen_.putCells(row, col, cells);
    }
    // ASCII text cell by cell from row, col in the colours of a role, up to lastCol: for the
    // side area, which the text operations do not reach.
    void putCells(int row, int col, std::string_view text, ColourRole role, int lastCol);

    bool inputClosed() const { return closed_; } // the run must end: no more keys will come
    void flush();                                // shows the model now (at the end of the run)
    // Drawing that only a frame needs (the side area's, from what the screen shows): done
    // once, before the model is next shown, so not for keys that go ahead of a frame. A
    // clearScreen drops it, as the next one given takes its place.
    void drawBeforeFrame(std::function<void()> draw) { frameDrawing_ = std::move(draw); }
    void finishFrame(); // that drawing now, if any is due
    // Drawing of the side area that the screen keeps while it stays (the plan beside the
    // list): done again whenever the model takes a new size and at a redraw (Ctrl+L), also
    // while a prompt or a question waits. A clearScreen drops it.
    void keepSideDrawing(std::function<void()> draw) { sideDrawing_ = std::move(draw); }

    const TextScreen& screen() const { return screen_; }

  private:
    InputEvent waitInput(); // blocks for a key or a paste; an empty event once the input closed
    // The next event: one that goes ahead of the frame, or the model shown and one waited for.
    InputEvent nextEvent();
    // The model at the terminal's size.
    void prepareShow();
    // The same with the frame's drawing, then to the terminal.
    void present();
    // Draws the visible part of a typed line, from character start, and puts the cursor at pos.
    void drawLineField(int row, int firstColumn, const std::vector<std::string>& chars,
                       std::size_t start, std::size_t pos);

    ConsoleBackend& backend_;
    TextScreen screen_;
    TerminalSize terminalSize_{};
    std::vector<std::string> args_;
    std::string commandLine_;
    std::string rawCommandLine_;
    std::optional<char> pendingScan_; // scan code still owed to readKeyChar
    int printerColumn_ = 0;           // printable bytes since the last CR
    bool closed_ = false;
    std::function<void()> frameDrawing_; // see drawBeforeFrame
    std::function<void()> sideDrawing_;  // see keepSideDrawing
    void redrawWhole();                  // Ctrl+L: every cell sent again, the side area drawn
};

} // namespace gridward
