#pragma once

#include "base/ErrorTable.h"
#include "console/InputEvent.h"

#include <optional>
#include <string>
#include <string_view>

namespace gridward {

class TextScreen;

// The terminal's size in character cells.
struct TerminalSize {
    int rows = 25;
    int columns = 80;

    bool operator==(const TerminalSize&) const = default;
};

// What the console needs from the terminal, or from a test double.
class ConsoleBackend {
  public:
    virtual ~ConsoleBackend() = default;

    // The terminal's size now; the console grows its model to it before every show.
    virtual TerminalSize size() const = 0;
    // Brings the display up to date with the model.
    virtual void show(const TextScreen& screen) = 0;
    // Shows the model, then blocks until an event arrives or the input closes. A resize of
    // the terminal ends the wait with no event, so that the caller shows its model again at
    // the new size.
    virtual InputEvent waitKey(const TextScreen& screen) = 0;
    // Never blocks: a waiting event, or none.
    virtual InputEvent pollKey() = 0;
    // An event already here that goes ahead without a frame of its own (keys typed ahead, a
    // held key, a slow link), or none when the next wait is to show the model first.
    virtual std::optional<InputEvent> eventAhead() { return std::nullopt; }
    // A tone of a frequency for clock ticks of 1/18.2 s; waits for a tone still sounding.
    virtual void tone(int frequency, int ticks) = 0;
    // The console bell, after any tone still sounding.
    virtual void bell() = 0;
    // Sends printer bytes; 0, or the error code of the first failing byte (nothing after it is
    // sent).
    virtual ErrorCode printerWrite(std::string_view bytes) = 0;
    // The end of a printout (a spooler takes it as one job); 0 or the error code.
    virtual ErrorCode printerEndJob() { return ErrorCode::None; }
    // The terminal's title while the editor has the terminal, where the terminal takes one.
    virtual void setTitle(std::string_view title) { (void)title; }
    // The next show draws every cell again, whatever the terminal shows now (Ctrl+L).
    virtual void redrawWhole() = 0;
    // Puts text on the terminal's clipboard, where the terminal takes one from a program;
    // nothing elsewhere.
    virtual void copyText(std::string_view) {}
    // Runs the command interpreter with the terminal handed over; 0 or an error code.
    virtual ErrorCode runInterpreter(const TextScreen& screen) = 0;
};

} // namespace gridward
