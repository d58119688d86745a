/*
 * Checks the three-way merge of two edited maps against the base they both started from. A table
 * of cases runs mergeMaps and compares the merged objects, in order, and the number of conflicts.
 * The later tests look at what a single conflict records, at identical objects, and at a list that
 * is already full. In the cases shown, ours supplies the order of the result and wins each
 * conflict, so swapping the two arguments would change the expected lists.
 */
#include "tools/MapMerge.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace gridward {
namespace {

ObjectList listOf(std::initializer_list<MapObject> objects) {
    ObjectList list;
    for (const MapObject& object : objects) {
        list.entry(++list.count) = object;
    }
    return list;
}

// Copies just the entries in use, 1 to count, so that lists compare by content and order.
std::vector<MapObject> objectsOf(const ObjectList& list) {
    std::vector<MapObject> out;
    for (int i = 1; i <= list.count; ++i) {
        out.push_back(list.entry(i));
    }
    return out;
}

constexpr MapObject Hangar{17, 150, 60};
constexpr MapObject River{35, 40, 20};
constexpr MapObject Gate{61, 100, 100};
constexpr MapObject Lake{29, 80, 150};

const ObjectList Base = listOf({Hangar, River, Gate});

struct MergeCase {
    const char* name;
    ObjectList ours;
    ObjectList theirs;
    // Order matters here, since the vectors are compared element by element.
    std::vector<MapObject> merged;
    // Counts objects in dispute, not sides: a hangar moved to two different places is one
    // conflict.
    std::size_t conflicts;
};

// Each kind of change on one side, on both sides alike, and on both sides differently.
TEST(MapMergeTest, TakesOneSidedAndSharedChangesAndKeepsOursInConflicts) {
    const MapObject hangarMoved{17, 150, 84};
    const MapObject hangarElsewhere{17, 160, 84};
    const MapObject hangarAsWall{57, 150, 60}; // changed into another object in its place
    const MapObject hangarAsGate{61, 150, 60};
    // A change from theirs is written into the object's slot in ours, and an addition from theirs
    // goes to the end: with ours as Lake, Hangar, River, Gate and a hangar moved by theirs, the
    // result is Lake, hangarMoved, River, Gate. A mere reordering is no change. In a conflict ours
    // may also be an absence, so an object ours removed stays out even if theirs moved it. The
    // last case has both sorts: the hangar moved two ways and the river removed by ours but moved
    // by theirs make 2, while the lake is still added.
    const std::vector<MergeCase> cases = {
        {"nothing changed", Base, Base, {Hangar, River, Gate}, 0},
        {"ours moved", listOf({hangarMoved, River, Gate}), Base, {hangarMoved, River, Gate}, 0},
        {"theirs moved", Base, listOf({hangarMoved, River, Gate}), {hangarMoved, River, Gate}, 0},
        {"theirs removed", Base, listOf({Hangar, Gate}), {Hangar, Gate}, 0},
        {"ours removed", listOf({River, Gate}), Base, {River, Gate}, 0},
        {"theirs changed",
         Base,
         listOf({hangarAsWall, River, Gate}),
         {hangarAsWall, River, Gate},
         0},
        {"theirs added", Base, listOf({Hangar, River, Gate, Lake}), {Hangar, River, Gate, Lake}, 0},
        {"ours added, theirs moved",
         listOf({Lake, Hangar, River, Gate}),
         listOf({River, Gate, hangarMoved}),
         {Lake, hangarMoved, River, Gate},
         0},
        {"theirs' order is not ours'",
         Base,
         listOf({Gate, River, Hangar}),
         {Hangar, River, Gate},
         0},
        {"both moved alike",
         listOf({hangarMoved, River, Gate}),
         listOf({River, hangarMoved, Gate}),
         {hangarMoved, River, Gate},
         0},
        {"both removed", listOf({River, Gate}), listOf({Hangar, Gate}), {Gate}, 0},
        {"both added alike",
         listOf({Hangar, River, Gate, Lake}),
         listOf({Lake, Hangar, River, Gate}),
         {Hangar, River, Gate, Lake},
         0},
        {"both changed alike",
         listOf({hangarAsWall, River, Gate}),
         listOf({hangarAsWall, River, Gate}),
         {hangarAsWall, River, Gate},
         0},
        {"moved two ways",
         listOf({hangarMoved, River, Gate}),
         listOf({hangarElsewhere, River, Gate}),
         {hangarMoved, River, Gate},
         1},
        {"moved and removed",
         listOf({hangarMoved, River, Gate}),
         listOf({River, Gate}),
         {hangarMoved, River, Gate},
         1},
        {"removed and moved",
         listOf({River, Gate}),
         listOf({hangarMoved, River, Gate}),
         {River, Gate},
         1},
        {"changed two ways",
         listOf({hangarAsWall, River, Gate}),
         listOf({hangarAsGate, River, Gate}),
         {hangarAsWall, River, Gate},
         1},
        {"changed and moved",
         listOf({hangarAsWall, River, Gate}),
         listOf({hangarMoved, River, Gate}),
         {hangarAsWall, River, Gate},
         1},
        {"two conflicts and a clean change",
         listOf({hangarMoved, Gate}),
         listOf({hangarElsewhere, MapObject{35, 41, 20}, Gate, Lake}),
         {hangarMoved, Gate, Lake},
         2},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MapMerge merge = mergeMaps(Base, c.ours, c.theirs);
        EXPECT_EQ(objectsOf(merge.list), c.merged);
        EXPECT_EQ(merge.conflicts.size(), c.conflicts);
    }
}

TEST(MapMergeTest, AConflictSaysWhatEachSideMadeOfTheObject) {
    const MapMerge merge =
        mergeMaps(Base, listOf({MapObject{17, 150, 84}, River, Gate}), listOf({River, Gate}));
    // Has to be an ASSERT, because the next line reads the first conflict and must not run on an
    // empty list.
    ASSERT_EQ(merge.conflicts.size(), 1u);
    const MergeConflict& conflict = merge.conflicts[0];
    EXPECT_FALSE(conflict.noRoom);
    EXPECT_EQ(conflict.baseEntry, 1);
    EXPECT_EQ(conflict.base, Hangar);
    EXPECT_EQ(conflict.ours, (MapObject{17, 150, 84}));
    // No value means that this side removed the object.
    EXPECT_EQ(conflict.theirs, std::nullopt);
}

// Two identical objects: which of them a side moved is told by the matching, and the other
// stays.
TEST(MapMergeTest, TwinsAreMatchedAsTheComparisonMatchesThem) {
    const ObjectList base = listOf({Hangar, Hangar});
    // Theirs keeps one twin and moves the other to y 90. Both base entries need their own partner;
    // otherwise the merge could lose a hangar or move both.
    const MapMerge merge = mergeMaps(base, base, listOf({Hangar, MapObject{17, 150, 90}}));
    EXPECT_EQ(objectsOf(merge.list), (std::vector<MapObject>{Hangar, MapObject{17, 150, 90}}));
    EXPECT_TRUE(merge.conflicts.empty());
}

TEST(MapMergeTest, AdditionsPastEightyFiveObjectsAreConflictsLeftOut) {
    ObjectList full;
    for (int i = 0; i < FileEntryLimit; ++i) {
        // Each house gets its own x, so the matching has no twins to choose between.
        full.entry(++full.count) = MapObject{3, float(i), 0};
    }
    ObjectList theirs = full;
    // Lowering the count drops the last house, and the two additions then fill entries 85 and 86.
    // The list itself can therefore hold more than the limit the merge applies.
    theirs.count = 84;
    theirs.entry(++theirs.count) = Lake;
    theirs.entry(++theirs.count) = River;
    const MapMerge merge = mergeMaps(full, full, theirs);
    // Theirs removed one and added two: one fits where the removed one was.
    EXPECT_EQ(merge.list.count, FileEntryLimit);
    // Room is given out in theirs' order: 84 houses remain, Lake takes entry 85, and River, which
    // comes after it, is left out and reported.
    EXPECT_EQ(merge.list.entry(FileEntryLimit), Lake);
    ASSERT_EQ(merge.conflicts.size(), 1u);
    EXPECT_TRUE(merge.conflicts[0].noRoom);
    EXPECT_EQ(merge.conflicts[0].theirs, River);
}

} // namespace
} // namespace gridward
