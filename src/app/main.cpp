// The editor's entry: the real terminal, the console on it, and the program.
#include "app/Program.h"
#include "console/Console.h"
#include "editor/App.h"
#include "mapfile/FileAccess.h"
#include "terminal/TerminalBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "Usage: gridward [--no-mouse] [--] [MAPFILE...]\n"
    "       gridward --help | --version\n"
    "\n"
    "Full-screen editor for Windrose Pilot Academy scenery map files.\n"
    "Each MAPFILE is opened in turn; without one it asks for file names\n"
    "until the answer is empty. -h is --help; -- ends the options, so a\n"
    "name after it may begin with -. --no-mouse leaves the mouse to the\n"
    "terminal (its own selection then works without Shift).\n"
    "\n"
    "Keys on the list:\n"
    "  Home End PgUp PgDn Up Down  move the bar and the window\n"
    "  E            edit the current entry: object, X and Y\n"
    "  Del, Alt+C   cut the current entry into the clipboard\n"
    "  Ins, Alt+B   paste the clipboard in front of it\n"
    "  U, R         undo, redo the last change to the list\n"
    "  G            go to an entry by its number\n"
    "  F            find the next entry holding an object\n"
    "  V            check the map: go to the next entry with a problem\n"
    "  S, Q         save; save and leave the file\n"
    "  Esc          leave the file (asks when the list has changed)\n"
    "  D            next display scheme (CGA, EGA, HGA)\n"
    "  O, H         object list, help page\n"
    "  P, C         print the list, shell to the command interpreter\n"
    "  Ctrl+L       draw the whole screen again (everywhere)\n"
    "  Shift+arrows move the current entry by 1 in X or Y (Up: Y grows)\n"
    "  Ctrl+arrows  move it by 8\n"
    "Mouse: a click puts the bar on a row, a double click edits it, the\n"
    "wheel moves three entries, a click in the plan goes to the entry drawn\n"
    "there (again: the next one sharing the cell), a drag of a glyph on the\n"
    "plan moves it (Esc while it is held puts it back).\n"
    "See gridward(1).\n";

// Ends --help and --version: output that does not arrive is a failure in the system's
// words, as in gridward-map.
int finishOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno != 0 ? errno : EIO;
        std::fprintf(stderr, "gridward: standard output: %s\n", std::strerror(error));
        return 1;
    }
    return 0;
}

} // namespace

// The command line: the options taken, the map file names left in names. None to go on, else
// the exit status (after --help, --version or a usage error).
std::optional<int> readOptions(const std::vector<std::string>& args,
                               std::vector<std::string>& names, bool& mouse) {
    bool optionsEnded = false;
    bool help = false;
    bool version = false;
    for (const std::string& word : args) {
        if (optionsEnded || word == "-" || !word.starts_with('-')) {
            names.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (word == "--no-mouse") {
            mouse = false;
        } else {
            std::fprintf(stderr, "gridward: unknown option '%s'\nTry 'gridward --help'.\n",
                         word.c_str());
            return 2;
        }
    }
    if (help) {
        std::fputs(Usage, stdout);
        return finishOutput();
    }
    if (version) {
        std::printf("gridward %s\n", GRIDWARD_VERSION);
        return finishOutput();
    }
    return std::nullopt;
}

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool mouse = true;
    if (const std::optional<int> status =
            readOptions(std::vector<std::string>(argv + 1, argv + argc), args, mouse)) {
        return *status;
    }

    std::string error;
    auto backend = gridward::TerminalBackend::open(error, {mouse});
    if (!backend) {
        std::fprintf(stderr, "gridward: %s\n", error.c_str());
        return 1;
    }
    gridward::Console console(*backend, std::move(args));
    gridward::App app{console, gridward::systemFileCalls()};
    gridward::runProgram(app);
    const int signal = backend->stopSignal();
    backend.reset(); // restores the terminal, leaving the last screen on it
    return signal != 0 ? 128 + signal : 0;
}
