#pragma once

#include "console/PcKey.h"

#include <string>
#include <utility>

namespace gridward {

// A mouse report of the terminal, in its cells.
struct MouseEvent {
    enum class Action : unsigned char {
        Press,
        Release,
        Motion, // the pointer moved (with a button held, or none)
        WheelUp,
        WheelDown,
        Other, // a wheel tilt or a button beyond the usual ones
    };
    Action action = Action::Press;
    int button = 0;    // 0 left, 1 middle, 2 right, 3 none (a release of X10, motion alone)
    int row = 1;       // from 1 at the top
    int column = 1;    // from 1 at the left
    int modifiers = 0; // Modifier bits (console/KeyDecoder.h)
    long timeMs = 0;   // when it came, on a clock of milliseconds (for double clicks)

    bool operator==(const MouseEvent&) const = default;
};

// What the terminal sent, decoded once: each string it sends is exactly one of these.
enum class InputKind : unsigned char {
    None,           // nothing (no input waiting, or the input has closed)
    Key,            // a key, as the PC keyboard gives it
    Paste,          // text pasted into the terminal
    Mouse,          // a mouse report
    Focus,          // the terminal window gained or lost the focus
    TerminalString, // OSC, DCS, APC, PM or SOS: the terminal's reply or chatter, never a key
    Report,         // any other control sequence that names no key (a reply to a request)
};

struct InputEvent {
    InputKind kind = InputKind::None;
    PcKey key{};          // a key
    std::string text{};   // a paste's text; a report's whole sequence
    MouseEvent mouse{};   // a mouse report
    bool focusIn = false; // a focus change: gained (true) or lost
    bool closed = false;  // the input has ended (terminal gone, stop signal, script used up)

    bool operator==(const InputEvent&) const = default;
    bool isKey() const { return kind == InputKind::Key; }
    bool isPaste() const { return kind == InputKind::Paste; }
    bool isMouse() const { return kind == InputKind::Mouse; }

    static InputEvent ofKey(PcKey key) {
        InputEvent event;
        event.kind = key.isNone() ? InputKind::None : InputKind::Key;
        event.key = key;
        return event;
    }
    static InputEvent ofPaste(std::string text) {
        InputEvent event;
        event.kind = InputKind::Paste;
        event.text = std::move(text);
        return event;
    }
    static InputEvent ofMouse(MouseEvent mouse) {
        InputEvent event;
        event.kind = InputKind::Mouse;
        event.mouse = mouse;
        return event;
    }
    static InputEvent ofKind(InputKind kind) {
        InputEvent event;
        event.kind = kind;
        return event;
    }
    static InputEvent ofClosed() {
        InputEvent event;
        event.closed = true;
        return event;
    }
};

} // namespace gridward
