// A small program on the real terminal backend for the terminal tests: it draws coloured
// text at known places and shows the PC key value of every key it receives.
//
// Keys with a job: Ctrl+X ends, Ctrl+O runs the command interpreter, Ctrl+T sounds the
// two-tone alert, Ctrl+G the bell, Ctrl+P prints a line, Ctrl+V shows the cursor on row 12,
// Ctrl+W shows on row 14 the keys that pollKey finds after a pause, Ctrl+R waits on a read
// that never ends (as a stalled file would: only a signal can end it), Down and Up move a
// cursor bar over rows 15 to 20. Every key is shown on row 12 as "KEY" and its bytes in
// decimal, and counted on row 13.
#include "console/Console.h"
#include "console/Keys.h"
#include "terminal/TerminalBackend.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using gridward::Console;

constexpr int KeyRow = 12;
constexpr int CountRow = 13;
constexpr int ResultRow = 14;
constexpr int FirstBarRow = 15;
constexpr int LastBarRow = 20;

// Built by appending, where GCC's link-time optimiser warned falsely of an overflow in resize.
std::string padded(const std::string& text, std::size_t width = 79) {
    std::string out = text.substr(0, width);
    out.append(width - out.size(), ' ');
    return out;
}

void putAt(Console& console, int row, int col, int fg, int bg, const std::string& text) {
    console.setCursor(row, col);
    console.setColour(fg, bg);
    console.putText(text);
    console.setColour(7, 0);
}

void drawScreen(Console& console) {
    console.clearScreen();
    putAt(console, 1, 1, 0, 3, padded(" GRIDWARD TERMINAL PROBE"));
    putAt(console, 3, 1, 7, 0, "NORMAL 7 ON 0");
    putAt(console, 4, 5, 15, 4, "ERROR 15 ON 4");
    putAt(console, 5, 5, 16, 2, "BLINK 16 ON 2");
    putAt(console, 6, 5, 0, 7, "BAR 0 ON 7");
    putAt(console, 7, 5, 14, 1, "YELLOW 14 ON 1");
    putAt(console, 8, 5, 0, 2, "HEADER 0 ON 2");
    putAt(console, 9, 5, 7, 0, "UTF8 \u00e9\u00fc\u20ac");
    for (int row = FirstBarRow; row <= LastBarRow; ++row) {
        putAt(console, row, 1, 7, 0, "ENTRY " + std::to_string(row - FirstBarRow + 1));
    }
    putAt(console, 24, 1, 7, 0, "LAST ROW 24");
    putAt(console, 24, 80, 7, 0, "Z");
}

void drawBar(Console& console, int row, bool on) {
    const std::string text = padded("ENTRY " + std::to_string(row - FirstBarRow + 1), 40);
    putAt(console, row, 1, on ? 0 : 7, on ? 7 : 0, text);
}

// As the PC keyboard gives it: a character's bytes, or NUL and an extended key's scan code.
std::string describe(const gridward::PcKey& key) {
    if (key.isExtended()) {
        return "KEY 0 " + std::to_string(key.scanCode);
    }
    std::string text = "KEY";
    for (const char c : key.text()) {
        text += ' ' + std::to_string(static_cast<unsigned char>(c));
    }
    return text;
}

void showLine(Console& console, int row, const std::string& text) {
    putAt(console, row, 1, 7, 0, padded(text, 40));
}

void writePidFile() {
    if (const char* path = std::getenv("PROBE_PIDFILE")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%d\n", static_cast<int>(::getpid()));
            std::fclose(file);
        }
    }
}

} // namespace

int main() {
    std::string error;
    auto backend = gridward::TerminalBackend::open(error);
    if (!backend) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    writePidFile();
    Console console{*backend, {}};
    console.enterTextMode();
    drawScreen(console);
    showLine(console, CountRow, "COUNT 0");
    int bar = FirstBarRow;
    drawBar(console, bar, true);

    int count = 0;
    for (;;) {
        console.setCursor(KeyRow, 41);
        const gridward::PcKey key = console.waitKey();
        if (key.isNone()) {
            break; // the input has closed
        }
        ++count;
        showLine(console, KeyRow, describe(key));
        showLine(console, CountRow, "COUNT " + std::to_string(count));
        if (key == gridward::characterKey('\x18')) {
            break;
        }
        if (key == gridward::characterKey('\x0f')) {
            console.setCursor(ResultRow, 1);
            const gridward::ErrorCode code = console.runCommandShell();
            showLine(console, ResultRow, "SHELL " + std::to_string(gridward::errorNumber(code)));
        } else if (key == gridward::characterKey('\x14')) {
            console.playTone(1000, 1);
            console.playTone(600, 1);
        } else if (key == gridward::characterKey('\x07')) {
            console.beep();
        } else if (key == gridward::characterKey('\x10')) {
            showLine(console, ResultRow,
                     "PRINT " +
                         std::to_string(gridward::errorNumber(console.printerLine("PROBE"))));
        } else if (key == gridward::characterKey('\x17')) {
            // Keys typed meanwhile are there for pollKey, which never waits for more.
            ::usleep(300000);
            std::string polled = "POLLED";
            for (gridward::PcKey next = console.pollKey(); !next.isNone();
                 next = console.pollKey()) {
                polled += " /" + describe(next).substr(3);
            }
            showLine(console, ResultRow, polled);
        } else if (key == gridward::characterKey('\x12')) {
            showLine(console, ResultRow, "STALLED");
            console.flush();
            int fds[2];
            if (::pipe(fds) == 0) {
                char byte = 0;
                [[maybe_unused]] const ssize_t got = ::read(fds[0], &byte, 1);
            }
        } else if (key == gridward::characterKey('\x16')) {
            console.setCursorVisible(true);
        } else if (key == gridward::extendedKey(gridward::Scan::Down) ||
                   key == gridward::extendedKey(gridward::Scan::Up)) {
            drawBar(console, bar, false);
            bar += key.scanCode == gridward::Scan::Down ? 1 : -1;
            bar = bar < FirstBarRow ? LastBarRow : (bar > LastBarRow ? FirstBarRow : bar);
            drawBar(console, bar, true);
        }
    }
    // The shell prompt after the end comes on row 22.
    console.setCursor(22, 1);
    console.flush();
    backend->close();
    const int sig = backend->stopSignal();
    return sig != 0 ? 128 + sig : 0;
}
