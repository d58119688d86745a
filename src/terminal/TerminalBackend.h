#pragma once

#include "console/ConsoleBackend.h"

#include <memory>
#include <string>
#include <string_view>

namespace gridward {

// The real terminal, through its terminfo description: shows the screen model, turns the terminal's
// keys into PC key values, sounds tones with the bell, writes the printer device and hands the
// terminal to the command interpreter.
class TerminalBackend : public ConsoleBackend {
  public:
    struct OpenOptions {
        bool mouse = true; // mouse reporting while the editor runs (off: --no-mouse)
        bool title = true; // the terminal's title names the file (off: --no-title)
    };
    // Takes over the terminal on standard input and output. On failure: nullptr, and
    // error holds a one-line reason (not a terminal, unknown or dumb terminal type).
    static std::unique_ptr<TerminalBackend> open(std::string& error, OpenOptions options);
    static std::unique_ptr<TerminalBackend> open(std::string& error) { return open(error, {}); }

    ~TerminalBackend() override; // close()
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    TerminalSize size() const override;
    void show(const TextScreen& screen) override;
    InputEvent waitKey(const TextScreen& screen) override;
    InputEvent pollKey() override;
    std::optional<InputEvent> eventAhead() override;
    void tone(int frequency, int ticks) override;
    void bell() override;
    ErrorCode printerWrite(std::string_view bytes) override;
    ErrorCode printerEndJob() override;
    ErrorCode runInterpreter(const TextScreen& screen) override;
    void redrawWhole() override;
    void setTitle(std::string_view title) override;
    void copyText(std::string_view text) override;

    // Gives the terminal back in its normal mode, leaving on it what the screen last
    // showed, with the cursor visible where the model had it. Later calls do nothing.
    void close();

    // The stop signal (SIGTERM, SIGHUP or SIGINT) that ended the run, or 0.
    int stopSignal() const;

  private:
    struct State; // the terminal details, kept out of this header

    explicit TerminalBackend(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace gridward
