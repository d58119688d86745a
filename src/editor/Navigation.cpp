/*
 * Moves the cursor and the window over the list, both held as entry numbers counted from 1. Each
 * command saves the old top and cursor, changes them so that the cursor stays inside the window,
 * and lets changeFrom compare: a new top needs the whole list redrawn, a new cursor alone only the
 * bar.
 */
#include "editor/Navigation.h"

#include "mapfile/ObjectList.h"

#include <algorithm>

namespace gridward {

namespace {

// What moving from (top, cursor) to the list's top and cursor changed.
ListChange changeFrom(const ObjectList& list, int top, int cursor) {
    if (list.top != top) {
        return ListChange::List;
    }
    return list.cursor != cursor ? ListChange::Bar : ListChange::Nothing;
}

} // namespace

ListChange pageDown(ObjectList& list) {
    const int top = list.top;
    const int cursor = list.cursor;
    // The window moves only if entries lie below it, the cursor regardless. With 20 window rows
    // and 45 entries, top 1 and cursor 5 become 21 and 25, then 41 and 45, then nothing changes.
    if (list.top + WindowRows <= list.count) {
        list.top += WindowRows;
    }
    if (list.cursor < list.count) {
        list.cursor = std::min(list.cursor + WindowRows, list.count);
    }
    return changeFrom(list, top, cursor);
}

ListChange pageUp(ObjectList& list) {
    const int top = list.top;
    const int cursor = list.cursor;
    list.top = std::max(list.top - WindowRows, 1);
    list.cursor = std::max(list.cursor - WindowRows, 1);
    return changeFrom(list, top, cursor);
}

ListChange goFirst(ObjectList& list) {
    const int top = list.top;
    const int cursor = list.cursor;
    list.top = 1;
    list.cursor = 1;
    return changeFrom(list, top, cursor);
}

ListChange goLast(ObjectList& list) {
    const int top = list.top;
    const int cursor = list.cursor;
    if (list.top + WindowRows <= list.count) {
        // Leaves the last window full: 45 entries in 20 rows give top 26.
        list.top = list.count - (WindowRows - 1);
    }
    list.cursor = std::max(list.cursor, list.count);
    return changeFrom(list, top, cursor);
}

ListChange lineUp(ObjectList& list) {
    const int top = list.top;
    const int cursor = list.cursor;
    if (list.cursor > 1) {
        --list.cursor;
    }
    if (list.cursor < list.top) {
        list.top = list.cursor;
    }
    return changeFrom(list, top, cursor);
}

ListChange goToEntry(ObjectList& list, int number) {
    const int top = list.top;
    const int cursor = list.cursor;
    // The inner max keeps the upper bound from falling below 1 on an empty list, which std::clamp
    // does not allow.
    list.cursor = std::clamp(number, 1, std::max(list.count, 1));
    // The window moves by whole pages, not just far enough: with 20 rows, going from top 1 to
    // entry 45 gives top 21, then 41.
    while (list.cursor >= list.top + WindowRows && list.top + WindowRows <= list.count) {
        list.top += WindowRows;
    }
    while (list.cursor < list.top) {
        list.top = std::max(list.top - WindowRows, 1);
    }
    return changeFrom(list, top, cursor);
}

ListChange lineDown(ObjectList& list) {
    const int top = list.top;
    const int cursor = list.cursor;
    if (list.cursor < list.count) {
        ++list.cursor;
    }
    // Scrolls just enough to put the cursor on the last window row.
    if (list.cursor >= list.top + WindowRows) {
        list.top = list.cursor - (WindowRows - 1);
    }
    return changeFrom(list, top, cursor);
}

} // namespace gridward
