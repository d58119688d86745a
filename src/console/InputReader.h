#pragma once

#include "console/BracketedPaste.h"
#include "console/InputEvent.h"
#include "console/KeyDecoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gridward {

// How long the rest of a cut-short paste, terminal string or too-long sequence is waited for
// before it is taken as it stands (a paste) or dropped (a string, a sequence).
inline constexpr int PasteIdleMs = 2000;
inline constexpr int StringIdleMs = 500;

// Reads the bytes a terminal sends as events, each string it sends exactly one: a key, a
// mouse report, a focus change, a paste with its text, a terminal string, a report. A
// terminal string is never kept, only skipped to its end (or a pause), so it needs no length
// limit; a paste keeps PasteLimit bytes. It does
// no input of its own: the terminal side feeds it each read, and says when the input paused.
// Every byte is looked at a bounded number of times, so reading stays linear.
class InputReader {
  public:
    explicit InputReader(int escDelayMs = 25) : escDelayMs_(escDelayMs) {}

    KeyDecoder& decoder() { return decoder_; }
    void setEscDelay(int ms) { escDelayMs_ = ms; }

    // The bytes of one read of the terminal (one burst).
    void feed(std::string_view bytes) { input_.append(bytes); }

    // The next whole event of the bytes fed so far; none when they are used up or end inside
    // an event: then wait up to waitMs() for more bytes, and call pause() when none came.
    std::optional<InputEvent> next();
    // How long to wait for more input: -1 (for ever) when nothing is unfinished.
    int waitMs() const;
    // No byte came in waitMs(): a cut-short sequence is decided, a paste taken as it stands,
    // a string dropped.
    void pause();

    // Bytes, or an unfinished paste or string, wait here.
    bool pending() const { return !input_.empty() || state_ != State::Keys; }
    bool hasBytes() const { return !input_.empty(); }
    // Throws away everything waiting.
    void clear();

  private:
    enum class State { Keys, Paste, String, Overlong };

    std::optional<InputEvent> nextKey();
    std::optional<InputEvent> continuePaste();
    std::optional<InputEvent> continueString();
    bool continueOverlong();

    KeyDecoder decoder_;
    int escDelayMs_;
    std::string input_; // bytes read, not yet an event
    State state_ = State::Keys;
    bool inputComplete_ = false; // the escape delay is over: decide a cut-short sequence
    bool brokenOff_ = false;     // the paste or string in progress paused: it ends now
    PasteReader paste_;
    bool eightBitString_ = false; // the string began with a C1 byte, so 0x9c ends it too
};

} // namespace gridward
