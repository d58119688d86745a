#include "ScreenModel.h"

#include "app/Program.h"
#include "base/Utf8.h"
#include "console/Console.h"
#include "editor/App.h"
#include "mapfile/FileAccess.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unistd.h>

namespace gridward {

namespace {

// Keeps the screen of every wait for a key.
class RecordingBackend : public HeadlessBackend {
  public:
    RecordingBackend(const std::vector<PcKey>& keys, TerminalSize size, bool keepAll = true)
        : HeadlessBackend(std::vector<KeyboardInput>(keys.begin(), keys.end()), size),
          keepAll_(keepAll) {}

    InputEvent waitKey(const TextScreen& screen) override {
        if (keepAll_ || screens.empty()) {
            screens.push_back(screen);
        } else {
            screens.back() = screen; // the last wait's screen is the one kept
        }
        return HeadlessBackend::waitKey(screen);
    }

    std::vector<TextScreen> screens;

  private:
    bool keepAll_;
};

// The program run on the headless platform in directory, coming back to the current one.
template <class Backend>
bool runHeadless(const std::string& directory, const std::vector<std::string>& args,
                 Backend& backend) {
    char here[PATH_MAX];
    const bool haveHere = getcwd(here, sizeof here) != nullptr;
    if (chdir(directory.c_str()) != 0) {
        return false;
    }
    Console console(backend, args);
    App app{console, systemFileCalls()};
    runProgram(app);
    return haveHere && chdir(here) == 0;
}

int digits(int n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

int utf8Bytes(char32_t ch) {
    std::string out;
    appendUtf8(out, ch);
    return int(out.size());
}

// The colours a terminal has in force: PC colours, foreground 16 + n blinking, 32 + n
// underlined.
struct Pen {
    int fg = 7;
    int bg = 0;

    bool operator==(const Pen&) const = default;
};

Pen penOf(const Cell& cell) {
    return Pen{cell.fg, cell.bg};
}

// CSI parameters, "m": a colour is two digits (3x/9x, 4x), blinking 5 or 25.
int penChangeBytes(Pen from, Pen to) {
    int params = 0;
    int length = 0;
    if ((from.fg & 15) != (to.fg & 15)) {
        ++params;
        length += 2;
    }
    if (from.bg != to.bg) {
        ++params;
        length += 2;
    }
    for (const int attribute : {16, 32}) { // blinking (5 or 25), underlined (4 or 24)
        if ((from.fg & attribute) != (to.fg & attribute)) {
            ++params;
            length += (to.fg & attribute) != 0 ? 1 : 2;
        }
    }
    return params == 0 ? 0 : 3 + length + (params - 1);
}

// The shortest way from (row, col) to (toRow, toCol); rows and columns from 1, row 0 for
// a position the terminal does not know yet. Rewriting the cells in between counts when
// they already show what the pen would write.
int moveBytes(const TextScreen& after, Pen pen, int row, int col, int toRow, int toCol) {
    if (row == toRow && col == toCol) {
        return 0;
    }
    int best =
        toCol == 1 ? 3 + (toRow == 1 ? 0 : digits(toRow)) : 4 + digits(toRow) + digits(toCol);
    if (row == 0) {
        return best;
    }
    if (row == toRow) {
        best = std::min(best, toCol == 1 ? 1 : 3 + digits(toCol)); // CR, or HPA
        if (toCol > col) {
            const int gap = toCol - col;
            best = std::min(best, gap == 1 ? 3 : 3 + digits(gap)); // CUF
            bool samePen = col + gap <= after.columns();
            for (int c = col; samePen && c < toCol; ++c) {
                const Cell& cell = after.cell(row, c);
                samePen = penOf(cell) == pen && cell.ch < 128;
            }
            if (samePen) {
                best = std::min(best, gap);
            }
        } else {
            const int gap = col - toCol;
            best = std::min(best, gap == 1 ? 1 : 3 + digits(gap)); // BS, or CUB
        }
    } else {
        const int down = toRow - row;
        if (toCol == col) {
            best = std::min(best, 3 + digits(toRow)); // VPA
            if (down > 0) {
                best = std::min(best, down); // line feeds
            }
        }
        if (toCol == 1 && down > 0) {
            best = std::min(best, 1 + down); // CR and line feeds
        }
        const int rows = std::abs(down);
        if (toCol == col) {
            best = std::min(best, rows == 1 ? 3 : 3 + digits(rows)); // CUD or CUU
        }
    }
    return best;
}

// The row from column col on shows only blanks in the pen: erase-to-end writes them.
bool blankToEnd(const TextScreen& after, int row, int col, Pen pen) {
    for (int c = col; c <= after.columns(); ++c) {
        const Cell& cell = after.cell(row, c);
        if (cell.ch != U' ' || penOf(cell) != pen) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<TextScreen> screensAtEachKey(const std::string& directory,
                                         const std::vector<std::string>& args,
                                         const std::vector<PcKey>& keys, TerminalSize size) {
    RecordingBackend backend(keys, size);
    if (!runHeadless(directory, args, backend)) {
        return {};
    }
    return std::move(backend.screens);
}

TextScreen lastScreenAfter(const std::string& directory, const std::vector<std::string>& args,
                           const std::vector<PcKey>& keys, TerminalSize size) {
    RecordingBackend backend(keys, size, false);
    if (!runHeadless(directory, args, backend) || backend.screens.empty()) {
        return {};
    }
    return backend.screens.back();
}

ScreenChange screenChange(const TextScreen& before, const TextScreen& after) {
    ScreenChange change;
    Pen pen{};
    // Where the terminal's cursor stands: known when it was shown, else 0.
    int row = before.cursorVisible() ? before.cursorRow() : 0;
    int col = before.cursorVisible() ? before.cursorColumn() : 0;
    for (int r = 1; r <= after.rows(); ++r) {
        for (int c = 1; c <= after.columns(); ++c) {
            const Cell& cell = after.cell(r, c);
            if (cell == before.cell(r, c)) {
                continue;
            }
            int run = 1; // identical changed cells that follow, for the repeat sequence
            while (c + run <= after.columns() && after.cell(r, c + run) == cell &&
                   before.cell(r, c + run) != cell) {
                ++run;
            }
            change.cells += run;
            change.bytes += moveBytes(after, pen, row, col, r, c);
            change.bytes += penChangeBytes(pen, penOf(cell));
            pen = penOf(cell);
            if (blankToEnd(after, r, c, pen)) {
                // Count the remaining changed cells of the row; erase-to-end writes them all.
                for (int k = c + run; k <= after.columns(); ++k) {
                    change.cells += after.cell(r, k) != before.cell(r, k) ? 1 : 0;
                }
                change.bytes += 3;
                row = r;
                col = c;
                break;
            }
            const int each = utf8Bytes(cell.ch);
            change.bytes +=
                std::min(each * run, each + (run == 1 ? INT_MAX / 2 : 3 + digits(run - 1)));
            row = r;
            col = std::min(c + run, after.columns()); // a write into the last column stays
            c += run - 1;
        }
    }
    if (before.cursorVisible() != after.cursorVisible()) {
        change.bytes += 6;
    }
    if (after.cursorVisible()) {
        change.bytes += moveBytes(after, pen, row, col, after.cursorRow(), after.cursorColumn());
    }
    return change;
}

} // namespace gridward
