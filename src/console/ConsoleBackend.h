#pragma once

#include <string>
#include <string_view>

namespace gridward {

class TextScreen;

// A key as the PC keyboard gives it: one character, or NUL and the scan code; or a paste.
struct KeyEvent {
    std::string key;     // empty: no key
    bool closed = false; // the input has ended (terminal gone, stop signal, script used up)
    bool paste = false;  // text pasted into the terminal, in pasted rather than key
    std::string pasted{};
};

// What the console needs from the terminal, or from a test double.
class ConsoleBackend {
  public:
    virtual ~ConsoleBackend() = default;

    // Brings the display up to date with the model.
    virtual void show(const TextScreen& screen) = 0;
    // Blocks until a key arrives (redrawing the screen on resize), or the input closes.
    virtual KeyEvent waitKey(const TextScreen& screen) = 0;
    // Never blocks: a waiting key, or an empty one.
    virtual KeyEvent pollKey() = 0;
    // A tone of a frequency for clock ticks of 1/18.2 s; waits for a tone still sounding.
    virtual void tone(int frequency, int ticks) = 0;
    // The console bell, after any tone still sounding.
    virtual void bell() = 0;
    // Sends printer bytes; 0, or the error code of the first failing byte (nothing after it is
    // sent).
    virtual int printerWrite(std::string_view bytes) = 0;
    // Runs the command interpreter with the terminal handed over; 0 or an error code.
    virtual int runInterpreter(const TextScreen& screen) = 0;
};

} // namespace gridward
