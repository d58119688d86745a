/*
 * Parses the filters of a batch edit or search and applies one edit to the objects a filter takes.
 * parseObjectFilter has to run before takes is asked about a kind, because it fills the table of
 * kinds by code. editMap rebuilds the list entry by entry, noting where each old entry went, and
 * from that record derives the changes without matching objects. An edit is all or nothing: one
 * object leaving the map gives back the original list.
 */
#include "tools/MapEdit.h"

#include "base/LetterCase.h"
#include "base/Rounding.h"
#include "tools/MapDiffText.h"

#include <charconv>

namespace gridward {

namespace {

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" stops early and is refused, as are an empty
    // text and a value too large for int. A leading minus is accepted, so callers check the range
    // themselves.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string kindList() {
    std::string words;
    // Relies on Unknown being the last kind; one placed after it would be missing here and in
    // kindNamed.
    for (int k = 0; k <= int(ObjectKind::Unknown); ++k) {
        words += (k == 0 ? "" : ", ") + std::string(kindName(ObjectKind(k)));
    }
    return words;
}

bool outside(float value) {
    // Tests the coordinate before rounding: 255 is inside, 255.4 is not.
    return value < 0 || value > 255;
}

// The changes from list to edited, where newEntryOf gives each entry of list its entry in
// edited (0: deleted).
MapComparison changesOf(const ObjectList& list, const ObjectList& edited,
                        const std::vector<int>& newEntryOf) {
    MapComparison out;
    // Entries count from 1, so slot 0 is there only to let entry numbers index directly.
    out.changed.assign(std::size_t(edited.count) + 1, false);
    std::vector<MapChange> added;
    std::vector<MapChange> moved;
    for (int i = 1; i <= list.count; ++i) {
        const int j = newEntryOf[std::size_t(i)];
        // Both sides are compared as a save would write them, so a difference that the saved bytes
        // cannot show is no change.
        const MapObject from = savedObject(list.entry(i));
        const MapObject to = j == 0 ? MapObject{} : savedObject(edited.entry(j));
        if (j != 0 && from == to) {
            continue;
        }
        if (j != 0 && from.code == to.code) {
            moved.push_back({MapChange::Kind::Moved, i, j, from, to});
        } else {
            // A deleted object gives only this removal; one with a new code also gives an
            // addition, even if its place changed as well.
            out.changes.push_back({MapChange::Kind::Removed, i, 0, from, {}});
            if (j != 0) {
                added.push_back({MapChange::Kind::Added, 0, j, {}, to});
            }
        }
        if (j != 0) {
            out.changed[std::size_t(j)] = true;
        }
    }
    // Removals are already in place; additions and then moves follow, each group in entry order.
    out.changes.insert(out.changes.end(), added.begin(), added.end());
    out.changes.insert(out.changes.end(), moved.begin(), moved.end());
    return out;
}

} // namespace

std::optional<ObjectKind> kindNamed(std::string_view name) {
    const std::string lower = lowerCased(name);
    for (int k = 0; k <= int(ObjectKind::Unknown); ++k) {
        // Only the given name is lowered, so a kind's own name must be in lower case to be found.
        if (kindName(ObjectKind(k)) == lower) {
            return ObjectKind(k);
        }
    }
    return std::nullopt;
}

std::string parseObjectFilter(std::string_view what, const ObjectCatalogue& catalogue,
                              ObjectFilter& filter) {
    // Filled before any return, since runStats passes an empty text just to get this table.
    for (int code = 0; code < 256; ++code) {
        filter.kindOfCode[std::size_t(code)] =
            readDescription(descriptionOf(catalogue, float(code))).kind;
    }
    if (what.empty()) {
        return "";
    }
    // Numbers are tried before kinds, so "0" gets the range message rather than the one about
    // unknown kinds. Only code or kind is set and the other is not cleared, so the filter should
    // come in fresh.
    if (const auto number = wholeNumber(what)) {
        if (*number < 1 || *number > catalogue.entryCount) {
            return "no object number " + std::string(what) + " (1-" +
                   std::to_string(catalogue.entryCount) + ")";
        }
        filter.code = catalogue.codeOfNumber[std::size_t(*number)];
        return "";
    }
    if (const auto kind = kindNamed(what)) {
        filter.kind = kind;
        return "";
    }
    // Appended piece by piece: GCC 12's optimiser warns falsely (-Wrestrict) of "'" + text.
    std::string problem = "'";
    problem.append(what)
        .append("' is no object number (1-")
        .append(std::to_string(catalogue.entryCount))
        .append(") nor kind (")
        .append(kindList())
        .append(")");
    return problem;
}

