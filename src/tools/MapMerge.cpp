#include "tools/MapMerge.h"

#include "base/Rounding.h"
#include "catalogue/MapComparison.h"
#include "tools/MapDiffText.h"

#include <algorithm>

namespace gridward {

namespace {

bool isObject(const MapObject& object) {
    return toByte(object.code) != EmptyCode;
}

// What one side did with the base map: by base entry, the side's entry the object is in
// now (0 when removed, also for an empty entry, which is no object), and the side's entries
// that hold objects the base did not have.
struct SideChanges {
    std::vector<int> entryOfBase;
    std::vector<int> additions;
};

SideChanges sideChanges(const ObjectList& base, const ObjectList& side) {
    const MapComparison comparison = compareMaps(base, side);
    SideChanges out;
    out.entryOfBase.assign(std::size_t(base.count) + 1, 0);
    std::vector<bool> baseChanged(std::size_t(base.count) + 1, false);
    std::vector<int> removed;
    std::vector<int> added;
    for (const MapChange& change : comparison.changes) {
        if (change.kind == MapChange::Kind::Moved) {
            out.entryOfBase[std::size_t(change.oldEntry)] = change.newEntry;
        }
        if (change.kind == MapChange::Kind::Removed) {
            removed.push_back(change.oldEntry);
        }
        if (change.kind == MapChange::Kind::Added) {
            added.push_back(change.newEntry);
        }
        if (change.oldEntry != 0) {
            baseChanged[std::size_t(change.oldEntry)] = true;
        }
    }
    // The objects left where they were: each unchanged entry of the side with the first base
    // entry of the same object not yet taken, as the comparison pairs them.
    std::vector<bool> taken(baseChanged);
    for (int j = 1; j <= side.count; ++j) {
        const MapObject object = savedObject(side.entry(j));
        if (!isObject(object) || comparison.changed[std::size_t(j)]) {
            continue;
        }
        for (int i = 1; i <= base.count; ++i) {
            if (!taken[std::size_t(i)] && savedObject(base.entry(i)) == object) {
                taken[std::size_t(i)] = true;
                out.entryOfBase[std::size_t(i)] = j;
                break;
            }
        }
    }
    // A removal and an addition at the same place: the object was changed into another.
    std::vector<bool> used(added.size(), false);
    for (const int i : removed) {
        const MapObject old = savedObject(base.entry(i));
        for (std::size_t k = 0; k < added.size(); ++k) {
            const MapObject now = savedObject(side.entry(added[k]));
            if (!used[k] && now.x == old.x && now.y == old.y) {
                used[k] = true;
                out.entryOfBase[std::size_t(i)] = added[k];
                break;
            }
        }
    }
    for (std::size_t k = 0; k < added.size(); ++k) {
        if (!used[k]) {
            out.additions.push_back(added[k]);
        }
    }
    return out;
}

std::optional<MapObject> fateOf(const ObjectList& side, int entry) {
    return entry == 0 ? std::nullopt : std::optional<MapObject>(savedObject(side.entry(entry)));
}

} // namespace

MapMerge mergeMaps(const ObjectList& base, const ObjectList& ours, const ObjectList& theirs) {
    const SideChanges ourChanges = sideChanges(base, ours);
    const SideChanges theirChanges = sideChanges(base, theirs);
    MapMerge merge;
    // By entry of ours: what it becomes (none: removed by theirs).
    std::vector<std::optional<MapObject>> result(std::size_t(ours.count) + 1);
    for (int j = 1; j <= ours.count; ++j) {
        result[std::size_t(j)] = ours.entry(j);
    }
    for (int i = 1; i <= base.count; ++i) {
        const MapObject old = savedObject(base.entry(i));
        if (!isObject(old)) {
            continue;
        }
        const int ourEntry = ourChanges.entryOfBase[std::size_t(i)];
        const std::optional<MapObject> ourFate = fateOf(ours, ourEntry);
        const std::optional<MapObject> theirFate =
            fateOf(theirs, theirChanges.entryOfBase[std::size_t(i)]);
        if (theirFate == old || ourFate == theirFate) {
            continue; // theirs left it, or both did the same: ours has it
        }
        if (ourFate == old) {
            result[std::size_t(ourEntry)] = theirFate;
            continue;
        }
        merge.conflicts.push_back({false, i, old, ourFate, theirFate});
    }
    // Theirs' additions, but those that ours made too.
    std::vector<bool> ourAdditionUsed(ourChanges.additions.size(), false);
    std::vector<MapObject> appended;
    for (const int j : theirChanges.additions) {
        const MapObject object = savedObject(theirs.entry(j));
        bool twice = false;
        for (std::size_t k = 0; k < ourChanges.additions.size() && !twice; ++k) {
            if (!ourAdditionUsed[k] && savedObject(ours.entry(ourChanges.additions[k])) == object) {
                ourAdditionUsed[k] = twice = true;
            }
        }
        if (!twice) {
            appended.push_back(theirs.entry(j));
        }
    }
    for (int j = 1; j <= ours.count; ++j) {
        if (result[std::size_t(j)]) {
            merge.list.entry(++merge.list.count) = *result[std::size_t(j)];
        }
    }
    for (const MapObject& object : appended) {
        if (merge.list.count < FileEntryLimit) {
            merge.list.entry(++merge.list.count) = object;
        } else {
            merge.conflicts.push_back({true, 0, {}, std::nullopt, savedObject(object)});
        }
    }
    return merge;
}

} // namespace gridward
