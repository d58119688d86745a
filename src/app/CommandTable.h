#pragma once

#include "editor/KeyCode.h"
#include "editor/Redraw.h"

#include <array>
#include <span>
#include <string_view>

namespace gridward {

struct App;
struct InputEvent;

// Where a command is taken: bits, a command may be taken in several.
enum class CommandState : unsigned char {
    List = 1,      // the list screen, between the key loop's commands
    Dragging = 2,  // a glyph of the plan held with the mouse
    Everywhere = 4 // every screen, prompt and question: the console takes it itself
};

constexpr unsigned stateBits(CommandState state) {
    return static_cast<unsigned>(state);
}

// The mouse's part in a command.
enum class Gesture : unsigned char {
    None,  // a key command
    Press, // a press of a button
    Wheel, // a notch of the wheel, either way
    Drag,  // the pointer moved with the button held, or the button let go
    Paste, // text pasted into the terminal (a bracketed paste)
};

inline constexpr std::size_t MaxCommandKeys = 4;

// One command: its keys, what it does and where it is taken.
struct Command {
    std::string_view name{}; // the command's own name, unique
    // Its KeyCodes, NoKeyCode after the last (a mouse command has none).
    std::array<int, MaxCommandKeys> keys{NoKeyCode, NoKeyCode, NoKeyCode, NoKeyCode};
    Gesture gesture = Gesture::None; // a mouse command's gesture
    std::string_view keyLabel{};     // the keys as people read them: "Del, Alt+C"
    std::string_view description{};  // one line, lower case, for --help and the manual
    std::string_view brief{};        // the shorter words beside the help page
    unsigned states = stateBits(CommandState::List); // CommandState bits
    bool onHelpPage = false;                         // the 80-column help page names it already
    bool continuesMoves = false; // a move of the entry: a run of them is one undo step
    // What it does; none where the console takes the key itself.
    Redraw (*run)(App& app, const InputEvent& event) = nullptr;

    bool takes(int keyCode) const;
    bool takenIn(CommandState state) const { return (states & stateBits(state)) != 0; }
};

// Every command, in the order a key is looked up.
std::span<const Command> commandTable();

// The command that takes an event in a state, or none.
const Command* findCommand(const InputEvent& event, CommandState state);

// The note that says where a command is taken, when not (only) on the list; "" there.
std::string_view stateNote(const Command& command);

} // namespace gridward
