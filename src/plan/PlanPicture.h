#pragma once

#include "console/TextScreen.h"
#include "mapfile/ObjectList.h"

#include <vector>

namespace gridward {

struct ObjectCatalogue;
struct LookTable;

// The narrowest field: the marks 0, 128 and 255 fit the frame from 16 columns on.
inline constexpr int PlanMinFieldColumns = 16;

// A plan of the scenery: a frame around a field of fieldRows x fieldColumns cells, X to the
// right and Y upwards, the frame carrying the marks 0, 128 and 255 of both axes.
struct PlanPicture {
    int fieldColumns = 0;
    int fieldRows = 0;
    std::vector<Cell> cells; // rows() x columns(), row by row

    int rows() const { return fieldRows + 2; }
    int columns() const { return fieldColumns + 2; }
    // Rows and columns count from 1; row 1 and column 1 are the frame's.
    const Cell& at(int row, int col) const {
        return cells[std::size_t(row - 1) * std::size_t(columns()) + std::size_t(col - 1)];
    }
};

// The field cell of a map position, counted from 0 from the top left: the column grows with
// X, the row with falling Y. The position is the byte a save writes.
struct FieldCell {
    int row = 0;
    int column = 0;
};
FieldCell fieldCellOf(const MapObject& object, int fieldRows, int fieldColumns);

// The plan of entries 1 to count of a list, fieldColumns wide (at least the narrowest field)
// and half as high, the field black on every theme. Each object is its glyph; where objects
// share a cell the lower entry wins, except that the entry currentEntry (0 for none) wins
// over all in the colours of the list window's cursor bar, its column and row marked on the
// frame in them too. Entries beyond 85, which a save drops, blink. The entries marked in
// changed (by number) are underlined.
PlanPicture drawPlan(const ObjectList& list, const LookTable& looks, int fieldColumns,
                     int currentEntry, const std::vector<bool>& changed = {});
// The same, the catalogue's looks read for this one plan.
PlanPicture drawPlan(const ObjectList& list, const ObjectCatalogue& catalogue, int fieldColumns,
                     int currentEntry, const std::vector<bool>& changed = {});

} // namespace gridward
