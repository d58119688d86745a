/*
 * Compares pairs of object lists with compareMaps and checks the changes, written out as short
 * text, against the expected ones. The same changes are then turned into a flag for each new
 * entry, which must agree with comparison.changed and with the separate function changedEntries.
 */
#include "catalogue/MapComparison.h"

#include "support/ListOf.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace gridward {
namespace {

// The changes as text: "-1", "+2", ">1:3 150,84>150,90" (old entry, new entry, places).
// Built by appending, where GCC's Release optimiser warned falsely of overlapping copies.
std::string describe(const MapComparison& comparison) {
    std::string out;
    // The cast cuts off fractions, so the expected text holds whole coordinates.
    const auto place = [&out](const MapObject& object) {
        out.append(std::to_string(int(object.x))).append(",").append(std::to_string(int(object.y)));
    };
    for (const MapChange& c : comparison.changes) {
        // A space goes before each change but the first, so no changes give an empty string.
        out.append(out.empty() ? "" : " ");
        switch (c.kind) {
        case MapChange::Kind::Removed:
            out.append("-").append(std::to_string(c.oldEntry));
            break;
        case MapChange::Kind::Added:
            out.append("+").append(std::to_string(c.newEntry));
            break;
        case MapChange::Kind::Moved:
            out.append(">").append(std::to_string(c.oldEntry)).append(":");
            out.append(std::to_string(c.newEntry)).append(" ");
            place(c.from);
            out.append(">");
            place(c.to);
            break;
        }
    }
    return out;
}

TEST(MapComparison, MatchesObjectsAsAPersonWould) {
    struct Case {
        const char* name;
        ObjectList before;
        ObjectList after;
        std::string changes;
    };
    // Objects match only within their kind, hence "-1 +1" for 17 and 5 at one place. Exact matches
    // go first, then the closest pairs: 10,10 takes 12,10, two away, and leaves 200,200 to
    // 100,100. In the last case 128,40 goes to 129,40, so entry 1 at 128,72 counts as added.
    const Case cases[] = {
        {"the same", listOf({{17, 150, 60}, {3, 1, 2}}), listOf({{17, 150, 60}, {3, 1, 2}}), ""},
        {"in another order", listOf({{17, 150, 60}, {3, 1, 2}}), listOf({{3, 1, 2}, {17, 150, 60}}),
         ""},
        {"as saved: fractions round, empty entries are none", listOf({{17, 150, 60}, {255, 9, 9}}),
         listOf({{17, 150.4f, 59.6f}}), ""},
        {"moved", listOf({{17, 150, 60}}), listOf({{17, 150, 84}}), ">1:1 150,60>150,84"},
        {"one of several of a kind moved", listOf({{17, 150, 60}, {17, 150, 84}, {17, 150, 108}}),
         listOf({{17, 150, 108}, {17, 150, 60}, {17, 150, 90}}), ">2:3 150,84>150,90"},
        {"the closest pairs first", listOf({{3, 10, 10}, {3, 100, 100}}),
         listOf({{3, 200, 200}, {3, 12, 10}}), ">1:2 10,10>12,10 >2:1 100,100>200,200"},
        {"another object at the same place", listOf({{17, 150, 60}}), listOf({{5, 150, 60}}),
         "-1 +1"},
        {"added and removed", listOf({{17, 150, 60}, {3, 1, 2}}),
         listOf({{3, 1, 2}, {21, 128, 40}, {21, 128, 72}}), "-1 +2 +3"},
        {"a move among additions", listOf({{21, 128, 40}}), listOf({{21, 128, 72}, {21, 129, 40}}),
         "+1 >1:2 128,40>129,40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MapComparison comparison = compareMaps(c.before, c.after);
        EXPECT_EQ(describe(comparison), c.changes);
        EXPECT_EQ(comparison.same(), c.changes.empty());
        // The entries changed are those added or moved, alike in both functions.
        std::vector<bool> changed(std::size_t(c.after.count) + 1, false);
        for (const MapChange& change : comparison.changes) {
            // Entries count from 1 and index the flags directly, hence the one extra slot. A
            // change with no new entry has 0 here and must mark nothing.
            if (change.newEntry != 0) {
                changed[std::size_t(change.newEntry)] = true;
            }
        }
        EXPECT_EQ(comparison.changed, changed);
        EXPECT_EQ(changedEntries(c.before, c.after), changed);
    }
}

} // namespace
} // namespace gridward
