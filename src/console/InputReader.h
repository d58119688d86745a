#pragma once

#include "console/BracketedPaste.h"
#include "console/InputEvent.h"
#include "console/KeyDecoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gridward {

// How long the rest of a cut-short paste, terminal string or sequence is waited for before it
// is taken as it stands (a paste) or decided (a string is dropped, a sequence cut short). Only
// a lone Esc is decided after the escape delay: every longer sequence is sent by a machine in
// one go, so a gap inside it is the link's (ssh, tmux's pieces of a long paste), not the user's.
inline constexpr int PasteIdleMs = 2000;
inline constexpr int StringIdleMs = 500;
// How long the input is watched after a paste's end mark: bytes that come before it pauses
// that long are the rest of a paste whose text held an end mark of its own when they hold
// another end mark (then they are one refused key), keys typed after the paste otherwise.
inline constexpr int AfterPasteIdleMs = StringIdleMs;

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

    // Bytes, an unfinished paste or string, or the watch after a paste wait for a pause.
    bool pending() const { return holdsInput() || state_ == State::AfterPaste; }
    // Bytes or an unfinished event wait here (keys typed ahead, the rest of a burst).
    bool holdsInput() const {
        return !input_.empty() || (state_ != State::Keys && state_ != State::AfterPaste);
    }
    bool hasBytes() const { return !input_.empty(); }
    // Throws away everything waiting.
    void clear();

  private:
    enum class State {
        Keys,
        Paste,
        AfterPaste, // a paste has ended: what follows is held until the input pauses
        String,
        Overlong,
    };

    std::optional<InputEvent> continuePaste();
    std::optional<InputEvent> watchAfterPaste();
    std::optional<InputEvent> continueString();
    bool continueOverlong();

    KeyDecoder decoder_;
    int escDelayMs_;
    std::string input_; // bytes read, not yet an event
    State state_ = State::Keys;
    bool inputComplete_ = false; // the escape delay is over: decide a cut-short sequence
    bool brokenOff_ = false;     // the paste or string in progress paused: it ends now
    PasteReader paste_;
    struct AfterPasteWatch {
        std::size_t scanned = 0; // held bytes already looked at for an end mark
        bool refused = false;    // a rest of the paste was refused: any further rest is dropped
        bool flooded = false;    // too much came without an end mark: all is dropped
    };
    AfterPasteWatch afterPaste_;  // the watch after a paste, until the input pauses
    bool eightBitString_ = false; // the string began with a C1 byte, so 0x9c ends it too
};

} // namespace gridward
