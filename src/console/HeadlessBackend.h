#pragma once

#include "console/ConsoleBackend.h"
#include "console/InputReader.h"
#include "console/PcKey.h"
#include "console/TextScreen.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridward {

// One thing the terminal gives the headless backend: an event (a key, a paste, a click...),
// or bytes as a terminal sends them, read as the real terminal's are (one read each).
struct KeyboardInput {
    InputEvent event;
    std::optional<std::string> bytes{};   // raw terminal bytes instead of the event
    std::optional<TerminalSize> resize{}; // the terminal takes this size instead

    KeyboardInput(PcKey pressed) : event(InputEvent::ofKey(pressed)) {} // scripts are keys
    KeyboardInput(InputEvent given) : event(std::move(given)) {}
    static KeyboardInput pasted(std::string text) { return {InputEvent::ofPaste(std::move(text))}; }
    static KeyboardInput terminalBytes(std::string sent) {
        KeyboardInput input{InputEvent{}};
        input.bytes = std::move(sent);
        return input;
    }
    static KeyboardInput resizedTo(TerminalSize size) {
        KeyboardInput input{InputEvent{}};
        input.resize = size;
        return input;
    }
    bool operator==(const KeyboardInput&) const = default;
};

// One tone or bell as the headless tone clock placed it.
struct SoundEvent {
    bool bell = false;  // the console bell rather than a tone
    int frequency = 0;  // Hz; 0 for the bell
    int ticks = 0;      // length in clock ticks; 0 for the bell
    long startTick = 0; // on the tone clock: a sound starts when the previous one has ended

    bool operator==(const SoundEvent&) const = default;
};

// A printer failure to inject: the byte numbered atByte (from 1, counted over the bytes
// the printer accepted in the run) fails with code and is not taken, nor anything after it
// in that write. A sticky failure goes on failing every later write.
struct PrinterFailure {
    std::size_t atByte = 1;
    ErrorCode code = ErrorCode::None;
    bool sticky = false;
};

// The console backend of tests and fuzzers: keys come from a script, everything the
// program shows, sounds, prints and runs is recorded.
class HeadlessBackend : public ConsoleBackend {
  public:
    // keys: the keys in the order the keyboard gives them.
    explicit HeadlessBackend(std::vector<KeyboardInput> keys = {}, TerminalSize size = {});

    void addKeys(const std::vector<KeyboardInput>& keys);
    std::size_t keysLeft() const { return script_.size(); }
    // The program waited for a key after the script was used up (the input then closed).
    bool ranOut() const { return ranOut_; }

    void setSize(TerminalSize size) { size_ = size; }
    // The terminal takes this size during the next wait for a key, which then ends without
    // one, as on a real terminal: the next show is at the new size.
    void resizeAtNextWait(TerminalSize size) { pendingResize_ = size; }

    // The screen of the last show, and how many shows there were.
    const TextScreen& lastShown() const { return lastShown_; }
    int showCount() const { return showCount_; }
    // Runs at every show, with its number from 1, e.g. to keep intermediate screens.
    void onShow(std::function<void(const TextScreen&, int)> hook) { showHook_ = std::move(hook); }

    const std::vector<SoundEvent>& sounds() const { return sounds_; }
    std::vector<SoundEvent> tones() const; // the sounds without the bells
    int bellCount() const;

    const std::string& printerBytes() const { return printerBytes_; }
    void failPrinter(PrinterFailure failure) { printerFailure_ = failure; }
    // Sends the bytes the printer takes on to a real device as well (e.g. a PrinterDevice);
    // a code other than None from it is the write's failure.
    void setPrinterSink(std::function<ErrorCode(std::string_view)> sink) {
        printerSink_ = std::move(sink);
    }

    int interpreterRuns() const { return interpreterRuns_; }
    // Stands in for the interpreter: runs with the screen the program had, returns its code.
    void setInterpreter(std::function<ErrorCode(const TextScreen&)> interpreter) {
        interpreter_ = std::move(interpreter);
    }
    void failInterpreter(ErrorCode code);

    TerminalSize size() const override { return size_; }
    void show(const TextScreen& screen) override;
    InputEvent waitKey(const TextScreen& screen) override;
    InputEvent pollKey() override;
    void tone(int frequency, int ticks) override;
    void bell() override;
    ErrorCode printerWrite(std::string_view bytes) override;
    ErrorCode runInterpreter(const TextScreen& screen) override;
    void redrawWhole() override { ++wholeRedraws_; }
    void setTitle(std::string_view title) override { title_ = title; }
    const std::string& title() const { return title_; } // the title last set
    int wholeRedraws() const { return wholeRedraws_; }
    void copyText(std::string_view text) override { copiedTexts_.emplace_back(text); }
    // The texts put on the terminal's clipboard, in order.
    const std::vector<std::string>& copiedTexts() const { return copiedTexts_; }

  private:
    // The next event; none for a resize, nullopt once the script is used up.
    std::optional<InputEvent> nextKey();
    void letSoundsEnd();

    TerminalSize size_;
    std::optional<TerminalSize> pendingResize_;
    std::deque<KeyboardInput> script_;
    bool ranOut_ = false;
    int idlePolls_ = 0;  // polls in a row that found no key
    InputReader reader_; // reads the scripts' terminal bytes
    TextScreen lastShown_;
    int showCount_ = 0;
    std::function<void(const TextScreen&, int)> showHook_;
    std::vector<SoundEvent> sounds_;
    long clockTick_ = 0; // now, on the tone clock
    long soundEnd_ = 0;  // the tick at which the last sound ends
    std::string printerBytes_;
    std::optional<PrinterFailure> printerFailure_;
    std::function<ErrorCode(std::string_view)> printerSink_;
    int interpreterRuns_ = 0;
    int wholeRedraws_ = 0; // Ctrl+L asked for the whole screen again
    std::string title_;
    std::vector<std::string> copiedTexts_;
    std::function<ErrorCode(const TextScreen&)> interpreter_;
};

} // namespace gridward
