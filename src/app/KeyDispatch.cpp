#include "app/KeyDispatch.h"

#include "console/Console.h"
#include "editor/App.h"
#include "editor/Editing.h"
#include "editor/HelpScreen.h"
#include "editor/Navigation.h"
#include "editor/NextDisplayScheme.h"
#include "editor/ObjectListScreen.h"
#include "editor/PrintMapList.h"
#include "editor/SaveMapList.h"
#include "editor/ShellOut.h"
#include "editor/StatusLine.h"

#include <array>

namespace gridward {

namespace {

// One row of the key table: the KeyCodes that run a command.
struct KeyBinding {
    std::array<int, 2> codes; // a second code of -1 means none
    void (*command)(App& app, int keyCode);
};

// The key table, tested in this order; the first matching row runs.
constexpr std::array<KeyBinding, 16> KeyTable{{
    {{81, -1}, [](App& app, int) { pageDown(app); }},
    {{73, -1}, [](App& app, int) { pageUp(app); }},
    {{71, -1}, [](App& app, int) { goFirst(app); }},
    {{79, -1}, [](App& app, int) { goLast(app); }},
    {{72, -1}, [](App& app, int) { lineUp(app); }},
    {{80, -1}, [](App& app, int) { lineDown(app); }},
    {{83, 46}, [](App& app, int) { cutEntry(app); }},
    {{82, 48}, [](App& app, int) { pasteEntry(app); }},
    {{569, -1}, [](App& app, int) { editEntry(app); }},
    {{583, 581}, [](App& app, int keyCode) { saveMapList(app, keyCode); }},
    {{527, -1}, [](App& app, int) { leaveMapFile(app); }},
    {{568, -1}, [](App& app, int) { nextDisplayScheme(app); }},
    {{567, -1}, [](App& app, int) { shellOut(app); }},
    {{580, -1}, [](App& app, int) { printMapList(app); }},
    {{572, -1}, [](App& app, int) { showHelp(app); }},
    {{579, -1}, [](App& app, int) { showObjectList(app); }},
}};

} // namespace

int keyCodeOf(std::string_view key) {
    if (key.size() >= 2 && key[0] == '\0') {
        return static_cast<unsigned char>(key[1]);
    }
    if (key.empty()) {
        return NoKeyCode;
    }
    unsigned char ch = static_cast<unsigned char>(key[0]);
    if (ch >= 'a' && ch <= 'z') {
        ch = static_cast<unsigned char>(ch - 'a' + 'A');
    }
    return 500 + ch;
}

int readKeyCode(Console& console) {
    return keyCodeOf(console.waitKey());
}

void dispatchKey(App& app, int keyCode) {
    if (keyCode == NoKeyCode) {
        return;
    }
    for (const KeyBinding& binding : KeyTable) {
        if (binding.codes[0] == keyCode || binding.codes[1] == keyCode) {
            binding.command(app, keyCode);
            return;
        }
    }
    alertBeep(app.console);
}

} // namespace gridward
