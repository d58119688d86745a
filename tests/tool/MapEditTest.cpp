/*
 * Checks how an object's code and place change under turns and mirrors, how a filter chooses
 * objects, and what an edit makes of a whole list. The first two tests call turnedCode and
 * turnedPlace on single values; the last one runs a turn through editMap, where both take effect
 * together. Filters are parsed from text and handed to editMap with a MapEditing. The outcome
 * carries its own list, so the cases can share one input map.
 */
#include "tools/MapEdit.h"
#include "catalogue/ObjectTransform.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

// Scheme 1's codes by name, for reading the tables.
constexpr int HangarNS = 17, GateNS = 61, WallNS = 11;
// A quarter turn pairs 21 with 25 and 23 with 27; a mirror swaps 23 and 27 but leaves 21 and 25
// alone.
constexpr int RunwayNS = 21, RunwaySWNE = 23, RunwayEW = 25, RunwayNWSE = 27;
constexpr int BlackRunwayNS = 43, BlackRunwayEW = 47;
constexpr int RiverNS = 35, RiverSWNE = 37, RiverEW = 39, RiverNWSE = 41;
constexpr int Wedge = 33, Lake = 29, House = 3;

TEST(ObjectTransformTest, DirectionsTurnWithTheObjectWithinItsKindAndColours) {
    struct Case {
        int code;
        Turn turn;
        // Holds no value where the object has no turned form, which is different from getting the
        // same code back.
        std::optional<int> turned;
    };
    const std::vector<Case> cases = {
        {RunwayNS, Turn::Quarter, RunwayEW},
        {RunwayEW, Turn::Quarter, RunwayNS},
        {RunwaySWNE, Turn::Quarter, RunwayNWSE},
        {RunwayNWSE, Turn::ThreeQuarters, RunwaySWNE},
        {RunwaySWNE, Turn::Half, RunwaySWNE},
        {RunwaySWNE, Turn::MirrorX, RunwayNWSE},
        {RunwayNWSE, Turn::MirrorY, RunwaySWNE},
        {RunwayNS, Turn::MirrorX, RunwayNS},
        {RunwayEW, Turn::MirrorY, RunwayEW},
        {BlackRunwayNS, Turn::Quarter, BlackRunwayEW},
        {RiverNS, Turn::Quarter, RiverEW},
        {RiverSWNE, Turn::MirrorX, RiverNWSE},
        {RiverSWNE, Turn::Quarter, RiverNWSE},
        {HangarNS, Turn::Half, HangarNS},
        {HangarNS, Turn::MirrorX, HangarNS},
        {HangarNS, Turn::Quarter, std::nullopt},
        {GateNS, Turn::ThreeQuarters, std::nullopt},
        {WallNS, Turn::Quarter, std::nullopt},
        {Wedge, Turn::MirrorY, Wedge},
        {Wedge, Turn::Quarter, std::nullopt},
        {Lake, Turn::Quarter, Lake},
        {House, Turn::MirrorX, House},
        {200, Turn::Quarter, 200},
        {EmptyCode, Turn::Quarter, EmptyCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " turn " << int(c.turn));
        EXPECT_EQ(turnedCode(c.code, c.turn), c.turned);
    }
}

TEST(ObjectTransformTest, PlacesTurnAboutTheMapsCentreWithNorthUp) {
    // A quarter turn takes (x, y) to (y, 255 - x), here (127, 55); three quarters takes it to (255
    // - y, x), here (128, 200). With y at 127 its reflection is 128, so a forgotten reflection
    // shows up as a difference of one.
    const MapObject east{17, 200, 127};
    EXPECT_EQ(turnedPlace(east, Turn::Quarter), (MapObject{17, 127, 55})); // east goes south
    EXPECT_EQ(turnedPlace(east, Turn::ThreeQuarters), (MapObject{17, 128, 200}));
    EXPECT_EQ(turnedPlace(east, Turn::Half), (MapObject{17, 55, 128}));
    EXPECT_EQ(turnedPlace(east, Turn::MirrorX), (MapObject{17, 55, 127}));
    EXPECT_EQ(turnedPlace(east, Turn::MirrorY), (MapObject{17, 200, 128}));
    // Reflecting as 255 - v keeps both ends on the map; 256 - v would send this corner's 0 to 256.
    const MapObject corner{3, 255, 0};
    for (const Turn turn :
         {Turn::MirrorX, Turn::MirrorY, Turn::Quarter, Turn::Half, Turn::ThreeQuarters}) {
        const MapObject turned = turnedPlace(corner, turn);
        EXPECT_TRUE(turned.x >= 0 && turned.x <= 255 && turned.y >= 0 && turned.y <= 255);
    }
}

