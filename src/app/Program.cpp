#include "app/Program.h"

#include "app/KeyDispatch.h"
#include "base/LetterCase.h"
#include "console/Console.h"
#include "console/Keys.h"
#include "console/TerminalTitle.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/OpenMapFile.h"
#include "editor/StatusLine.h"

#include <string>

namespace gridward {

namespace {

// The next name as typed: the next name of the command line, or the answer to the prompt.
std::string nextTypedName(App& app) {
    if (!app.loop.commandLineNames.empty()) {
        std::string name = std::move(app.loop.commandLineNames.front());
        app.loop.commandLineNames.pop_front();
        app.loop.place = app.loop.files - static_cast<int>(app.loop.commandLineNames.size());
        return name;
    }
    app.loop.place = 0;
    app.console.setTitle(titleText({}));
    drawTitleBar(app.console);
    return app.console.readLine(FileNamePrompt);
}

} // namespace

void startUp(App& app) {
    Console& console = app.console;
    app.clipboard = {EmptyEntry};
    app.bar.barShown = false;
    app.catalogue.schemeCount = 3;
    app.catalogue.currentScheme = 1;
    console.enterTextMode();
    console.setCursorVisible(false);
    console.setColour(ColourRole::Normal);
    console.clearScreen();
    clearCodeTable(app.catalogue);
    loadCatalogue(app.catalogue, 1);
    // Each name of the command line is opened in turn; blank ones name nothing.
    app.loop.commandLineNames.clear();
    for (const std::string& word : console.commandLineWords()) {
        if (word.find_first_not_of(' ') != std::string::npos) {
            app.loop.commandLineNames.push_back(word.substr(word.find_first_not_of(' ')));
        }
    }
    app.loop.files = static_cast<int>(app.loop.commandLineNames.size());
}

void runFileLoop(App& app) {
    Console& console = app.console;
    const bool startedWithNames = !app.loop.commandLineNames.empty();
    for (;;) {
        const std::string typed = nextTypedName(app);
        if (typed.empty() || console.inputClosed()) {
            return;
        }
        app.loop.fileName = upperCased(typed);
        app.loop.diskName = resolveDiskName(app, app.loop.fileName, typed);
        if (!openMapFile(app, app.loop.diskName)) {
            // The next name of the command line, or the prompt after the last.
            if (console.inputClosed()) {
                return;
            }
            continue;
        }
        editCurrentFile(app);
        // Started with names, the run ends after the last of them (or the one chosen at the
        // prompt when a name would not open).
        if ((startedWithNames && app.loop.commandLineNames.empty()) || console.inputClosed()) {
            return;
        }
    }
}

void drawAfterCommand(App& app, const Redraw& redraw) {
    // The list's rows, the status line, then the bar, so the hidden cursor rests behind it.
    if (redraw.list == ListChange::List) {
        drawListWindow(app, app.list.top);
    }
    if (!redraw.message.empty()) {
        showStatus(app.console, redraw.message, ColourRole::StatusMessage);
    } else if (redraw.errorMessage.empty() && !redraw.statusShown) {
        showStatus(app.console, app.catalogue.statusTitle, ColourRole::StatusTitle);
    }
    if (redraw.list != ListChange::Nothing) {
        moveCursorBar(app, app.list.top, app.list.cursor);
    }
    // The plan follows every change, and the terminal's size whatever a command waited on;
    // it is drawn for the next frame, not for each of the keys that go ahead of it.
    app.bar.planDue = true;
    if (!redraw.errorMessage.empty()) {
        showError(app.console, redraw.errorMessage, redraw.errorCode);
    }
    app.console.setTitle(titleText(fileFacts(app)));
    // The hidden cursor rests at the start of the bar's row, where a screen reader or a
    // braille display that follows the cursor reads the current entry.
    if (app.bar.barShown) {
        app.console.setCursor(app.bar.barRow, 1);
    }
}

// The plan, when a change is still to show and no event goes ahead of the next frame.
void drawDuePlan(App& app) {
    if (app.bar.planDue && !app.console.eventReady()) {
        drawListPlan(app);
        app.bar.planDue = false;
        app.bar.planScreen = app.console.screenNumber();
        app.bar.planSize =
            TerminalSize{app.console.screen().rows(), app.console.screen().columns()};
    }
}

void keepPlanAtSize(App& app) {
    ListWindowState& bar = app.bar;
    const TextScreen& screen = app.console.screen();
    const TerminalSize size{screen.rows(), screen.columns()};
    if (bar.planScreen != app.console.screenNumber() || bar.planSize == size) {
        return;
    }
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    drawListPlan(app);
    app.console.setCursor(row, column); // the prompt's cursor stays where it was
    bar.planSize = size;
}

void showLoadedList(App& app) {
    app.list.top = 1;
    app.list.cursor = 1;
    app.marks.reset();
    drawAfterCommand(app, Redraw{ListChange::List});
    drawDuePlan(app);
    app.loop.leaveFile = false;
}

void runCommand(App& app, const InputEvent& event) {
    if (event.kind == InputKind::None) {
        app.bar.planDue = true; // the terminal's size changed, or the whole screen goes again
        return;
    }
    drawAfterCommand(app, dispatchCommand(app, event));
}

std::optional<InputEvent> keyLoopTurn(App& app) {
    InputEvent event = app.console.waitCommand();
    if (app.console.inputClosed()) {
        return std::nullopt;
    }
    runCommand(app, event);
    drawDuePlan(app);
    return event;
}

void editCurrentFile(App& app) {
    showLoadedList(app);
    while (!app.loop.leaveFile && keyLoopTurn(app)) {
    }
}

void finish(App& app) {
    drawTitleBar(app.console);
    app.console.flush();
}

void runProgram(App& app) {
    startUp(app);
    runFileLoop(app);
    finish(app);
}

} // namespace gridward
