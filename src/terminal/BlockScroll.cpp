#include "terminal/BlockScroll.h"

#include "console/ColourRole.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gridward {

namespace {

constexpr int MinScrollRows = 3;         // fewer rows are as cheap to draw again as to scroll
constexpr int MaxScrollLines = TextRows; // the text screen scrolls by at most its rows
// Bytes, about, of drawing: a cursor move, a change of colours, and a gap between changed
// cells short enough to be drawn over rather than moved across.
constexpr int CursorMoveCost = 8;
constexpr int ColourChangeCost = 10;
constexpr int AttributeChangeCost = 6;
constexpr int GapJoined = 4;

bool sameCells(const TextScreen& a, int rowA, const TextScreen& b, int rowB, int width) {
    return gridward::sameCells(&a.cell(rowA, 1), &b.cell(rowB, 1), std::size_t(width));
}

// A hash of each row's first width cells (index 0 for row 1): rows are compared by it first,
// and cell by cell only where it matches.
std::vector<std::uint64_t> rowHashes(const TextScreen& screen, int rows, int width) {
    std::vector<std::uint64_t> hashes(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        std::uint64_t hash = 0xcbf29ce484222325u; // FNV-1a over each cell's fields
        const Cell* cell = &screen.cell(row, 1);
        for (int col = 0; col < width; ++col, ++cell) {
            hash = (hash ^ cell->ch) * 0x100000001b3u;
            hash = (hash ^ (std::uint64_t{cell->fg} << 8 | cell->bg)) * 0x100000001b3u;
        }
        hashes[static_cast<std::size_t>(row - 1)] = hash;
    }
    return hashes;
}

// The cell the terminal holds at row, col after the scroll.
const Cell& cellAfter(const TextScreen& shown, const BlockScroll& scroll, int row, int col) {
    static const Cell Blank{};
    if (row < scroll.top || row > scroll.bottom || col > scroll.width) {
        return shown.cell(row, col);
    }
    const int from = row + scroll.lines;
    return from >= scroll.top && from <= scroll.bottom ? shown.cell(from, col) : Blank;
}

} // namespace

std::optional<BlockScroll> findBlockScroll(const TextScreen& shown, const TextScreen& wanted,
                                           int width) {
    // Only the text screen's rows scroll; the rows below it are the side area's.
    const int rows = std::min({shown.rows(), wanted.rows(), TextRows});
    width = std::min({width, shown.columns(), wanted.columns()});
    if (width < 1) {
        return std::nullopt;
    }
    // A scroll is worth its bytes only where a few rows changed at least (not a bar move).
    int changedRows = 0;
    for (int row = 1; row <= rows; ++row) {
        changedRows += sameCells(wanted, row, shown, row, width) ? 0 : 1;
    }
    if (changedRows < MinScrollRows) {
        return std::nullopt;
    }
    const std::vector<std::uint64_t> shownHashes = rowHashes(shown, rows, width);
    const std::vector<std::uint64_t> wantedHashes = rowHashes(wanted, rows, width);
    const auto same = [&](int wantedRow, int shownRow) {
        return wantedHashes[static_cast<std::size_t>(wantedRow - 1)] ==
                   shownHashes[static_cast<std::size_t>(shownRow - 1)] &&
               sameCells(wanted, wantedRow, shown, shownRow, width);
    };
    std::optional<BlockScroll> best;
    int bestRun = MinScrollRows - 1;
    for (int distance = 1; distance < std::min(rows, MaxScrollLines + 1); ++distance) {
        for (const int lines : {distance, -distance}) {
            // Rows of wanted that shown holds lines further down (up when negative).
            int run = 0;
            int moved = 0; // rows of the run that scrolling changes at all
            for (int row = 1; row <= rows + 1; ++row) {
                const int from = row + lines;
                const bool match = row <= rows && from >= 1 && from <= rows && same(row, from);
                if (match) {
                    ++run;
                    moved += same(row, row) ? 0 : 1;
                    continue;
                }
                if (run > bestRun && moved > 0) {
                    bestRun = run;
                    const int last = row - 1;
                    const int first = last - run + 1;
                    best = lines > 0 ? BlockScroll{first, last + lines, lines, width}
                                     : BlockScroll{first + lines, last, lines, width};
                }
                run = 0;
                moved = 0;
            }
        }
        if (bestRun >= rows - distance - 1) {
            break; // no longer run is possible at a greater distance
        }
    }
    return best;
}

int costLeftToDraw(const TextScreen& shown, const TextScreen& wanted,
                   const std::optional<BlockScroll>& scroll, int top, int bottom) {
    const int columns = std::min(shown.columns(), wanted.columns());
    int cost = 0;
    Cell look{}; // the colours last drawn in
    for (int row = top; row <= bottom; ++row) {
        int lastDrawn = -GapJoined - 1; // the column last drawn in this row
        for (int col = 1; col <= columns; ++col) {
            const Cell& now = scroll ? cellAfter(shown, *scroll, row, col) : shown.cell(row, col);
            const Cell& cell = wanted.cell(row, col);
            if (now == cell) {
                continue;
            }
            const int gap = col - lastDrawn - 1;
            cost += 1 + (gap <= GapJoined ? gap : CursorMoveCost);
            if (cell.fg != look.fg || cell.bg != look.bg) {
                // Blinking or underlining taken up or given up sets every attribute afresh,
                // the colours after them.
                const bool attributes = ((cell.fg ^ look.fg) & (Blinking | Underlined)) != 0;
                cost += ColourChangeCost + (attributes ? AttributeChangeCost : 0);
                look = cell;
            }
            lastDrawn = col;
        }
    }
    return cost;
}

TextScreen scrolledScreen(const TextScreen& shown, const BlockScroll& scroll) {
    TextScreen after = shown;
    for (int row = scroll.top; row <= scroll.bottom; ++row) {
        for (int col = 1; col <= std::min(scroll.width, shown.columns()); ++col) {
            after.putCell(row, col, cellAfter(shown, scroll, row, col));
        }
    }
    return after;
}

} // namespace gridward
