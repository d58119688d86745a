#pragma once

#include <string_view>

namespace gridward {

struct App;
struct InputEvent;

inline constexpr std::string_view FileNamePrompt =
    "Map file to create/edit (Press <Enter> to Quit) > ";

void startUp(App& app);
void runFileLoop(App& app);
void editCurrentFile(App& app);

// The list of a file just loaded: window at entry 1, bar on entry 1, the status title.
void showLoadedList(App& app);
// One key of the key loop: its command, then what it changed drawn.
void runKeyCommand(App& app, int keyCode);
// One event of the key loop: a key, a mouse press or wheel notch, or a resize (none).
void runCommand(App& app, const InputEvent& event);
void finish(App& app);

// The whole run: start-up, the file loop, the end.
void runProgram(App& app);

} // namespace gridward
