#pragma once

#include "catalogue/Catalogue.h"
#include "console/ConsoleBackend.h"
#include "editor/EntryMarks.h"
#include "editor/MouseCommands.h"
#include "editor/UndoHistory.h"
#include "mapfile/MapFile.h"
#include "mapfile/ObjectList.h"
#include "plan/ObjectLook.h"

#include <deque>
#include <string>
#include <vector>

namespace gridward {

class Console;
class FileCalls;

// Where the cursor bar was last drawn, so the next move can restore that row.
struct ListWindowState {
    bool barShown = false;   // a bar is on the screen
    int barRow = 0;          // screen row of the bar
    int barEntry = 0;        // entry drawn in the bar
    bool planDue = false;    // the plan and its legend are to be drawn before the next frame
    int planScreen = -1;     // the console's screen the plan was last drawn on
    TerminalSize planSize{}; // the model's size then
};

// State of the loop over map file names.
struct FileLoopState {
    std::deque<std::string> commandLineNames; // names from the command line still to open
    std::string fileName;                     // upper-cased name: shown, saved to, printed
    std::string diskName;   // the file used: fileName when it exists, else the name as typed
    int files = 0;          // the names of the command line
    int place = 0;          // the current name's place among them; 0 when typed at the prompt
    bool leaveFile = false; // ends the key loop of the current file
    FileSnapshot seen;      // the map file as last read or saved, so a save can tell
                            // whether another program has changed it since
    ObjectList savedList{}; // the entries as last read or saved, to mark what has changed
};

// The looks of the catalogue's codes as last read, and the scheme they were read for.
struct PlanLooks {
    int scheme = 0; // 0: not read yet
    LookTable table{};
};

// Everything the program owns for the whole run. Commands are free functions on it.
struct App {
    // Built, not brace-listed: GCC's Release optimiser warned falsely that the catalogue's
    // strings might be read uninitialised when the aggregate was.
    App(Console& appConsole, FileCalls& fileCalls) : console(appConsole), files(fileCalls) {}

    Console& console;
    FileCalls& files; // map-file system calls; tests replace them to inject failures
    ObjectList list{};
    // The entries cut or copied last, in list order; one entry after a cut of one. It
    // lives for the whole run, across map files.
    std::vector<MapObject> clipboard{EmptyEntry};
    EntryMarks marks{}; // the current file's marked entries
    ObjectCatalogue catalogue{};
    ListWindowState bar{};
    UndoHistory history{}; // the changes to the current file's list, for U and R
    MouseState mouse{};    // the last press, for double clicks
    PlanLooks planLooks{}; // the catalogue's looks for the plan, read once a scheme
    FileLoopState loop{};
};

} // namespace gridward
