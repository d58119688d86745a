#include "app/KeyDispatch.h"

#include "console/Console.h"
#include "console/Keys.h"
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
    std::array<int, 2> codes; // a second code of NoKeyCode means none
    void (*command)(App& app, int keyCode);
};

constexpr int ext(int scanCode) {
    return extendedKeyCode(scanCode);
}

constexpr int chr(char c) {
    return characterKeyCode(c);
}

// The key table, tested in this order; the first matching row runs.
constexpr std::array<KeyBinding, 16> KeyTable{{
    {{ext(Scan::PgDn), NoKeyCode}, [](App& app, int) { pageDown(app); }},
    {{ext(Scan::PgUp), NoKeyCode}, [](App& app, int) { pageUp(app); }},
    {{ext(Scan::Home), NoKeyCode}, [](App& app, int) { goFirst(app); }},
    {{ext(Scan::End), NoKeyCode}, [](App& app, int) { goLast(app); }},
    {{ext(Scan::Up), NoKeyCode}, [](App& app, int) { lineUp(app); }},
    {{ext(Scan::Down), NoKeyCode}, [](App& app, int) { lineDown(app); }},
    {{ext(Scan::Del), ext(Scan::AltC)}, [](App& app, int) { cutEntry(app); }},
    {{ext(Scan::Ins), ext(Scan::AltB)}, [](App& app, int) { pasteEntry(app); }},
    {{chr('E'), NoKeyCode}, [](App& app, int) { editEntry(app); }},
    {{SaveKeyCode, QuitKeyCode}, [](App& app, int keyCode) { saveMapList(app, keyCode); }},
    {{chr(EscChar), NoKeyCode}, [](App& app, int) { leaveMapFile(app); }},
    {{chr('D'), NoKeyCode}, [](App& app, int) { nextDisplayScheme(app); }},
    {{chr('C'), NoKeyCode}, [](App& app, int) { shellOut(app); }},
    {{chr('P'), NoKeyCode}, [](App& app, int) { printMapList(app); }},
    {{chr('H'), NoKeyCode}, [](App& app, int) { showHelp(app); }},
    {{chr('O'), NoKeyCode}, [](App& app, int) { showObjectList(app); }},
}};

} // namespace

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
