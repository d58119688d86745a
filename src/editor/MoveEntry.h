#pragma once

#include "editor/Redraw.h"
#include "editor/UndoHistory.h"
#include "mapfile/ObjectList.h"

namespace gridward {

class Console;

// Shift+arrows move by 1, Ctrl+arrows by 8.
inline constexpr int NudgeStep = 1;
inline constexpr int LongNudgeStep = 8;

// Moves the cursor entry by dx in X and dy in Y (Y grows upwards, as on the plan), from the
// whole numbers a save writes. A value stops at 0 or 255 with the alert; at the bound already
// nothing changes. A run of moves of one entry is one step of the history.
ListChange nudgeEntry(Console& console, ObjectList& list, UndoHistory& history, int dx, int dy);

// Puts an entry at X, Y, as a drag ends: one step of the history, from where it was before.
void moveEntry(ObjectList& list, UndoHistory& history, int index, const MapObject& before);

} // namespace gridward