std::string parseArea(std::string_view text, ObjectFilter& filter) {
    std::array<int, 4> corners{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The last corner runs to the end of the text, so a fifth number fails: in "1,2,3,4,5" it
        // reads "4,5", which is no whole number. A missing comma fails as well.
        const std::size_t comma = i + 1 < corners.size() ? text.find(',', at) : text.size();
        const auto value = comma == std::string_view::npos
                               ? std::nullopt
                               : wholeNumber(text.substr(at, comma - at));
        if (!value || *value < 0 || *value > 255) {
            return "--area takes X1,Y1,X2,Y2, each 0-255, not '" + std::string(text) + "'";
        }
        corners[i] = *value;
        at = comma + 1;
    }
    // Sorts the corners: "200,10,50,90" becomes 50,10,200,90. The filter is written only here, so
    // a refused text leaves its area alone.
    filter.area = {std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
                   std::max(corners[0], corners[2]), std::max(corners[1], corners[3])};
    return "";
}

bool takes(const ObjectFilter& filter, const MapObject& object) {
    // Code and place are judged as saved bytes, so the choice agrees with what the map file holds.
    const int code = toByte(object.code);
    if (code == EmptyCode || (filter.code && *filter.code != code) ||
        (filter.kind && *filter.kind != filter.kindOfCode[std::size_t(code)])) {
        return false;
    }
    const int x = toByte(object.x);
    const int y = toByte(object.y);
    return x >= filter.area[0] && y >= filter.area[1] && x <= filter.area[2] && y <= filter.area[3];
}

EditOutcome editMap(const ObjectList& list, const MapEditing& editing, const ObjectFilter& filter) {
    EditOutcome out;
    // Starts as a full copy whose count is then reset, and is refilled from the front while the
    // entries are read from the untouched list.
    out.list = list;
    ObjectList& edited = out.list;
    edited.count = 0;
    // 0 stands for deleted, so an entry that gets no new number below counts as removed in
    // changesOf.
    std::vector<int> newEntryOf(std::size_t(list.count) + 1, 0);
    for (int i = 1; i <= list.count; ++i) {
        MapObject object = list.entry(i);
        if (!takes(filter, object)) {
            edited.entry(++edited.count) = object;
            newEntryOf[std::size_t(i)] = edited.count;
            continue;
        }
        switch (editing.kind) {
        case MapEditing::Kind::Move:
            object.x += float(editing.dx);
            object.y += float(editing.dy);
            break;
        case MapEditing::Kind::Replace:
            object.code = float(editing.code);
            break;
        case MapEditing::Kind::Delete:
            // Goes on to the next entry of the loop, storing nothing, so later entries close up:
            // with entry 2 of 3 deleted, entry 3 becomes entry 2.
            continue;
        case MapEditing::Kind::Turn:
            object = turnedPlace(object, editing.turn);
            if (const auto code = turnedCode(toByte(object.code), editing.turn)) {
                object.code = float(*code);
            } else {
                // The object still takes its turned place; only its code stays, and the entry is
                // noted for the caller to report.
                out.unturned.push_back(i);
            }
            break;
        }
        // Only the first entry to go outside is kept, with its unrounded place for the message.
        // The loop runs on, but its result is dropped below.
        if (out.refusedEntry == 0 && (outside(object.x) || outside(object.y))) {
            out.refusedEntry = i;
            out.refusedAt = object;
        }
        edited.entry(++edited.count) = object;
        newEntryOf[std::size_t(i)] = edited.count;
    }
    if (out.refusedEntry != 0) {
        // Undoes the partly edited list and its notes; changes is still empty here, so a refusal
        // reports none.
        out.list = list;
        out.unturned.clear();
        return out;
    }
    out.changes = changesOf(list, edited, newEntryOf);
    return out;
}

} // namespace gridward
