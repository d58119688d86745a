/*
 * Writes a TextScreen in the plain-text golden format and compares it line by line with a stored
 * file, or writes that file when the environment asks for it. matchesGoldenScreen leads:
 * renderScreen produces the text, meaningfulLines splits both sides into lines, and
 * describeDifferences reports those that differ. Letters for unusual colour pairs are handed out
 * while the cells are walked, so the colour rows are built before the legend that precedes them in
 * the output. The remaining helpers serve checks that need no golden file.
 */
#include "support/GoldenScreen.h"

#include "base/Utf8.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace gridward {

namespace {

// Written by renderScreen and looked for by lineName, so both must use the same word.
constexpr std::string_view ColoursHeading = "colours";

// The endings " shown" and " hidden" matter: matchesGoldenScreen tests for the latter to tell
// whether the position may be ignored.
std::string cursorLine(const TextScreen& screen) {
    return "cursor " + std::to_string(screen.cursorRow()) + "," +
           std::to_string(screen.cursorColumn()) + (screen.cursorVisible() ? " shown" : " hidden");
}

// Letters for the pairs outside the fixed legend, given in the order their cells come.
class ExtraPairs {
  public:
    // The answer depends on the cells asked about before: a new pair takes the next letter and
    // keeps it. A screen must therefore be walked in a fixed order with one object, or equal
    // screens would get different letters.
    char letterOf(const Cell& cell) {
        const char fixed = colourLetter(cell);
        if (fixed != '?') {
            return fixed;
        }
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            if (pairs_[i].first == cell.fg && pairs_[i].second == cell.bg) {
                return Letters[i];
            }
        }
        // Checked before adding, so pairs_ never outgrows Letters and indexing by position stays
        // in range. Pairs that come later all share '?' and have no legend line.
        if (pairs_.size() == Letters.size()) {
            return '?';
        }
        pairs_.emplace_back(cell.fg, cell.bg);
        return Letters[pairs_.size() - 1];
    }

    std::string legend() const {
        std::string out;
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            out += "pair ";
            out += Letters[i];
            out += ' ';
            out += std::to_string(pairs_[i].first);
            out += " on ";
            out += std::to_string(pairs_[i].second);
            out += '\n';
        }
        return out;
    }

  private:
    // Leaves out b, c, g, r and w, which the fixed legend uses, so a letter has one meaning in a
    // file. The pair at index i of pairs_ owns the letter at index i.
    static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZadefhijklmnopqstuvxyz";
    std::vector<std::pair<int, int>> pairs_;
};

// The caller passes the same pairs for all rows, so that a letter means the same on the whole
// screen.
std::string coloursOfRow(const TextScreen& screen, int row, ExtraPairs& pairs) {
    std::string out;
    for (int col = 1; col <= screen.columns(); ++col) {
        out += pairs.letterOf(screen.cell(row, col));
    }
    return out;
}

std::string screensFolder() {
    return std::string{GRIDWARD_FIXTURES} + "/screens/";
}

// The comment lines at the head of a golden file, kept when the file is written anew.
std::string leadingComments(const std::string& path) {
    // A file that can't be read counts as empty, so a new golden file starts without comments.
    std::istringstream in{readFileText(path).value_or("")};
    std::string comments;
    std::string line;
    while (std::getline(in, line) && !line.empty() && line[0] == '#') {
        comments += line + "\n";
    }
    return comments;
}

// The lines that count in a comparison. A carriage return at the end is dropped, so a file with
// CRLF line ends still matches.
std::vector<std::string> meaningfulLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in{text};
    std::string line;
    bool inHeader = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (inHeader && !line.empty() && line[0] == '#') {
            continue;
        }
        // From the first line that is not a comment, a line starting with # is content and is
        // compared.
        inHeader = false;
        lines.push_back(line);
    }
    return lines;
}

std::u32string decoded(std::string_view text) {
    std::u32string out;
    std::size_t at = 0;
    while (at < text.size()) {
        // decodeUtf8 moves at past the character it read, which is what ends the loop.
        out += decodeUtf8(text, at);
    }
    return out;
}

// A line under a pair of rows with ^ where their characters differ.
std::string markDifferences(std::string_view want, std::string_view got) {
    // Compared by character, not by byte, so that one differing box character gets a single mark
    // and later marks stay in their columns.
    const std::u32string a = decoded(want);
    const std::u32string b = decoded(got);
    std::string marks;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const bool same = i < a.size() && i < b.size() && a[i] == b[i];
        marks += same ? ' ' : '^';
    }
    // When there are only blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is erased.
    marks.erase(marks.find_last_not_of(' ') + 1);
    return marks;
}

