#pragma once

#include "editor/KeyCode.h"
#include "editor/Redraw.h"

#include <string_view>

namespace gridward {

struct App;

inline constexpr std::string_view LeaveQuestion = "Exit without saving changes? (Y/N) > ";
inline constexpr std::string_view ChangedQuestion =
    "File changed since it was read.  Overwrite it? (Y/N) > ";
inline constexpr int SaveKeyCode = characterKeyCode('S');
inline constexpr int QuitKeyCode = characterKeyCode('Q');

// S and Q: writes the first 85 entries; with leaveAfter (Q) it waits for a key and leaves
// after a good save. A file that another program has changed since it was read or saved is
// overwritten only when the user says so; otherwise the list stays unsaved and editing goes
// on. What it says of the save is for the status line.
Redraw saveMapList(App& app, bool leaveAfter);

// Esc: leaves the file, asking first when the list has changed.
void leaveMapFile(App& app);

} // namespace gridward
