/*
 * Drives the program on a headless console for tests, either as one scripted run or one event at a
 * time. run() plays the whole script; openList() only starts up and shows one file's list, after
 * which press() and resize() queue input in the backend and turn the key loop on it. The remaining
 * functions build sample maps and write them as three-byte records.
 */
#include "support/EditorRun.h"

#include "app/Program.h"
#include "catalogue/Catalogue.h"
#include "editor/ListWindow.h"
#include "editor/OpenMapFile.h"
#include "editor/StatusLine.h"
#include "support/GoldenScreen.h"

#include <array>

namespace gridward {

// The header declares platform before app, so the console exists when app is given it.
EditorRun::EditorRun(KeyScript script, std::vector<std::string> args, FileCalls& calls)
    : platform(std::move(script), std::move(args)), app{platform.console, calls} {}

void EditorRun::run() {
    runProgram(app);
    expectScriptUsedUp(platform);
}

void EditorRun::openList(const std::string& name) {
    startUp(app);
    app.loop.fileName = name;
    app.loop.diskName = name;
    // A failed assertion returns from openList() alone; the calling test goes on, with no list
    // shown.
    ASSERT_TRUE(openMapFile(app, name));
    showLoadedList(app);
}

void EditorRun::press(const KeyboardInput& key, const KeyScript& answers) {
    platform.backend.addKeys({key});
    // The answers are queued before the loop turns, so the command can take them within the same
    // turn.
    platform.backend.addKeys(answers);
    // A resize during the wait is drawn by the key loop, which then waits for the key again.
    for (;;) {
        const std::optional<InputEvent> event = keyLoopTurn(app);
        if (!event || event->kind != InputKind::None) {
            return;
        }
    }
}

void EditorRun::resize(TerminalSize size) {
    platform.backend.resizeAtNextWait(size);
    keyLoopTurn(app);
}

void EditorRun::press(std::string_view character, const KeyScript& answers) {
    press(characterKey(character), answers);
}

void EditorRun::press(const KeyScript& keys) {
    for (const KeyboardInput& key : keys) {
        press(key);
    }
}

std::string EditorRun::row(int number) const {
    return trimmedRowText(screen(), number);
}

std::vector<MapObject> sampleEntries(int n) {
    // The codes of the catalogue in object-number order.
    constexpr std::array<int, 31> Codes{3,  5,  55, 63, 17, 61, 11, 57, 21, 23, 25,
                                        27, 43, 45, 47, 49, 35, 37, 39, 41, 29, 65,
                                        31, 33, 9,  13, 53, 59, 15, 1,  67};
    std::vector<MapObject> entries;
    for (int i = 1; i <= n; ++i) {
        // Entry 32 wraps to the first code, giving {3, 32, 64}; entry 128 has y = 256 mod 256 = 0.
        entries.push_back({float(Codes[std::size_t(i - 1) % Codes.size()]), float(i % 256),
                           float((2 * i) % 256)});
    }
    return entries;
}

void writeMapEntries(const std::string& path, const std::vector<MapObject>& entries,
                     std::size_t minLength) {
    Bytes bytes;
    for (const MapObject& entry : entries) {
        // The cast drops fractions (2.5 becomes 2), and the truncated value must lie in 0 to 255.
        bytes.push_back(static_cast<unsigned char>(entry.code));
        bytes.push_back(static_cast<unsigned char>(entry.x));
        bytes.push_back(static_cast<unsigned char>(entry.y));
    }
    // This only lengthens: two entries with minLength 10 get four zeros, while longer data stays
    // whole.
    if (bytes.size() < minLength) {
        bytes.resize(minLength, 0);
    }
    ASSERT_TRUE(writeFileBytes(path, bytes));
}

} // namespace gridward
