#pragma once

#include <string_view>

namespace gridward {

struct App;

inline constexpr std::string_view FileNamePrompt =
    "Map file to create/edit (Press <Enter> to Quit) > ";

void startUp(App& app);
void runFileLoop(App& app);
void editCurrentFile(App& app);
void finish(App& app);

// The whole run: start-up, the file loop, the end.
void runProgram(App& app);

} // namespace gridward
