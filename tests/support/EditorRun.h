#pragma once

#include "editor/App.h"
#include "mapfile/FileAccess.h"
#include "support/HeadlessPlatform.h"
#include "support/TempDir.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// The real program on the headless platform.
struct EditorRun {
    explicit EditorRun(KeyScript script = {}, std::vector<std::string> args = {},
                       FileCalls& calls = systemFileCalls());

    // The whole run: start-up, the file loop, the end; then checks every key was taken.
    void run();
    // Start-up only, then the list of a file as the file loop shows it, for driving
    // commands one key at a time with press().
    void openList(const std::string& name);
    // One event through a turn of the program's key loop: its command, which takes its
    // answers (typed lines, yes/no keys, the key after a pause) from answers, then what it
    // changed drawn, the plan too, as the next frame shows it. A key, a paste or a mouse
    // report.
    void press(const KeyboardInput& key, const KeyScript& answers = {});
    void press(std::string_view character, const KeyScript& answers = {}); // one character key
    void press(const KeyScript& keys);
    // The terminal takes this size while the key loop waits, as on a real terminal.
    void resize(TerminalSize size);

    const TextScreen& screen() const { return platform.screen(); }
    std::string row(int number) const; // a screen row without trailing blanks
    // Alerts sounded so far: each is two tones.
    int alerts() const { return static_cast<int>(platform.backend.tones().size()) / 2; }

    HeadlessPlatform platform;
    App app;
};

// The status line at rest in display scheme 1, as a test expects to read it.
inline constexpr std::string_view RestingStatusCga =
    " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]";

// A map of n entries whose codes run through the catalogue, x = i, y = 2i (mod 256).
std::vector<MapObject> sampleEntries(int n);
// A map file holding these entries as records (no closing record: the file ends there),
// padded with zeros to at least minLength bytes.
void writeMapEntries(const std::string& path, const std::vector<MapObject>& entries,
                     std::size_t minLength = 0);

} // namespace gridward
