/*
 * Moves entries in X and Y and records the moves for undo. nudgeEntry changes the cursor entry
 * itself, while moveEntry expects the entry to stand at its new place already and only records the
 * step. Neither records anything when the position is unchanged.
 */
#include "editor/MoveEntry.h"

#include "base/Rounding.h"
#include "editor/StatusLine.h"

#include <algorithm>

namespace gridward {

namespace {

constexpr int MaxValue = 255;

// The value moved by delta, held to 0..255; false when the bound cut the move short. A value
// not moved is left as it is.
bool movedValue(float& value, int delta) {
    if (delta == 0) {
        return true;
    }
    // 250 moved by 8 wants 258, becomes 255 and returns false; 255 moved by 8 returns false with
    // the value untouched.
    const int from = toByte(value);
    const int wanted = from + delta;
    const int to = std::clamp(wanted, 0, MaxValue);
    if (to != from) {
        value = float(to);
    }
    return to == wanted;
}

} // namespace

ListChange nudgeEntry(Console& console, ObjectList& list, UndoHistory& history, int dx, int dy) {
    MapObject& entry = list.entry(list.cursor);
    const MapObject before = entry;
    MapObject after = entry;
    const bool wholeX = movedValue(after.x, dx);
    const bool wholeY = movedValue(after.y, dy);
    // One axis may be stopped while the other still moves, so the alert does not end the command.
    if (!wholeX || !wholeY) {
        alertBeep(console);
    }
    if (after.x == before.x && after.y == before.y) {
        return ListChange::Nothing;
    }
    entry = after;
    history.recordMove({ListStep::Kind::Move, list.cursor, before, after});
    list.modified = true;
    return ListChange::Bar;
}

void moveEntry(ObjectList& list, UndoHistory& history, int index, const MapObject& before) {
    const MapObject& after = list.entry(index);
    if (after.x == before.x && after.y == before.y) {
        return;
    }
    history.record({ListStep::Kind::Move, index, before, after});
    list.modified = true;
}

} // namespace gridward
