// Reads a pane as `tmux capture-pane -p -e -N` prints it from standard input, for the
// terminal tests:
//
//   gridward_capture cell ROW COL                 prints the look of one cell (describeStyle)
//   gridward_capture match NAME ROW COL VISIBLE [ROWS COLUMNS]
//                                                 compares the pane, with the cursor at ROW,
//                                                 COL and VISIBLE 1 or 0, with the golden
//                                                 screen NAME (a hidden cursor anywhere) of
//                                                 a terminal of that size (80 x 25 if not
//                                                 given); exit status 1 and the differences
//                                                 when they differ
//   gridward_capture cells ROWS COLUMNS           prints the pane's cells as they look, a
//                                                 line each row: the look in brackets
//                                                 wherever it changes, blanks by their
//                                                 background alone
#include "base/Utf8.h"
#include "support/GoldenScreen.h"
#include "support/PaneCapture.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

namespace {

int usage() {
    std::fputs("usage: gridward_capture cell ROW COL | cells ROWS COLUMNS |\n"
               "       match NAME ROW COL VISIBLE [ROWS COLUMNS]\n",
               stderr);
    return 2;
}

// A blank shows its background alone, unless reverse video or underlining show on it.
gridward::PaneStyle seenStyle(const gridward::PaneCell& cell) {
    if (cell.ch != U' ' || cell.style.reverse || cell.style.underline) {
        return cell.style;
    }
    gridward::PaneStyle seen;
    seen.bg = cell.style.bg;
    return seen;
}

void printCells(const gridward::PaneCapture& pane, int rows, int columns) {
    for (int row = 1; row <= rows; ++row) {
        std::string line;
        gridward::PaneStyle last;
        for (int col = 1; col <= columns; ++col) {
            const gridward::PaneCell cell = pane.cell(row, col);
            const gridward::PaneStyle style = seenStyle(cell);
            if (col == 1 || !(style == last)) {
                line += '[';
                line += gridward::describeStyle(style);
                line += ']';
                last = style;
            }
            gridward::appendUtf8(line, cell.ch);
        }
        std::cout << line << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (!((command == "cell" && argc == 4) || (command == "cells" && argc == 4) ||
          (command == "match" && (argc == 6 || argc == 8)))) {
        return usage();
    }
    const std::string captured{std::istreambuf_iterator<char>(std::cin),
                               std::istreambuf_iterator<char>()};
    const gridward::PaneCapture pane{captured};
    if (command == "cell") {
        std::cout << gridward::describeStyle(
                         pane.cell(std::atoi(argv[2]), std::atoi(argv[3])).style)
                  << "\n";
        return 0;
    }
    if (command == "cells") {
        printCells(pane, std::atoi(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    const gridward::TerminalSize size =
        argc == 8 ? gridward::TerminalSize{std::atoi(argv[6]), std::atoi(argv[7])}
                  : gridward::TerminalSize{};
    const gridward::TextScreen screen = gridward::screenOfPane(
        pane, std::atoi(argv[3]), std::atoi(argv[4]), std::string(argv[5]) == "1", size);
    // A terminal only compares: golden screens are written from the headless model.
    ::unsetenv("GRIDWARD_UPDATE_SCREENS");
    const ::testing::AssertionResult result =
        gridward::matchesGoldenScreen(screen, argv[2], gridward::HiddenCursor::Anywhere);
    if (!result) {
        std::cout << result.message();
        return 1;
    }
    return 0;
}
