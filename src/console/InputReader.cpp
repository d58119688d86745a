#include "console/InputReader.h"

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

// The paste's bytes up to its end mark. An end mark that another one follows in the bytes
// already read was the pasted text's own (a terminal sends a paste in one piece); the bytes
// behind the last end mark are keys typed after it.
std::optional<InputEvent> InputReader::continuePaste() {
    std::size_t used = paste_.take(input_);
    if (paste_.finished()) {
        // Each byte is looked at once more at most: the last end mark is found once.
        const std::size_t last = input_.rfind(PasteEnd);
        while (paste_.finished() && last != std::string::npos && used <= last) {
            paste_.resumeAfterEndMark();
            used += paste_.take(std::string_view{input_}.substr(used));
        }
    }
    input_.erase(0, used);
    if (!paste_.finished() && !brokenOff_) {
        return std::nullopt;
    }
    state_ = State::Keys;
    brokenOff_ = false;
    return InputEvent::ofPaste(paste_.finish());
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
    case State::String:
    case State::Overlong:
        // A sequence already cut as too long was sent by a machine, never typed: a gap in it
        // is the link's, and its rest must not turn into keys.
        return StringIdleMs;
    case State::Keys:
        break;
    }
    return input_.empty() ? -1 : escDelayMs_;
}

void InputReader::pause() {
    if (state_ == State::Keys) {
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
}

} // namespace gridward
