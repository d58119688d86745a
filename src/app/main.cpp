// The editor's entry: the real terminal, the console on it, and the program.
#include "app/CommandText.h"
#include "app/PlanKeeper.h"
#include "app/Program.h"
#include "base/TerminalText.h"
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

// The help text is kept in two halves because readOptions prints the key list from usageKeyList
// between them.
constexpr const char* Usage = "Usage: gridward [--no-mouse] [--no-title] [--] [MAPFILE...]\n"
                              "       gridward --help | --version\n"
                              "\n"
                              "Full-screen editor for Windrose Pilot Academy scenery map files.\n"
                              "Each MAPFILE is opened in turn; without one it asks for file names\n"
                              "until the answer is empty. -h is --help; -- ends the options, so a\n"
                              "name after it may begin with -. --no-mouse leaves the mouse to the\n"
                              "terminal (its own selection then works without Shift). --no-title\n"
                              "leaves the terminal's title alone (else it names the file and its\n"
                              "state: GRIDWARD - MAP01.DAT (2 of 3) [modified] [read-only]).\n"
                              "\n";
constexpr const char* UsageEnd =
    "See gridward(1).\n"
    "\n"
    "Environment:\n"
    "  GRIDWARD_PRINTER  the printer, a device or file to append to; unset,\n"
    "                    each printout is a job for lp's default destination\n"
    "                    (LPDEST, PRINTER), without one /dev/lp0\n"
    "  GRIDWARD_PRINTER_TIMEOUT  seconds a printer may take no byte (10)\n"
    "  GRIDWARD_KITS     a folder of kits, where I looks for a bare name\n"
    "  COMSPEC, SHELL    the interpreter that C starts (else /bin/sh)\n"
    "  TERM              the terminal type\n"
    "  NO_COLOR          bars in reverse video instead of colours\n"
    "  ESCDELAY          milliseconds to wait after Esc for the rest of a key (25)\n";

// Ends --help and --version: output that does not arrive is a failure in the system's
// words, as in gridward-map.
int finishOutput() {
    // Cleared first, so that a number left by some earlier call is not reported as the cause of
    // this failure.
    errno = 0;
    // The text may still sit in stdio's buffer, so a full disk can show up only at the flush;
    // ferror also catches a write that failed before it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // An earlier failed write can leave the error flag set while this flush succeeds and errno
        // stays 0; EIO then stands in, so the message does not report success.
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
                               std::vector<std::string>& names,
                               gridward::TerminalBackend::OpenOptions& options) {
    bool optionsEnded = false;
    // Both are only noted here and acted on after the loop, so an unknown option later on the line
    // still ends with status 2, and --help wins when both are given.
    bool help = false;
    bool version = false;
    for (const std::string& word : args) {
        // Tested first, so after -- even --help or a second -- is a file name. A lone - and an
        // empty argument are names too.
        if (optionsEnded || word == "-" || !word.starts_with('-')) {
            names.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (word == "--no-mouse") {
            options.mouse = false;
        } else if (word == "--no-title") {
            options.title = false;
        } else {
            // Shown escaped: an option's control bytes must not reach the terminal.
            std::fprintf(stderr, "gridward: unknown option '%s'\nTry 'gridward --help'.\n",
                         gridward::terminalSafe(word).c_str());
            return 2;
        }
    }
    if (help) {
        std::fputs(Usage, stdout);
        std::fputs(gridward::usageKeyList().c_str(), stdout);
        std::fputs(UsageEnd, stdout);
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
    gridward::TerminalBackend::OpenOptions options;
    // Runs before the terminal is opened, so help, version and usage errors are printed as
    // ordinary output. Afterwards args holds only the file names.
    if (const std::optional<int> status =
            readOptions(std::vector<std::string>(argv + 1, argv + argc), args, options)) {
        return *status;
    }

    std::string error;
    auto backend = gridward::TerminalBackend::open(error, options);
    if (!backend) {
        std::fprintf(stderr, "gridward: %s\n", gridward::terminalSafe(error).c_str());
        return 1;
    }
    // The keeper wraps the backend, the console works through the keeper and the app through the
    // console, so this order of declaration is fixed.
    gridward::PlanKeeper terminal(*backend);
    gridward::Console console(terminal, std::move(args));
    gridward::App app{console, gridward::systemFileCalls()};
    // Has to wait until here: the app needs the console, which needs the keeper.
    terminal.keepFor(app);
    gridward::runProgram(app);
    // Read before the reset below, which destroys the backend that is asked for it.
    const int signal = backend->stopSignal();
    backend.reset(); // restores the terminal, leaving the last screen on it
    // The shell's convention for a run ended by a signal: 15 (SIGTERM) gives 143.
    return signal != 0 ? 128 + signal : 0;
}
