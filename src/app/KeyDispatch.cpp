#include "app/KeyDispatch.h"

#include "console/Console.h"
#include "console/Keys.h"
#include "editor/App.h"
#include "editor/Editing.h"
#include "editor/GoToEntry.h"
#include "editor/HelpScreen.h"
#include "editor/MoveEntry.h"
#include "editor/Navigation.h"
#include "editor/NextDisplayScheme.h"
#include "editor/ObjectListScreen.h"
#include "editor/PrintMapList.h"
#include "editor/SaveMapList.h"
#include "editor/ShellOut.h"
#include "editor/StatusLine.h"
#include "editor/UndoRedo.h"

#include <array>

namespace gridward {

namespace {

// One row of the key table: the KeyCodes that run a command.
struct KeyBinding {
    std::array<int, 2> codes; // a second code of NoKeyCode means none
    Redraw (*command)(App& app);
    bool movesEntry = false; // a move on the plan: a run of them is one undo step
};

constexpr int ext(int scanCode) {
    return extendedKeyCode(scanCode);
}

constexpr int chr(char c) {
    return characterKeyCode(c);
}

constexpr int shift(int scanCode) {
    return shiftedKeyCode(scanCode);
}

// Shift+arrows and Ctrl+arrows (and their keys of plain characters) move the cursor entry on
// the plan.
template <int Dx, int Dy> Redraw nudge(App& app) {
    return Redraw{nudgeEntry(app.console, app.list, app.history, Dx, Dy)};
}

// A command that changes the list screen and leaves the status line to the key loop.
Redraw changed(ListChange change) {
    return Redraw{change};
}

// The key table, tested in this order; the first matching row runs.
constexpr std::array<KeyBinding, 38> KeyTable{{
    {{ext(Scan::PgDn), NoKeyCode}, [](App& app) { return changed(pageDown(app.list)); }},
    {{ext(Scan::PgUp), NoKeyCode}, [](App& app) { return changed(pageUp(app.list)); }},
    {{ext(Scan::Home), NoKeyCode}, [](App& app) { return changed(goFirst(app.list)); }},
    {{ext(Scan::End), NoKeyCode}, [](App& app) { return changed(goLast(app.list)); }},
    {{ext(Scan::Up), NoKeyCode}, [](App& app) { return changed(lineUp(app.list)); }},
    {{ext(Scan::Down), NoKeyCode}, [](App& app) { return changed(lineDown(app.list)); }},
    {{ext(Scan::Del), ext(Scan::AltC)},
     [](App& app) { return changed(cutEntry(app.console, app.list, app.clipboard, app.history)); }},
    {{ext(Scan::Ins), ext(Scan::AltB)},
     [](App& app) {
         return changed(pasteEntry(app.console, app.list, app.clipboard, app.history));
     }},
    {{shift(Scan::Left), NoKeyCode}, nudge<-NudgeStep, 0>, true},
    {{shift(Scan::Right), NoKeyCode}, nudge<NudgeStep, 0>, true},
    {{shift(Scan::Up), NoKeyCode}, nudge<0, NudgeStep>, true},
    {{shift(Scan::Down), NoKeyCode}, nudge<0, -NudgeStep>, true},
    {{ext(Scan::CtrlLeft), NoKeyCode}, nudge<-LongNudgeStep, 0>, true},
    {{ext(Scan::CtrlRight), NoKeyCode}, nudge<LongNudgeStep, 0>, true},
    {{ext(Scan::CtrlUp), NoKeyCode}, nudge<0, LongNudgeStep>, true},
    {{ext(Scan::CtrlDown), NoKeyCode}, nudge<0, -LongNudgeStep>, true},
    // The same moves on keys that every terminal sends (some send plain arrows for Shift
    // and Ctrl with them): , and . X by 1, < and > by 8; - and = Y by 1, _ and + by 8.
    {{chr(','), NoKeyCode}, nudge<-NudgeStep, 0>, true},
    {{chr('.'), NoKeyCode}, nudge<NudgeStep, 0>, true},
    {{chr('<'), NoKeyCode}, nudge<-LongNudgeStep, 0>, true},
    {{chr('>'), NoKeyCode}, nudge<LongNudgeStep, 0>, true},
    {{chr('-'), NoKeyCode}, nudge<0, -NudgeStep>, true},
    {{chr('='), NoKeyCode}, nudge<0, NudgeStep>, true},
    {{chr('_'), NoKeyCode}, nudge<0, -LongNudgeStep>, true},
    {{chr('+'), NoKeyCode}, nudge<0, LongNudgeStep>, true},
    {{chr('E'), NoKeyCode},
     [](App& app) {
         return changed(editEntry(app.console, app.catalogue, app.list, app.history));
     }},
    {{chr('U'), NoKeyCode},
     [](App& app) { return undoChange(app.console, app.list, app.history); }},
    {{chr('R'), NoKeyCode},
     [](App& app) { return redoChange(app.console, app.list, app.history); }},
    {{chr('G'), NoKeyCode},
     [](App& app) { return changed(goToEntryAsked(app.console, app.list)); }},
    {{chr('F'), NoKeyCode},
     [](App& app) { return findObject(app.console, app.catalogue, app.list); }},
    {{chr('V'), NoKeyCode},
     [](App& app) { return checkMap(app.console, app.catalogue, app.list); }},
    {{SaveKeyCode, NoKeyCode}, [](App& app) { return saveMapList(app, false); }},
    {{QuitKeyCode, NoKeyCode}, [](App& app) { return saveMapList(app, true); }},
    {{chr(EscChar), NoKeyCode},
     [](App& app) {
         leaveMapFile(app);
         return Redraw{};
     }},
    {{chr('D'), NoKeyCode}, [](App& app) { return changed(nextDisplayScheme(app.catalogue)); }},
    {{chr('C'), NoKeyCode}, [](App& app) { return shellOut(app.console); }},
    {{chr('P'), NoKeyCode},
     [](App& app) {
         printMapList(app);
         return Redraw{};
     }},
    {{chr('H'), NoKeyCode}, [](App& app) { return changed(showHelp(app.console)); }},
    {{chr('O'), NoKeyCode},
     [](App& app) { return changed(showObjectList(app.console, app.catalogue)); }},
}};

} // namespace

int readKeyCode(Console& console) {
    return keyCodeOf(console.waitKeyOrResize());
}

Redraw dispatchKey(App& app, int keyCode) {
    if (keyCode == NoKeyCode) {
        return {};
    }
    for (const KeyBinding& binding : KeyTable) {
        if (binding.codes[0] == keyCode || binding.codes[1] == keyCode) {
            if (!binding.movesEntry) {
                app.history.endRun(); // anything but a move ends a run of moves
            }
            return binding.command(app);
        }
    }
    app.history.endRun();
    alertBeep(app.console);
    return {};
}

} // namespace gridward