ObjectList listOf(std::initializer_list<MapObject> objects) {
    ObjectList list;
    for (const MapObject& object : objects) {
        list.entry(++list.count) = object;
    }
    return list;
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed parse
// the filter is still returned and the test goes on.
ObjectFilter filterOf(std::string_view what, std::string_view area = "") {
    ObjectFilter filter;
    EXPECT_EQ(parseObjectFilter(what, catalogueOf(1), filter), "");
    if (!area.empty()) {
        EXPECT_EQ(parseArea(area, filter), "");
    }
    return filter;
}

TEST(MapEditTest, FiltersTakeAnObjectNumberAKindAndARectangle) {
    const MapObject hangar{HangarNS, 150, 60};
    const MapObject runway{RunwayNS, 128, 40};
    const MapObject blackRunway{BlackRunwayEW, 20, 200};
    const MapObject empty{EmptyCode, 150, 60};
    struct Case {
        const char* what;
        const char* area;
        std::vector<bool> taken; // hangar, runway, black runway, empty
    };
    // The number 5 takes the hangar, whose code is 17, so an object number is not a code. Borders
    // count as inside: 150,60,150,60 is a single point and takes the hangar. Corners may come in
    // either order: 255,255,100,0 spans x from 100 to 255 and leaves out the black runway at 20.
    const std::vector<Case> cases = {
        {"", "", {true, true, true, false}},
        {"5", "", {true, false, false, false}},
        {"runway", "", {false, true, true, false}},
        {"RUNWAY", "0,0,130,100", {false, true, false, false}},
        {"", "150,60,150,60", {true, false, false, false}},
        {"", "255,255,100,0", {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.area);
        const ObjectFilter filter = filterOf(c.what, c.area);
        EXPECT_EQ((std::vector<bool>{takes(filter, hangar), takes(filter, runway),
                                     takes(filter, blackRunway), takes(filter, empty)}),
                  c.taken);
    }
    ObjectFilter filter;
    EXPECT_NE(parseObjectFilter("32", catalogueOf(1), filter), "");
    EXPECT_NE(parseObjectFilter("castle", catalogueOf(1), filter), "");
    for (const char* area : {"1,2,3", "1,2,3,256", "a,b,c,d", "1,2,3,4,5", "-1,0,0,0"}) {
        EXPECT_NE(parseArea(area, filter), "") << area;
    }
}

TEST(MapEditTest, EditsApplyToTheObjectsTakenAndRefuseToLeaveTheMap) {
    const ObjectList map = listOf({{HangarNS, 150, 60}, {RunwayNS, 128, 40}, {Lake, 250, 5}});
    const ObjectFilter all = filterOf("");
    const ObjectFilter hangars = filterOf("hangar");
    struct Case {
        const char* name;
        MapEditing editing;
        // A reference, so the filters must be named locals that outlive the cases.
        const ObjectFilter& filter;
        std::vector<MapObject> edited;
        // Entries are numbered from 1, which leaves 0 to mean that nothing was refused.
        int refusedEntry;
    };
    // The fields after the kind are the x and y steps, the new code and the turn. The MirrorX in
    // the edits that do not turn is a filler: the moved hangar lands on (160, 40), unmirrored.
    MapEditing moveHangars{MapEditing::Kind::Move, 10, -20, 0, Turn::MirrorX};
    MapEditing moveAllEast{MapEditing::Kind::Move, 6, 0, 0, Turn::MirrorX};
    MapEditing replaceByGate{MapEditing::Kind::Replace, 0, 0, GateNS, Turn::MirrorX};
    MapEditing remove{MapEditing::Kind::Delete, 0, 0, 0, Turn::MirrorX};
    MapEditing quarter{MapEditing::Kind::Turn, 0, 0, 0, Turn::Quarter};
    // One object off the map refuses the whole move: the lake would reach 250 + 6 = 256, so the
    // hangar and runway stay put too.
    const std::vector<Case> cases = {
        {"move the hangars",
         moveHangars,
         hangars,
         {{HangarNS, 160, 40}, {RunwayNS, 128, 40}, {Lake, 250, 5}},
         0},
        {"a move past 255",
         moveAllEast,
         all,
         {{HangarNS, 150, 60}, {RunwayNS, 128, 40}, {Lake, 250, 5}},
         3},
        {"replace",
         replaceByGate,
         hangars,
         {{GateNS, 150, 60}, {RunwayNS, 128, 40}, {Lake, 250, 5}},
         0},
        {"delete", remove, hangars, {{RunwayNS, 128, 40}, {Lake, 250, 5}}, 0},
        {"a quarter turn",
         quarter,
         all,
         {{HangarNS, 60, 105}, {RunwayEW, 40, 127}, {Lake, 5, 5}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditOutcome outcome = editMap(map, c.editing, c.filter);
        std::vector<MapObject> edited;
        for (int i = 1; i <= outcome.list.count; ++i) {
            edited.push_back(outcome.list.entry(i));
        }
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(outcome.refusedEntry, c.refusedEntry);
    }
    const EditOutcome turned = editMap(map, quarter, all);
    EXPECT_EQ(turned.unturned, std::vector<int>{1}); // the hangar has no E/W form
    // In diff's terms: the runway that turns E/W is removed and added, the others moved.
    std::vector<std::pair<MapChange::Kind, int>> kinds;
    // Packs both entry numbers into one: 20 is new entry 2 with no old one, 33 is entry 3 on both
    // sides. This is unambiguous while old entries stay below 10.
    for (const MapChange& change : turned.changes.changes) {
        kinds.emplace_back(change.kind, change.oldEntry + change.newEntry * 10);
    }
    const std::vector<std::pair<MapChange::Kind, int>> want = {{MapChange::Kind::Removed, 2},
                                                               {MapChange::Kind::Added, 20},
                                                               {MapChange::Kind::Moved, 11},
                                                               {MapChange::Kind::Moved, 33}};
    EXPECT_EQ(kinds, want);
    EXPECT_TRUE(editMap(map, moveAllEast, hangars).changes.same() == false);
    // The lake at x 250 lies outside this area, so the filter takes nothing and the list stays as
    // it was.
    EXPECT_TRUE(editMap(map, replaceByGate, filterOf("lake", "0,0,10,10")).changes.same());
}

} // namespace
} // namespace gridward
