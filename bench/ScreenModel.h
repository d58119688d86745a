#pragma once

#include "console/HeadlessBackend.h"
#include "console/TextScreen.h"

#include <string>
#include <vector>

namespace gridward {

// The screens the real program shows on the headless platform while it waits for each key
// of a script: element k is the screen the user sees before key k (the last one is the
// screen after the last key that was waited for). Runs in directory, with args as the
// command line, on a terminal of size, and comes back to the current directory.
std::vector<TextScreen> screensAtEachKey(const std::string& directory,
                                         const std::vector<std::string>& args,
                                         const std::vector<PcKey>& keys, TerminalSize size = {});

// Only the screen of the last wait, after the script's last key (the input then ends): for
// scripts too long to keep every screen of (a storm of keys). Empty when the run could not
// start.
TextScreen lastScreenAfter(const std::string& directory, const std::vector<std::string>& args,
                           const std::vector<PcKey>& keys, TerminalSize size = {});

// What a key changes on the screen, and the least a terminal must be sent for it. The two
// screens have the same size.
struct ScreenChange {
    int cells = 0; // cells whose character or colour differ
    int bytes = 0; // the changed cells' characters plus the cursor moves and colour changes
                   // needed to write just those (xterm-256color sequences, repeats and
                   // erase-to-end included), and the cursor's own visibility and position
};

ScreenChange screenChange(const TextScreen& before, const TextScreen& after);

} // namespace gridward
