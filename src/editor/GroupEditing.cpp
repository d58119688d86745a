/*
 * Carries out the commands that work on several entries at once: cut, paste, copy, nudge, turn and
 * mirror. With nothing marked, a cut, a nudge and the paste of a single object go to the one-entry
 * functions instead. A group change copies the list first, alters the list and the marks, and then
 * records one history step from that copy and the state now reached, so recording has to come
 * after the last alteration. Copying changes the clipboards but neither the list nor the history.
 */
#include "editor/GroupEditing.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ObjectText.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/Editing.h"
#include "editor/Marks.h"
#include "editor/MoveEntry.h"
#include "editor/StatusLine.h"
#include "plan/ObjectDescription.h"

#include <algorithm>

namespace gridward {

namespace {

constexpr int MaxValue = 255;

ListStep groupStep(App& app, ListStep::Action action, int size, std::vector<MapObject> before,
                   const EntryMarks& marksBefore) {
    // The entries after, the marks after and the cursor are read from app at this moment, so the
    // change must be complete before this is called; only the state before it is passed in.
    ListStep step;
    step.kind = ListStep::Kind::Group;
    step.index = app.list.cursor;
    step.entriesBefore = std::move(before);
    step.entriesAfter = entriesOf(app.list);
    step.marksBefore = marksBefore;
    step.marksAfter = app.marks;
    step.action = action;
    step.groupSize = size;
    return step;
}

// The objects to transform: the marked entries, or all, leaving out empty entries.
std::vector<int> transformed(const App& app) {
    // With no marks every entry is a candidate. Marked entries that are empty are skipped too, so
    // the result can be empty although marks are set.
    std::vector<int> entries;
    for (int i = 1; i <= app.list.count; ++i) {
        if ((app.marks.none() || app.marks[std::size_t(i)]) &&
            app.list.entry(i).code != EmptyCode) {
            entries.push_back(i);
        }
    }
    return entries;
}

// The shift of a group within 0..255 for a wanted one, from the extreme values low, high.
int allowedShift(int wanted, int low, int high) {
    // A wanted shift of 10 with the highest value at 250 becomes 5; one of -10 with the lowest at
    // 4 becomes -4. The whole group gets the same shift, so its shape is kept at the edge.
    return wanted > 0 ? std::min(wanted, MaxValue - high) : std::max(wanted, -low);
}

} // namespace

void recordGroup(App& app, ListStep::Action action, int size, std::vector<MapObject> before,
                 const EntryMarks& marksBefore) {
    app.history.record(groupStep(app, action, size, std::move(before), marksBefore));
    app.list.modified = true;
}

std::string entriesText(const App& app, const std::vector<int>& entries) {
    std::string text;
    for (const int i : entries) {
        text += objectLine(app.catalogue, app.list.entry(i));
        text += '\n';
    }
    return text;
}

Redraw cutCommand(App& app) {
    ObjectList& list = app.list;
    if (app.marks.none()) {
        // cutEntry works on a copy of the first object, and the clipboard is replaced only if the
        // list got shorter. Otherwise a clipboard of several objects stays whole.
        MapObject taken = app.clipboard.front();
        const int count = list.count;
        const ListChange change = cutEntry(app.console, list, taken, app.history);
        if (list.count < count) {
            app.clipboard = {taken};
        }
        return {change};
    }
    const std::vector<MapObject> before = entriesOf(list);
    const EntryMarks marksBefore = app.marks;
    std::vector<MapObject> kept;
    app.clipboard.clear();
    int cursor = list.cursor;
    for (int i = 1; i <= list.count; ++i) {
        if (app.marks[std::size_t(i)]) {
            app.clipboard.push_back(list.entry(i));
            // The cursor moves back by one for each marked entry before it. With the cursor on 5
            // and 2, 4 and 5 marked it becomes 3, where the old entry 6, if there is one, now
            // stands. list.cursor itself must keep its old value until the loop is done.
            cursor -= i < list.cursor ? 1 : 0;
        } else {
            kept.push_back(list.entry(i));
        }
    }
    // The list keeps at least one entry: cutting all of them leaves a single empty one, with the
    // cursor on 1.
    if (kept.empty()) {
        kept.push_back(EmptyEntry);
    }
    list.count = int(kept.size());
    std::copy(kept.begin(), kept.end(), &list.entry(1));
    list.cursor = cursor;
    keepInWindow(list);
    // The marks are numbers in the old list and would now point to other entries. They are reset
    // before recordGroup, which takes the marks as they then are for the state after the cut.
    app.marks.reset();
    const int cut = int(app.clipboard.size());
    recordGroup(app, ListStep::Action::Cut, cut, before, marksBefore);
    Redraw redraw{ListChange::List};
    redraw.message = entriesWord(cut) + " cut";
    return redraw;
}

Redraw insertObjects(App& app, const std::vector<MapObject>& objects, ListStep::Action action) {
    ObjectList& list = app.list;
    const int n = int(objects.size());
    // Objects that do not all fit are refused together, before anything is changed.
    if (n == 0 || list.count + n > ListCapacity) {
        alertBeep(app.console);
        return {};
    }
    const std::vector<MapObject> before = entriesOf(list);
    const EntryMarks marksBefore = app.marks;
    // The ranges overlap, so the copy runs from the end. With the cursor on 3, 5 entries and 2
    // objects, entries 3 to 5 move to 5 to 7; a forward copy would overwrite entry 5 before
    // reading it.
    std::copy_backward(&list.entry(list.cursor), &list.entry(list.count) + 1,
                       &list.entry(list.count) + 1 + n);
    std::copy(objects.begin(), objects.end(), &list.entry(list.cursor));
    list.count += n;
    // The inserted objects become the marked ones, so a nudge or turn that follows applies to just
    // them. The cursor stays on the first.
    app.marks.reset();
    for (int i = list.cursor; i < list.cursor + n; ++i) {
        app.marks.set(std::size_t(i));
    }
    recordGroup(app, action, n, before, marksBefore);
    Redraw redraw{ListChange::List};
    redraw.message = entriesWord(n) + (action == ListStep::Action::Paste ? " pasted" : " inserted");
    return redraw;
}

Redraw pasteCommand(App& app) {
    if (app.marks.none() && app.clipboard.size() == 1) {
        return {pasteEntry(app.console, app.list, app.clipboard.front(), app.history)};
    }
    return insertObjects(app, app.clipboard, ListStep::Action::Paste);
}

Redraw copyCommand(App& app) {
    const std::vector<int> entries = markedOrCurrent(app);
    app.clipboard.clear();
    for (const int i : entries) {
        app.clipboard.push_back(app.list.entry(i));
    }
    // The console gets the same entries as text, one line each, while app.clipboard keeps them as
    // objects, for pasteCommand.
    app.console.copyToClipboard(entriesText(app, entries));
    Redraw redraw;
    redraw.message = entriesWord(int(entries.size())) + " copied";
    return redraw;
}

bool shiftMarked(App& app, const std::vector<MapObject>& from, int dx, int dy) {
    ObjectList& list = app.list;
    // The limits start the wrong way round, so the first marked entry sets both the low and the
    // high one.
    int lowX = MaxValue, highX = 0, lowY = MaxValue, highY = 0;
    for (int i = 1; i <= list.count; ++i) {
        if (app.marks[std::size_t(i)]) {
            const MapObject& entry = from[std::size_t(i - 1)];
            lowX = std::min<int>(lowX, toByte(entry.x));
            highX = std::max<int>(highX, toByte(entry.x));
            lowY = std::min<int>(lowY, toByte(entry.y));
            highY = std::max<int>(highY, toByte(entry.y));
        }
    }
    const int moveX = allowedShift(dx, lowX, highX);
    const int moveY = allowedShift(dy, lowY, highY);
    for (int i = 1; i <= list.count; ++i) {
        // Every entry is rebuilt from the list passed in, not from its present place, so calls
        // with the same from do not add up. from must hold at least list.count entries in list
        // order.
        const MapObject& was = from[std::size_t(i - 1)];
        MapObject& entry = list.entry(i);
        entry = was;
        if (app.marks[std::size_t(i)]) {
            // A coordinate that does not move keeps its exact value, fraction included; one that
            // moves starts from the value toByte gives.
            entry.x = moveX != 0 ? float(toByte(was.x) + moveX) : was.x;
            entry.y = moveY != 0 ? float(toByte(was.y) + moveY) : was.y;
        }
    }
    return moveX == dx && moveY == dy;
}

Redraw nudgeCommand(App& app, int dx, int dy) {
    if (app.marks.none()) {
        return {nudgeEntry(app.console, app.list, app.history, dx, dy)};
    }
    const std::vector<MapObject> before = entriesOf(app.list);
    // A shift cut short by the edge beeps but still takes effect as far as it went.
    if (!shiftMarked(app, before, dx, dy)) {
        alertBeep(app.console);
    }
    // A group already at the edge has not changed, so no step is recorded and the file is not
    // flagged as modified.
    if (entriesOf(app.list) == before) {
        return {};
    }
    app.history.recordGroupMove(
        groupStep(app, ListStep::Action::Move, int(app.marks.count()), before, app.marks));
    app.list.modified = true;
    return {ListChange::List};
}

Redraw transformCommand(App& app, Turn turn) {
    ObjectList& list = app.list;
    const std::vector<int> entries = transformed(app);
    if (entries.empty()) {
        alertBeep(app.console);
        return {};
    }
    int lowX = MaxValue, highX = 0, lowY = MaxValue, highY = 0;
    for (const int i : entries) {
        lowX = std::min<int>(lowX, toByte(list.entry(i).x));
        highX = std::max<int>(highX, toByte(list.entry(i).x));
        lowY = std::min<int>(lowY, toByte(list.entry(i).y));
        highY = std::max<int>(highY, toByte(list.entry(i).y));
    }
    // The centre is given as low plus high, twice the middle, which keeps it whole: X from 10 to
    // 13 gives 23, where the middle would be 11.5.
    const TurnCentre centre{lowX + highX, lowY + highY};
    std::vector<MapObject> turned;
    for (const int i : entries) {
        const MapObject& entry = list.entry(i);
        const MapObject place{entry.code, float(toByte(entry.x)), float(toByte(entry.y))};
        const MapObject to = turnedPlace(place, turn, centre);
        // All new places are worked out and checked before the first entry is written, so one
        // object that would leave 0 to 255 stops the command with the list untouched.
        if (to.x < 0 || to.x > MaxValue || to.y < 0 || to.y > MaxValue) {
            alertBeep(app.console);
            return {};
        }
        turned.push_back(to);
    }
    const std::vector<MapObject> before = entriesOf(list);
    int kept = 0;
    std::vector<std::string_view> keptKinds;
    // turned was filled in the order of entries, so index k means the same object in both.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        MapObject& entry = list.entry(entries[k]);
        // A mirror leaves the other coordinate as it is, a fraction and all.
        if (turn != Turn::MirrorY) {
            entry.x = turned[k].x;
        }
        if (turn != Turn::MirrorX) {
            entry.y = turned[k].y;
        }
        const std::optional<int> code = turnedCode(toByte(entry.code), turn);
        if (code) {
            entry.code = float(*code);
            continue;
        }
        // An object without a code for this turn has still been moved to its new place; only its
        // code stays, and the message counts it.
        ++kept;
        const std::string_view kind =
            kindName(readDescription(descriptionOf(app.catalogue, entry.code)).kind);
        // Each kind is named once, though kept counts every object: three of one kind give the
        // number 3 and one name.
        if (std::find(keptKinds.begin(), keptKinds.end(), kind) == keptKinds.end()) {
            keptKinds.push_back(kind);
        }
    }
    const bool mirror = turn == Turn::MirrorX || turn == Turn::MirrorY;
    recordGroup(app, mirror ? ListStep::Action::Mirror : ListStep::Action::Turn,
                int(entries.size()), before, app.marks);
    Redraw redraw{ListChange::List};
    if (kept > 0) {
        // Built by appending, where GCC's Release optimiser warned falsely of overlapping copies.
        redraw.message.append(" ")
            .append(std::to_string(kept))
            .append(kept == 1 ? " object" : " objects")
            .append(" kept ")
            .append(kept == 1 ? "its" : "their")
            .append(" direction:");
        for (std::size_t k = 0; k < keptKinds.size(); ++k) {
            redraw.message.append(k == 0 ? " " : ", ").append(keptKinds[k]);
        }
        redraw.message += '.';
    }
    return redraw;
}

Redraw pasteText(App& app, std::string_view text) {
    // The text is taken as a whole or not at all, and app.clipboard is not touched. Text that
    // yields an empty list of objects also ends in a beep, from insertObjects.
    const std::optional<std::vector<MapObject>> objects = objectsOfLines(app.catalogue, text);
    if (!objects) {
        alertBeep(app.console);
        return {};
    }
    return insertObjects(app, *objects, ListStep::Action::Insert);
}

} // namespace gridward
