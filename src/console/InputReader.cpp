#include "console/InputReader.h"

#include <utility>

namespace gridward {

namespace {

constexpr char Esc = '\x1b';
constexpr char Bel = '\x07';
constexpr unsigned char EightBitSt = 0x9c;

} // namespace

std::optional<InputEvent> InputReader::next() {
    for (;;) {
        switch (state_) {
        case State::Overlong:
            if (!continueOverlong()) {
                return std::nullopt;
            }
            break;
        case State::Paste:
            return continuePaste();
        case State::AfterPaste:
            return watchAfterPaste();
        case State::String:
            return continueString();
        case State::Keys:
            if (input_.empty()) {
                return std::nullopt;
            }
            const DecodedKey decoded = decoder_.decode(input_, inputComplete_);
            if (decoded.status != DecodedKey::Status::Event) {
                return std::nullopt;
            }
            InputEvent event;
            if (decoded.kind == InputKind::Report && !decoded.overlong) {
                event.text = input_.substr(0, decoded.used); // a reply is read by what it says
            }
            input_.erase(0, decoded.used);
            inputComplete_ = false;
            if (decoded.overlong) {
                state_ = State::Overlong;
            }
            switch (decoded.opens) {
            case DecodedKey::Opens::Paste:
                paste_.start();
                state_ = State::Paste;
                continue;
            case DecodedKey::Opens::String:
            case DecodedKey::Opens::EightBitString:
                eightBitString_ = decoded.opens == DecodedKey::Opens::EightBitString;
                state_ = State::String;
                continue;
            case DecodedKey::Opens::Nothing:
                break;
            }
            event.kind = decoded.kind;
            event.key = decoded.key;
            event.mouse = decoded.mouse;
            event.focusIn = decoded.focusIn;
            return event;
        }
    }
}

// Drops what is left of a sequence cut as too long; true once its end has come.
bool InputReader::continueOverlong() {
    bool ended = false;
    input_.erase(0, overlongSequenceRest(input_, ended));
    if (ended || brokenOff_) {
        state_ = State::Keys;
        brokenOff_ = false;
        return true;
    }
    return false;
}

// The paste's bytes up to its first end mark; the paste is given at once. What follows is
// watched until the input pauses (watchAfterPaste), since the text may have held an end mark.
std::optional<InputEvent> InputReader::continuePaste() {
    input_.erase(0, paste_.take(input_));
    if (!paste_.finished() && !brokenOff_) {
        return std::nullopt;
    }
    state_ = paste_.finished() ? State::AfterPaste : State::Keys;
    afterPaste_ = {};
    brokenOff_ = false;
    return InputEvent::ofPaste(paste_.finish());
}

// The bytes after a paste's end mark, held until the input pauses, read in order: a new paste
// may start at once; bytes up to a later end mark were the pasted text's own, behind an end
// mark it held, and are dropped, the first of them one refused key; bytes without an end mark
// are keys typed after the paste, read as keys once the input pauses. More than a paste's
// worth without an end mark is a flood, dropped until the input pauses. The outcome depends
// on the bytes alone, not on how they were split into reads; each byte is looked at once.
std::optional<InputEvent> InputReader::watchAfterPaste() {
    for (;;) {
        if (afterPaste_.flooded) {
            input_.clear();
            return std::nullopt;
        }
        if (input_.starts_with(PasteStart)) {
            state_ = State::Keys;
            afterPaste_ = {};
            return next();
        }
        if (input_.empty() || PasteStart.starts_with(input_)) {
            return std::nullopt; // perhaps the start of a new paste
        }
        const std::size_t overlap = PasteEnd.size() - 1;
        const std::size_t from = afterPaste_.scanned > overlap ? afterPaste_.scanned - overlap : 0;
        const std::size_t mark = input_.find(PasteEnd, from);
        if ((mark == std::string::npos ? input_.size() : mark) > PasteLimit) {
            afterPaste_.flooded = true;
            input_.clear();
        } else if (mark == std::string::npos) {
            afterPaste_.scanned = input_.size();
            return std::nullopt;
        } else {
            input_.erase(0, mark + PasteEnd.size());
            afterPaste_.scanned = 0;
        }
        if (!std::exchange(afterPaste_.refused, true)) {
            return InputEvent::ofKey(extendedKey(UnknownKeyScanCode));
        }
    }
}

// A terminal string's body, up to BEL or ST (ESC \, and 0x9c after an 8-bit introducer). An
// Esc that starts anything else ends the string and starts the next event.
std::optional<InputEvent> InputReader::continueString() {
    std::size_t i = 0;
    bool ended = brokenOff_;
    while (!ended && i < input_.size()) {
        const char c = input_[i];
        if (c == Bel || (eightBitString_ && static_cast<unsigned char>(c) == EightBitSt)) {
            ++i;
            ended = true;
        } else if (c == Esc) {
            if (i + 1 == input_.size()) {
                break; // ST may be cut in two
            }
            i += input_[i + 1] == '\\' ? 2 : 0;
            ended = true;
        } else {
            ++i;
        }
    }
    input_.erase(0, i);
    if (!ended) {
        return std::nullopt;
    }
    state_ = State::Keys;
    brokenOff_ = false;
    return InputEvent::ofKind(InputKind::TerminalString);
}

int InputReader::waitMs() const {
    switch (state_) {
    case State::Paste:
        return PasteIdleMs;
    case State::AfterPaste:
        return AfterPasteIdleMs;
    case State::String:
    case State::Overlong:
        // A sequence already cut as too long was sent by a machine, never typed: a gap in it
        // is the link's, and its rest must not turn into keys.
        return StringIdleMs;
    case State::Keys:
        break;
    }
    if (input_.empty()) {
        return -1;
    }
    // Only Esc alone (or Esc Esc) waits the escape delay: it may be the Esc key.
    return input_.find_first_not_of(Esc) == std::string::npos ? escDelayMs_ : StringIdleMs;
}

void InputReader::pause() {
    if (state_ == State::AfterPaste) {
        state_ = State::Keys; // what was held is keys typed after the paste
        afterPaste_ = {};
    } else if (state_ == State::Keys) {
        inputComplete_ = true;
    } else {
        brokenOff_ = true;
    }
}

void InputReader::clear() {
    input_.clear();
    if (paste_.active()) {
        paste_.finish();
    }
    state_ = State::Keys;
    inputComplete_ = false;
    brokenOff_ = false;
    afterPaste_ = {};
}

} // namespace gridward
