#pragma once

#include "console/ColourRole.h"
#include "console/ConsoleBackend.h"
#include "console/PcKey.h"
#include "console/TextScreen.h"

#include <cstddef>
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
    // The same for the key loop, which the mouse commands too: a key, a paste as it is, a
    // mouse report as it is (a drag is made of presses, motion and
    // releases), or none after a resize (the model already at the new size) and after
    // Ctrl+L, so that the caller draws what depends on the screen.
    InputEvent waitCommand();
    // An event is already here that goes ahead without a frame of its own (keys typed
    // ahead): what only a frame needs can wait. Never blocks; the event stays next.
    bool eventReady();
    char readKeyChar(); // blocks; an extended key gives NUL, the next call its scan code
    // The typed line is shown on the prompt's row from behind the prompt up to column 79; a
    // longer line scrolls sideways so the cursor stays in view, and once ended the row shows the
    // line from its start. A paste is typed in as text, without its control characters (a
    // bell when something was left out). Keys: printable characters insert, Backspace (8, 127),
    // Del, Left, Right, Home, End edit, Esc empties the line, Enter (13, 10) ends it; every other
    // key, and one that cannot act (Left at the start, a 256th character), rings the bell. "" when
    // the input closes while typing.
    std::string readLine(std::string_view prompt); // edited line, at most 255 characters
    // The same, but Esc cancels the line: none then (and once the input has closed).
    std::optional<std::string> readCancellableLine(std::string_view prompt);

    // Puts text on the terminal's own clipboard, where the terminal takes it from a program.
    void copyToClipboard(std::string_view text);

    void playTone(int frequency, int ticks);
    void beep();

    ErrorCode printerPut(std::string_view text);
    ErrorCode printerLine(std::string_view text); // text, CR, LF
    ErrorCode printerEndJob();                    // the printout is complete

    ErrorCode runCommandShell();

    // The terminal's title (see TerminalTitle); sent only when it changes.
    void setTitle(std::string_view title) { backend_.setTitle(title); }
    // The words after the program name, each as typed.
    const std::vector<std::string>& commandLineWords() const { return args_; }

    // The terminal's size at the last show, as far as it is modelled (at most 500 x 1000);
    // the model is at least 80 x 25 (the text screen), larger terminals add a side area
    // right of it and below it.
    TerminalSize terminalSize() const { return terminalSize_; }
    // The side area is blank until a screen draws it with putCell, after a clearScreen and
    // after a resize (see waitCommand).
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

    const TextScreen& screen() const { return screen_; }
    // Counts the screens drawn anew (each clearScreen), so what was drawn on one can tell
    // whether that screen still stands.
    int screenNumber() const { return screenNumber_; }

  private:
    // readLine's work; with escCancels, Esc ends it without a line.
    std::optional<std::string> readLineUntil(std::string_view prompt, bool escCancels);
    InputEvent waitInput(); // blocks for a key or a paste; an empty event once the input closed
    // The next event: one that goes ahead of the frame, or the model shown and one waited for.
    InputEvent nextEvent();
    // The model at the terminal's size.
    void prepareShow();
    // The same, then to the terminal.
    void present();
    // Draws the visible part of a typed line, from character start, and puts the cursor at pos.
    void drawLineField(int row, int firstColumn, const std::vector<std::string>& chars,
                       std::size_t start, std::size_t pos);

    ConsoleBackend& backend_;
    TextScreen screen_;
    TerminalSize terminalSize_{};
    std::vector<std::string> args_;
    std::optional<char> pendingScan_; // scan code still owed to readKeyChar
    int printerColumn_ = 0;           // printable bytes since the last CR
    bool closed_ = false;
    std::optional<InputEvent> ahead_; // an event taken ahead by eventReady, still to come
    int screenNumber_ = 0;            // see screenNumber
};

} // namespace gridward
