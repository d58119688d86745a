#pragma once

#include "console/InputEvent.h"

#include <optional>
#include <string_view>

namespace gridward {

struct App;

inline constexpr std::string_view FileNamePrompt =
    "Map file to create/edit (Press <Enter> to Quit) > ";

void startUp(App& app);
void runFileLoop(App& app);
void editCurrentFile(App& app);

// The list of a file just loaded: window at entry 1, bar on entry 1, the status title.
// The plan drawn again at the model's size when the list screen it was drawn on still stands
// at another size: a resize while a command waits (a prompt, a question).
void keepPlanAtSize(App& app);
void showLoadedList(App& app);
// One event of the key loop: its command (a key, a mouse report), then what it changed
// drawn; none (a resize, Ctrl+L) leaves only the plan to draw again.
void runCommand(App& app, const InputEvent& event);
// One turn of the key loop: the next event waited for and run, then, unless another event
// is already here, the plan drawn for the frame that the next wait shows. The event run
// (of no kind after a resize or Ctrl+L); none once the input has closed.
std::optional<InputEvent> keyLoopTurn(App& app);
void finish(App& app);

// The whole run: start-up, the file loop, the end.
void runProgram(App& app);

} // namespace gridward
