#include "catalogue/MapComparison.h"

#include "base/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gridward {

namespace {

// An entry as a save writes it.
MapObject saved(const MapObject& object) {
    return MapObject{float(toByte(object.code)), float(toByte(object.x)), float(toByte(object.y))};
}

bool isObject(const MapObject& object) {
    return toByte(object.code) != EmptyCode;
}

long distanceSquared(const MapObject& a, const MapObject& b) {
    const long dx = long(a.x) - long(b.x);
    const long dy = long(a.y) - long(b.y);
    return dx * dx + dy * dy;
}

// The entries of two maps as saved, each marked once it has its match (an empty entry needs
// none), from 1.
struct Matching {
    std::vector<MapObject> old;
    std::vector<MapObject> now;
    std::vector<bool> oldMatched;
    std::vector<bool> newMatched;
};

std::vector<MapObject> savedEntries(const ObjectList& list) {
    std::vector<MapObject> out{MapObject{}};
    for (int i = 1; i <= list.count; ++i) {
        out.push_back(saved(list.entry(i)));
    }
    return out;
}

// The same object at the same place: each matched with the first of the old map still free.
Matching matchInPlace(const ObjectList& before, const ObjectList& after) {
    Matching m{savedEntries(before), savedEntries(after), {}, {}};
    m.oldMatched.assign(m.old.size(), false);
    m.newMatched.assign(m.now.size(), false);
    for (std::size_t i = 1; i < m.old.size(); ++i) {
        m.oldMatched[i] = !isObject(m.old[i]);
    }
    for (std::size_t j = 1; j < m.now.size(); ++j) {
        m.newMatched[j] = !isObject(m.now[j]);
        for (std::size_t i = 1; i < m.old.size() && !m.newMatched[j]; ++i) {
            if (!m.oldMatched[i] && m.old[i] == m.now[j]) {
                m.oldMatched[i] = m.newMatched[j] = true;
            }
        }
    }
    return m;
}

} // namespace

std::vector<bool> changedEntries(const ObjectList& before, const ObjectList& after) {
    // The same answer as the matching in place, which only says which new entries found a
    // match; by sorted keys, as it runs for every frame of a large list.
    const auto key = [](const MapObject& object) {
        return std::uint32_t(toByte(object.code)) << 16 | std::uint32_t(toByte(object.x)) << 8 |
               std::uint32_t(toByte(object.y));
    };
    std::vector<std::uint32_t> old;
    for (int i = 1; i <= before.count; ++i) {
        if (isObject(before.entry(i))) {
            old.push_back(key(before.entry(i)));
        }
    }
    std::sort(old.begin(), old.end());
    std::vector<bool> taken(old.size(), false);
    std::vector<bool> changed(std::size_t(after.count) + 1, false);
    for (int j = 1; j <= after.count; ++j) {
        if (!isObject(after.entry(j))) {
            continue;
        }
        const std::uint32_t wanted = key(after.entry(j));
        auto at = std::size_t(std::lower_bound(old.begin(), old.end(), wanted) - old.begin());
        while (at < old.size() && old[at] == wanted && taken[at]) {
            ++at;
        }
        if (at < old.size() && old[at] == wanted) {
            taken[at] = true;
        } else {
            changed[std::size_t(j)] = true;
        }
    }
    return changed;
}

MapComparison compareMaps(const ObjectList& before, const ObjectList& after) {
    Matching m = matchInPlace(before, after);
    const std::vector<MapObject>& old = m.old;
    const std::vector<MapObject>& now = m.now;
    std::vector<bool>& oldMatched = m.oldMatched;
    std::vector<bool>& newMatched = m.newMatched;

    // Moves: the closest pair of one code first, then the next closest, until none is left.
    std::vector<MapChange> moved;
    for (;;) {
        long best = std::numeric_limits<long>::max();
        std::size_t bestOld = 0;
        std::size_t bestNew = 0;
        for (std::size_t i = 1; i < old.size(); ++i) {
            for (std::size_t j = 1; j < now.size() && !oldMatched[i]; ++j) {
                if (!newMatched[j] && old[i].code == now[j].code &&
                    distanceSquared(old[i], now[j]) < best) {
                    best = distanceSquared(old[i], now[j]);
                    bestOld = i;
                    bestNew = j;
                }
            }
        }
        if (bestOld == 0) {
            break;
        }
        oldMatched[bestOld] = newMatched[bestNew] = true;
        moved.push_back(
            {MapChange::Kind::Moved, int(bestOld), int(bestNew), old[bestOld], now[bestNew]});
    }
    std::sort(moved.begin(), moved.end(),
              [](const MapChange& a, const MapChange& b) { return a.oldEntry < b.oldEntry; });

    MapComparison result;
    result.changed.assign(now.size(), false);
    for (std::size_t i = 1; i < old.size(); ++i) {
        if (!oldMatched[i]) {
            result.changes.push_back({MapChange::Kind::Removed, int(i), 0, old[i], {}});
        }
    }
    for (std::size_t j = 1; j < now.size(); ++j) {
        if (!newMatched[j]) {
            result.changes.push_back({MapChange::Kind::Added, 0, int(j), {}, now[j]});
            result.changed[j] = true;
        }
    }
    for (const MapChange& change : moved) {
        result.changes.push_back(change);
        result.changed[std::size_t(change.newEntry)] = true;
    }
    return result;
}

} // namespace gridward