// What a line of the golden format is, by the lines before it.
std::string lineName(const std::vector<std::string>& lines, std::size_t index) {
    // Text rows and colour rows are counted apart, so a differing line is named by its screen row
    // whatever number of size or pair lines stands between.
    int textRow = 0;
    int colourRow = 0;
    bool inColours = false;
    std::string name;
    for (std::size_t i = 0; i <= index && i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("|") && !inColours) {
            name = "row " + std::to_string(++textRow) + " text";
        } else if (line == ColoursHeading) {
            inColours = true;
            name = "colours heading";
        } else if (inColours) {
            name = "row " + std::to_string(++colourRow) + " colours";
        } else {
            // The other lines are named by their first word: "cursor 3,4 shown" gives "cursor".
            name = line.substr(0, line.find(' '));
        }
    }
    return name;
}

// Lines are paired by index alone. If one side has an extra pair line, everything after it is
// compared one line off and is reported as well.
std::string describeDifferences(const std::vector<std::string>& want,
                                const std::vector<std::string>& got) {
    std::ostringstream out;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(missing)";
        const std::string g = i < got.size() ? got[i] : "(missing)";
        if (w == g) {
            continue;
        }
        // The name comes from the rendered lines, or from the golden ones where the rendered text
        // is shorter.
        out << lineName(i < got.size() ? got : want, i) << ":\n  want " << w << "\n  got  " << g
            << "\n       " << markDifferences(w, g) << "\n";
    }
    return out.str();
}

} // namespace

// Both colours must match exactly. The '?' for any other pair is what makes ExtraPairs give it a
// letter of its own.
char colourLetter(const Cell& cell) {
    struct Entry {
        int fg;
        int bg;
        char letter;
    };
    constexpr Entry Legend[] = {{7, 0, '.'}, {0, 2, 'g'},  {0, 3, 'c'},
                                {0, 7, 'w'}, {15, 4, 'r'}, {16, 2, 'b'}};
    for (const Entry& e : Legend) {
        if (cell.fg == e.fg && cell.bg == e.bg) {
            return e.letter;
        }
    }
    return '?';
}

std::string screenText(const TextScreen& screen) {
    std::string out;
    for (int row = 1; row <= ScreenRows; ++row) {
        out += screen.rowText(row);
        out += '\n';
    }
    return out;
}

// Finds the pen by writing a blank on a copy, so the screen under test keeps its cells and cursor.
Cell penOf(const TextScreen& screen) {
    TextScreen copy = screen;
    copy.setCursor(1, 1);
    copy.putChar(U' ');
    return copy.cell(1, 1);
}

std::string trimmedRowText(const TextScreen& screen, int row) {
    std::string text = screen.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string renderScreen(const TextScreen& screen) {
    // Appended piece by piece: GCC 12's Release optimiser warns falsely (-Wrestrict) about
    // a literal put in front of a string.
    std::string out = cursorLine(screen);
    out += '\n';
    // Left out at the usual size, so ordinary golden files carry no size line.
    if (screen.rows() != ScreenRows || screen.columns() != ScreenColumns) {
        out += "size ";
        out += std::to_string(screen.rows());
        out += 'x';
        out += std::to_string(screen.columns());
        out += '\n';
    }
    for (int row = 1; row <= screen.rows(); ++row) {
        out += '|';
        out += screen.rowText(row);
        out += "|\n";
    }
    // The rows are collected in a separate string first, because the legend is complete only after
    // the last cell.
    ExtraPairs pairs;
    std::string colours;
    for (int row = 1; row <= screen.rows(); ++row) {
        colours += coloursOfRow(screen, row, pairs);
        colours += '\n';
    }
    out += pairs.legend();
    out += ColoursHeading;
    out += '\n';
    out += colours;
    return out;
}

::testing::AssertionResult matchesGoldenScreen(const TextScreen& screen, std::string_view name,
                                               HiddenCursor hidden) {
    const std::string path = screensFolder() + std::string{name} + ".screen";
    const std::string rendered = renderScreen(screen);
    const char* update = std::getenv("GRIDWARD_UPDATE_SCREENS");
    // Only the exact value 1 writes files; any other value leaves the comparison on.
    if (update != nullptr && std::string_view{update} == "1") {
        // Must come before the stream is opened, as opening it empties the file and the comments
        // would be lost.
        const std::string comments = leadingComments(path);
        std::ofstream{path, std::ios::binary} << comments << rendered;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    const std::optional<std::string> golden = readFileText(path);
    if (!golden) {
        return ::testing::AssertionFailure()
               << "no golden screen " << path << " (GRIDWARD_UPDATE_SCREENS=1 writes it); "
               << "the screen:\n"
               << rendered;
    }
    const auto want = meaningfulLines(*golden);
    auto got = meaningfulLines(rendered);
    // When both cursors are hidden, the golden cursor line replaces the rendered one and the
    // position drops out. If either cursor is visible, the lines are compared as they are.
    if (hidden == HiddenCursor::Anywhere && !want.empty() && !got.empty() &&
        want[0].ends_with(" hidden") && got[0].ends_with(" hidden")) {
        got[0] = want[0];
    }
    if (want == got) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the screen differs from " << path << " (colours: " << ColourLegend << ")\n"
           << describeDifferences(want, got) << "the whole screen:\n"
           << rendered;
}

} // namespace gridward
