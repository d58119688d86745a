#pragma once

#include "TermEmulator.h"

#include "console/HeadlessBackend.h"
#include "console/TextScreen.h"

#include <string>
#include <vector>

namespace gridward {

// The screens the real program shows on the headless platform while it waits for each key
// of a script: element k is the screen the user sees before key k (the last one is the
// screen after the last key that was waited for). Runs in directory, with args as the
// command line, and comes back to the current directory.
std::vector<TextScreen> screensAtEachKey(const std::string& directory,
                                         const std::vector<std::string>& args,
                                         const std::vector<PcKey>& keys);

// What a key changes on the screen, and the least a terminal must be sent for it.
struct ScreenChange {
    int cells = 0; // cells whose character or colour differ
    int bytes = 0; // the changed cells' characters plus the cursor moves and colour changes
                   // needed to write just those (xterm-256color sequences, repeats and
                   // erase-to-end included), and the cursor's own visibility and position
};

ScreenChange screenChange(const TextScreen& before, const TextScreen& after);

// The terminal shows the model's screen: the same characters, and colours that match the
// model's one for one (the terminal's own colour numbers are the program's choice; a blank
// shows only its background).
bool terminalShows(const TermEmulator& terminal, const TextScreen& screen);

// Where the terminal first differs from the model, for a report; empty when it does not.
std::string firstDifference(const TermEmulator& terminal, const TextScreen& screen);

} // namespace gridward
