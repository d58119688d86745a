/*
 * Changes the set of marked entries and puts that set into words for the status line and the wide
 * screens. Marks belong to entry numbers, counted from 1 like the list, and not to the objects
 * there. The commands change app.marks first and build their message from the result, while
 * markedOrCurrent turns the same marks into the entry numbers a command is to work on.
 */
#include "editor/Marks.h"

#include "editor/App.h"
#include "editor/Navigation.h"
#include "plan/ObjectDescription.h"

#include <algorithm>

namespace gridward {

std::string entriesWord(int count) {
    // Built by appending, where GCC's Release optimiser warned falsely of overlapping copies.
    std::string words(1, ' ');
    return words.append(std::to_string(count)).append(count == 1 ? " entry" : " entries");
}

std::string marksMessage(const EntryMarks& marks) {
    const int count = int(marks.count());
    return count == 0 ? std::string(" No entries marked") : entriesWord(count) + " marked";
}

Redraw toggleMark(App& app) {
    app.marks.flip(std::size_t(app.list.cursor));
    // At least Bar, even when lineDown reports a smaller change, since the mark has altered the
    // row in any case.
    Redraw redraw{std::max(ListChange::Bar, lineDown(app.list))};
    redraw.message = marksMessage(app.marks);
    return redraw;
}

Redraw markAllOfObject(App& app) {
    const ObjectList& list = app.list;
    const float code = list.entry(list.cursor).code;
    // One unmarked entry of the object is enough to make this false, and then all of them get
    // marked. With the object at entries 2, 4 and 7 and only 4 marked, the first use marks all
    // three and the second unmarks them. Entries of other objects keep their marks.
    bool allMarked = true;
    for (int i = 1; i <= list.count; ++i) {
        allMarked = allMarked && (list.entry(i).code != code || app.marks[std::size_t(i)]);
    }
    for (int i = 1; i <= list.count; ++i) {
        if (list.entry(i).code == code) {
            app.marks[std::size_t(i)] = !allMarked;
        }
    }
    Redraw redraw{ListChange::List};
    redraw.message = marksMessage(app.marks);
    return redraw;
}

Redraw unmarkAll(App& app) {
    // Asked before the reset, which would leave no marks to find; without marks the list needs no
    // redrawing.
    Redraw redraw{app.marks.any() ? ListChange::List : ListChange::Nothing};
    app.marks.reset();
    redraw.message = marksMessage(app.marks);
    return redraw;
}

std::vector<int> markedOrCurrent(const App& app) {
    std::vector<int> entries;
    for (int i = 1; i <= app.list.count; ++i) {
        if (app.marks[std::size_t(i)]) {
            entries.push_back(i);
        }
    }
    if (entries.empty()) {
        entries.push_back(app.list.cursor);
    }
    return entries;
}

std::string groupSummary(const App& app) {
    std::string words;
    if (app.marks.any()) {
        words = std::to_string(app.marks.count()) + " marked";
    }
    // A clipboard of one entry, as the single cut leaves it, is told only beside marks.
    if (app.clipboard.size() > 1 || (!words.empty() && app.clipboard.front() != EmptyEntry)) {
        words += words.empty() ? "clipboard: " : ", clipboard: ";
        if (app.clipboard.size() > 1) {
            words += std::to_string(app.clipboard.size()) + " entries";
        } else {
            const std::string_view description =
                descriptionOf(app.catalogue, app.clipboard.front().code);
            words += description.empty() ? std::string("1 entry") : briefDescription(description);
        }
    }
    return words;
}

void keepInWindow(ObjectList& list) {
    // The cursor is settled first because the window's limits are taken from it. The list must
    // hold at least one entry, or the clamp's bounds would cross.
    list.cursor = std::clamp(list.cursor, 1, list.count);
    // The lowest top allowed puts the cursor on the last row, the highest puts it on the first; a
    // top already between them stays.
    list.top = std::clamp(list.top, std::max(1, list.cursor - WindowRows + 1), list.cursor);
}

} // namespace gridward
