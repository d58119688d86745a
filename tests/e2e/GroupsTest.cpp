// The work on groups: marks, the clipboard of many, group moves and drags, the rubber band,
// mirrors and turns, kits, and pasted object lines, each through the real key loop.
#include "app/Program.h"
#include "base/LetterCase.h"
#include "console/Keys.h"
#include "editor/Kits.h"
#include "editor/OpenMapFile.h"
#include "mapfile/MapFile.h"
#include "support/EditorRun.h"
#include "support/FaultyFileCalls.h"
#include "support/GoldenScreen.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace gridward {
namespace {

using Key::Del;
using Key::Down;
using Key::End;
using Key::Home;
using Key::Ins;
using Key::Up;

constexpr TerminalSize Wide{25, 128};
constexpr TerminalSize Large{50, 160};
constexpr PcColours MarkedColours = coloursOf(ColourRole::Marked);

PcKey shifted(int scanCode) {
    return shiftedKey(scanCode);
}

class Groups : public ::testing::Test {
  protected:
    void open(const std::vector<MapObject>& entries, TerminalSize size = {}) {
        writeMapEntries(dir.file("MAP.DAT"), entries);
        editor.platform.backend.setSize(size);
        editor.openList(dir.file("MAP.DAT"));
        named("MAP.DAT");
    }
    void openAirfield(TerminalSize size) {
        std::filesystem::copy_file(std::string(GRIDWARD_EXAMPLES) + "/AIRFIELD.DAT",
                                   dir.file("AIRFIELD.DAT"));
        editor.platform.backend.setSize(size);
        editor.openList(dir.file("AIRFIELD.DAT"));
        named("AIRFIELD.DAT");
    }
    // The list drawn again under the name as typed in its folder, not the whole path.
    void named(const std::string& name) {
        editor.app.loop.fileName = name;
        showLoadedList(editor.app);
    }
    const TextScreen& show() {
        editor.platform.console.flush();
        return editor.platform.backend.lastShown();
    }
    std::vector<MapObject> entries() const {
        const ObjectList& list = editor.app.list;
        return {&list.entry(1), &list.entry(1) + list.count};
    }
    std::vector<int> marked() const {
        std::vector<int> numbers;
        for (int i = 1; i <= editor.app.list.count; ++i) {
            if (editor.app.marks[std::size_t(i)]) {
                numbers.push_back(i);
            }
        }
        return numbers;
    }
    // The status line, without the plan beside it.
    std::string status() const { return leftPart(editor.row(23)); }
    static std::string leftPart(const std::string& row) {
        const std::string left = row.substr(0, std::min<std::size_t>(row.size(), 80));
        return left.substr(0, left.find_last_not_of(' ') + 1);
    }

    TempDir dir;
    EditorRun editor;
};

const std::vector<MapObject> Five{
    {3, 10, 20}, {17, 30, 60}, {3, 50, 40}, {21, 70, 80}, {3, 90, 100}};

TEST_F(Groups, MarkKeysMarkAndSayHowMany) {
    struct Case {
        const char* name;
        KeyScript keys;
        std::vector<int> marked;
        int cursor;
        const char* status;
    };
    const Case cases[] = {
        {"M marks and moves down", keys("M"), {1}, 2, " 1 entry marked"},
        {"m twice marks two", keys("m", "m"), {1, 2}, 3, " 2 entries marked"},
        {"M on a marked entry unmarks it", keys("M", Up, "M"), {}, 2, " No entries marked"},
        {"M on the last entry stays there", keys(End, "M"), {5}, 5, " 1 entry marked"},
        {"A marks every entry of the object", keys("A"), {1, 3, 5}, 1, " 3 entries marked"},
        {"A again unmarks them", keys("A", "a"), {}, 1, " No entries marked"},
        {"A adds to other marks", keys(Down, "M", Home, "A"), {1, 2, 3, 5}, 1, " 4 entries marked"},
        {"N unmarks every entry", keys("M", "M", "N"), {}, 3, " No entries marked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRun run;
        writeMapEntries(dir.file("MAP.DAT"), Five);
        run.openList(dir.file("MAP.DAT"));
        run.press(c.keys);
        std::vector<int> got;
        for (int i = 1; i <= run.app.list.count; ++i) {
            if (run.app.marks[std::size_t(i)]) {
                got.push_back(i);
            }
        }
        EXPECT_EQ(got, c.marked);
        EXPECT_EQ(run.app.list.cursor, c.cursor);
        EXPECT_EQ(run.row(23), c.status);
        EXPECT_FALSE(run.app.list.modified);
        EXPECT_EQ(run.alerts(), 0);
    }
    // Four quarter turns of an extent whose centre stands on whole (or half) values in both
    // X and Y come back to the start; an odd difference leaves the turn half a step to round.
    open({{3, 10, 20}, {3, 30, 60}, {3, 200, 200}});
    editor.press(keys("M", "M", ">", ">", ">", ">"));
    EXPECT_EQ(entries(), (std::vector<MapObject>{{3, 10, 20}, {3, 30, 60}, {3, 200, 200}}));
}

TEST_F(Groups, AMarkedRowShowsItsSignAndItsColoursOffTheBar) {
    open(Five);
    editor.press(keys("M", "M"));
    const TextScreen& screen = show();
    EXPECT_EQ(editor.row(2).substr(0, 4), "*  1");
    EXPECT_EQ(screen.cell(2, 1).fg, MarkedColours.fg);
    EXPECT_EQ(screen.cell(2, 70).bg, MarkedColours.bg);
    EXPECT_EQ(screen.cell(2, 71).bg, 0); // only the row's text
    EXPECT_EQ(screen.cell(4, 1).bg, 7);  // the bar, on entry 3, unmarked
    editor.press(Up);                    // the bar on a marked row: the bar's colours, the sign
    EXPECT_EQ(show().cell(3, 1), (Cell{U'*', 0, 7}));
    editor.press("N");
    EXPECT_EQ(show().cell(2, 1), (Cell{U' ', 7, 0}));
}

TEST_F(Groups, MarkedRowsAt80x25) {
    openAirfield({});
    editor.press(keys("M", "M", Down, "M", Down, Down, Down, "A"));
    EXPECT_TRUE(matchesGoldenScreen(show(), "groups-marked-rows"));
}

TEST_F(Groups, MarkedGlyphsOnThePlan) {
    openAirfield(Wide);
    editor.press(keys("M", "M", "M", Down, "M", Down, Down, "Y"));
    EXPECT_TRUE(matchesGoldenScreen(show(), "groups-marked-128x25"));
    editor.resize(Large);
    EXPECT_TRUE(matchesGoldenScreen(show(), "groups-marked-160x50"));
}

// Without marks, Del, Ins, Alt+C and Alt+B are the single-entry commands; with marks they work
// on the group and on the whole clipboard.
TEST_F(Groups, CutAndPasteWithAndWithoutMarks) {
    open(Five);
    editor.press(keys(Down, Del));
    EXPECT_EQ(editor.app.clipboard, (std::vector<MapObject>{Five[1]}));
    EXPECT_EQ(editor.app.list.count, 4);
    editor.press(Ins);
    EXPECT_EQ(entries(), Five);
    EXPECT_TRUE(marked().empty()); // a single paste marks nothing
    // Entries 1, 3 and 5 marked and cut, in list order; the bar was on 2.
    editor.press(keys(Home, "A", Down));
    editor.press(altKey('C'));
    EXPECT_EQ(editor.app.clipboard, (std::vector<MapObject>{Five[0], Five[2], Five[4]}));
    EXPECT_EQ(entries(), (std::vector<MapObject>{Five[1], Five[3]}));
    EXPECT_EQ(editor.app.list.cursor, 1);
    EXPECT_EQ(status(), " 3 entries cut");
    EXPECT_TRUE(marked().empty());
    // Pasted in front of entry 2, marked alone; a paste again puts three more.
    editor.press(keys(Down, altKey('B')));
    EXPECT_EQ(entries(), (std::vector<MapObject>{Five[1], Five[0], Five[2], Five[4], Five[3]}));
    EXPECT_EQ(marked(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(status(), " 3 entries pasted");
    editor.press(keys(End, Ins));
    EXPECT_EQ(marked(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(editor.app.list.count, 8);
    // One undo step each, the marks as they were.
    editor.press("U");
    EXPECT_EQ(marked(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(editor.app.list.count, 5);
    editor.press(keys("U", "U"));
    EXPECT_EQ(entries(), (std::vector<MapObject>{Five[0], Five[1], Five[2], Five[3], Five[4]}));
    EXPECT_EQ(marked(), (std::vector<int>{1, 3, 5}));
    editor.press("R");
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(editor.app.list.count, 2);
}

TEST_F(Groups, CuttingEveryEntryLeavesOneEmptyEntry) {
    open(Five);
    editor.press(keys("M", "M", "M", "M", "M", Del));
    EXPECT_EQ(entries(), (std::vector<MapObject>{EmptyEntry}));
    EXPECT_EQ(editor.app.clipboard, Five);
    editor.press("U");
    EXPECT_EQ(entries(), Five);
    EXPECT_EQ(marked().size(), 5u);
}

TEST_F(Groups, APastePastTheCapacityPastesNothing) {
    std::vector<MapObject> full(186, MapObject{3, 1, 1});
    open(full);
    editor.press(keys("M", "M", "M", "M", "M", "Y"));
    EXPECT_EQ(status(), " 5 entries copied");
    editor.press(Ins);
    EXPECT_EQ(editor.app.list.count, 186);
    EXPECT_EQ(editor.alerts(), 1);
    EXPECT_FALSE(editor.app.list.modified);
    editor.press(keys(Del, Del)); // five cut, then one: 180 entries, a clipboard of one
    editor.press(keys("Y", "M", "M", "M", "M", "M", "Y", "N", Ins, Ins));
    EXPECT_EQ(editor.app.list.count, 190);
}

TEST_F(Groups, YCopiesTheMarkedOrTheCurrentAndTheirTextGoesToTheTerminal) {
    open(Five);
    editor.press(keys(Down, "Y"));
    EXPECT_EQ(editor.app.clipboard, (std::vector<MapObject>{Five[1]}));
    EXPECT_EQ(status(), " 1 entry copied");
    editor.press(keys(Home, "A", "Y"));
    EXPECT_EQ(editor.app.clipboard, (std::vector<MapObject>{Five[0], Five[2], Five[4]}));
    EXPECT_EQ(entries(), Five);
    EXPECT_FALSE(editor.app.list.modified);
    const std::vector<std::string>& copied = editor.platform.backend.copiedTexts();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0], "5 Hangar, N/S, Red: X 30, Y 60\n");
    EXPECT_EQ(copied[1], "1 Building, Red House w/Roof: X 10, Y 20\n"
                         "1 Building, Red House w/Roof: X 50, Y 40\n"
                         "1 Building, Red House w/Roof: X 90, Y 100\n");
}

// A group copied in one file is pasted into the next file of the run.
TEST_F(Groups, TheClipboardGoesFromFileToFile) {
    open(Five);
    editor.press(keys("A", "Y"));
    writeMapEntries(dir.file("NEXT.DAT"), {{29, 1, 1}});
    editor.press(editor.app.list.modified ? keys(Key::Esc, "y") : keys(Key::Esc));
    ASSERT_TRUE(editor.app.loop.leaveFile);
    ASSERT_TRUE(openMapFile(editor.app, dir.file("NEXT.DAT")));
    showLoadedList(editor.app);
    EXPECT_TRUE(marked().empty()); // marks belong to their file
    editor.press(Ins);
    EXPECT_EQ(entries(), (std::vector<MapObject>{Five[0], Five[2], Five[4], {29, 1, 1}}));
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Groups, PastedObjectLinesAreInsertedAndOtherTextRefused) {
    open(Five);
    editor.press(keys(Down, Paste{"9 Runway, N/S, Red/Blue: X 1, Y 2\r\n\n"
                                  "0 unknown code 255: X 0, Y 0\n"
                                  "1 Building, Blue House w/Roof: X 3, Y 4\n"}));
    EXPECT_EQ(editor.app.list.count, 8);
    EXPECT_EQ(editor.app.list.entry(2), (MapObject{21, 1, 2}));
    EXPECT_EQ(editor.app.list.entry(3), EmptyEntry);
    EXPECT_EQ(editor.app.list.entry(4), (MapObject{3, 3, 4})); // another scheme's words
    EXPECT_EQ(marked(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(status(), " 3 entries inserted");
    // One line that is no object refuses the whole paste; so does a paste of commands.
    for (const char* text :
         {"9 Runway, N/S, Red/Blue: X 1, Y 2\nQ\n", "9 Runway, E/W, Red/Blue: X 1, Y 2\n",
          "5 Hangar: X 300, Y 2", "S", "\n"}) {
        SCOPED_TRACE(text);
        const int alerts = editor.alerts();
        editor.press(keys(Paste{text}));
        EXPECT_EQ(editor.alerts(), alerts + 1);
        EXPECT_EQ(editor.app.list.count, 8);
        EXPECT_FALSE(editor.app.loop.leaveFile);
    }
    // What Y puts on the terminal's clipboard pastes back as the same objects.
    editor.press(keys("N", Home, "M", "M", "M", "Y", End));
    editor.press(keys(Paste{editor.platform.backend.copiedTexts().back()}));
    EXPECT_EQ(std::vector<MapObject>(&editor.app.list.entry(8), &editor.app.list.entry(11)),
              (std::vector<MapObject>{Five[0], {21, 1, 2}, EmptyEntry}));
}

TEST_F(Groups, ShiftAndCtrlArrowsMoveTheGroupAndItStopsWholeAtABound) {
    open({{3, 10, 20}, {17, 250, 60}, {3, 50, 40}});
    editor.press(keys("M", "M"));
    editor.press(shifted(Scan::Right));
    EXPECT_EQ(entries(), (std::vector<MapObject>{{3, 11, 20}, {17, 251, 60}, {3, 50, 40}}));
    editor.press(extendedKey(Scan::CtrlRight)); // 8 would take entry 2 past 255: it goes 4
    EXPECT_EQ(entries(), (std::vector<MapObject>{{3, 15, 20}, {17, 255, 60}, {3, 50, 40}}));
    EXPECT_EQ(editor.alerts(), 1);
    editor.press(shifted(Scan::Right)); // at the bound: nothing moves
    EXPECT_EQ(editor.alerts(), 2);
    editor.press(extendedKey(Scan::CtrlDown));
    EXPECT_EQ(entries(), (std::vector<MapObject>{{3, 15, 12}, {17, 255, 52}, {3, 50, 40}}));
    // The run of moves is one undo step, and the marks stay.
    editor.press("U");
    EXPECT_EQ(entries(), (std::vector<MapObject>{{3, 10, 20}, {17, 250, 60}, {3, 50, 40}}));
    EXPECT_EQ(marked(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(editor.app.list.modified);
    editor.press("R");
    EXPECT_EQ(editor.app.list.entry(2), (MapObject{17, 255, 52}));
    // Without marks the arrows move the current entry, as before.
    editor.press(keys("N", Home, shifted(Scan::Up)));
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{3, 15, 13}));
    EXPECT_EQ(editor.app.list.entry(2), (MapObject{17, 255, 52}));
}

// The direction of every object of the catalogue after each mirror and turn.
TEST_F(Groups, MirrorsAndTurnsGiveTheCataloguesTurnedForms) {
    struct Turned {
        int code;
        int mirrored; // | and _ alike for a line
        int quarter;  // < and > alike for a line
    };
    const Turned turned[] = {
        {21, 21, 25}, {23, 27, 27}, {25, 25, 21},    {27, 23, 23}, // runways, red/blue
        {43, 43, 47}, {45, 49, 49}, {47, 47, 43},    {49, 45, 45}, // runways, black
        {35, 35, 39}, {37, 41, 41}, {39, 39, 35},    {41, 37, 37}, // rivers
        {17, 17, 17}, {61, 61, 61}, {11, 11, 11},    {57, 57, 57}, // hangar, gate, walls: kept
        {33, 33, 33},                                              // the E/W wedge: kept
        {3, 3, 3},    {5, 5, 5},    {29, 29, 29},    {65, 65, 65},
        {9, 9, 9},    {1, 1, 1},    {200, 200, 200}, // no direction, or not in the catalogue
    };
    for (const char* key : {"|", "_", "<", ">"}) {
        SCOPED_TRACE(key);
        EditorRun run;
        std::vector<MapObject> list;
        for (const Turned& t : turned) {
            list.push_back({float(t.code), 128, 128}); // one place: no object moves
        }
        writeMapEntries(dir.file("MAP.DAT"), list);
        run.openList(dir.file("MAP.DAT"));
        run.press(key);
        const bool quarter = key[0] == '<' || key[0] == '>';
        for (std::size_t i = 0; i < std::size(turned); ++i) {
            EXPECT_EQ(
                run.app.list.entry(int(i) + 1),
                (MapObject{float(quarter ? turned[i].quarter : turned[i].mirrored), 128, 128}))
                << turned[i].code;
        }
        EXPECT_EQ(run.row(23), quarter ? " 5 objects kept their direction: hangar, gate, "
                                         "wall, wedge."
                                       : RestingStatusCga);
        run.press("U");
        EXPECT_EQ(run.app.list.entry(2).code, 23);
    }
}

TEST_F(Groups, MirrorsAndTurnsGoAboutTheCentreOfTheMarkedExtent) {
    struct Case {
        const char* keys;
        std::vector<MapObject> after;
    };
    // Entries 1 and 2 marked: X 10..31, Y 20..60; entry 3 stays where it is.
    const std::vector<MapObject> before{{3, 10, 20}, {3, 31, 60}, {3, 200, 200}};
    const Case cases[] = {
        {"|", {{3, 31, 20}, {3, 10, 60}, {3, 200, 200}}},
        {"_", {{3, 10, 60}, {3, 31, 20}, {3, 200, 200}}},
        {">", {{3, 0, 50}, {3, 40, 29}, {3, 200, 200}}},
        {"<", {{3, 41, 30}, {3, 1, 51}, {3, 200, 200}}},
        {"><", {{3, 10, 20}, {3, 31, 60}, {3, 200, 200}}}, // one undoes the other
        {"<>", {{3, 10, 20}, {3, 31, 60}, {3, 200, 200}}},
        {"||", {{3, 10, 20}, {3, 31, 60}, {3, 200, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EditorRun run;
        writeMapEntries(dir.file("MAP.DAT"), before);
        run.openList(dir.file("MAP.DAT"));
        run.press(keys("M", "M"));
        run.press(keys(std::string_view(c.keys)));
        EXPECT_EQ(std::vector<MapObject>(&run.app.list.entry(1), &run.app.list.entry(4)), c.after);
        EXPECT_EQ(run.alerts(), 0);
    }
    // Four quarter turns of an extent whose centre stands on whole (or half) values in both
    // X and Y come back to the start; an odd difference leaves the turn half a step to round.
    open({{3, 10, 20}, {3, 30, 60}, {3, 200, 200}});
    editor.press(keys("M", "M", ">", ">", ">", ">"));
    EXPECT_EQ(entries(), (std::vector<MapObject>{{3, 10, 20}, {3, 30, 60}, {3, 200, 200}}));
}

TEST_F(Groups, ATurnThatWouldLeaveTheMapIsRefusedWhole) {
    // Nothing marked: every object turns, about the centre of them all.
    const std::vector<MapObject> before{{3, 0, 0}, {3, 10, 200}, {255, 0, 0}};
    open(before);
    editor.press(">");
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(editor.alerts(), 1);
    EXPECT_FALSE(editor.app.list.modified);
    editor.press("|"); // a mirror stays inside: X 0..10 becomes 10..0; the empty entry stays
    EXPECT_EQ(entries(), (std::vector<MapObject>{{3, 10, 0}, {3, 0, 200}, {255, 0, 0}}));
    editor.press("U");
    EXPECT_EQ(entries(), before);
}

TEST_F(Groups, WriteThenInsertGivesTheMarkedEntriesBack) {
    open(Five);
    const std::string kitPath = dir.file("kit.dat");
    editor.press("A");
    editor.press("W", keys(kitPath + "\r"));
    EXPECT_EQ(status(), " 3 objects written to " + upperCased(kitPath));
    ObjectList kit{};
    ASSERT_EQ(readMapFile(kitPath, kit), ErrorCode::None);
    EXPECT_EQ(std::vector<MapObject>(&kit.entry(1), &kit.entry(1) + kit.count),
              (std::vector<MapObject>{Five[0], Five[2], Five[4]}));
    // Asked before a file is replaced: N keeps it as it was.
    editor.press("N");
    editor.press("W", keys(kitPath + "\r", "n"));
    ASSERT_EQ(readMapFile(kitPath, kit), ErrorCode::None);
    EXPECT_EQ(kit.count, 3);
    // I in front of entry 2: the kit's objects, marked, one undo step.
    editor.press(Down);
    editor.press("I", keys(kitPath + "\r"));
    EXPECT_EQ(entries(), (std::vector<MapObject>{Five[0], Five[0], Five[2], Five[4], Five[1],
                                                 Five[2], Five[3], Five[4]}));
    EXPECT_EQ(marked(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(status(), " 3 entries inserted");
    editor.press("U");
    EXPECT_EQ(entries(), Five);
    // With nothing marked W writes every entry, after Y to replace the kit.
    editor.press("W", keys(kitPath + "\r", "y"));
    ASSERT_EQ(readMapFile(kitPath, kit), ErrorCode::None);
    EXPECT_EQ(kit.count, 5);
}

TEST_F(Groups, KitPromptsCancelWithEscAndAnEmptyAnswer) {
    open(Five);
    editor.press("I", keys("kit", Key::Esc));
    editor.press("W", keys("\r"));
    editor.press("I", keys(Key::Esc));
    EXPECT_EQ(entries(), Five);
    EXPECT_EQ(editor.alerts(), 0);
    EXPECT_EQ(status(), RestingStatusCga);
    EXPECT_FALSE(editor.app.history.canUndo());
}

TEST_F(Groups, AKitThatDoesNotReadInsertsNothingAndShowsTheError) {
    open(Five);
    editor.press("I", keys(dir.file("missing") + "\r"));
    EXPECT_EQ(entries(), Five);
    EXPECT_EQ(status(), " Error accessing file!  File not found.");
    editor.press("I", keys(dir.file("no/such/kit") + "\r"));
    EXPECT_EQ(status(), " Error accessing file!  Path not found.");
    std::filesystem::create_directory(dir.file("folder"));
    editor.press("W", keys(dir.file("folder") + "\r"));
    EXPECT_EQ(status().substr(0, 26), " Unable to write to file! ");
    EXPECT_EQ(entries(), Five);
}

TEST_F(Groups, ABareKitNameIsLookedForInTheKitsFolder) {
    std::filesystem::create_directory(dir.file("kits"));
    writeMapEntries(dir.file("kits/HANGARS.DAT"), {{17, 1, 1}, {17, 5, 1}});
    writeMapEntries(dir.file("kits/here.dat"), {{29, 9, 9}});
    ScopedEnv kits(KitsVariable, dir.file("kits").c_str());
    open(Five);
    editor.press("I", keys("hangars.dat\r"));
    EXPECT_EQ(editor.app.list.count, 7);
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 1, 1}));
    EXPECT_EQ(kitFileName(editor.app, "here.dat", dir.file("kits")), dir.file("kits/here.dat"));
    EXPECT_EQ(kitFileName(editor.app, dir.file("here.dat"), dir.file("kits")),
              dir.file("here.dat")); // a name with a folder is taken as it is
}

// A press on an empty plan cell and a drag draw a band; the release marks what is inside it,
// Esc during it takes it away.
TEST_F(Groups, TheRubberBandMarksWhatItHolds) {
    using Action = MouseEvent::Action;
    // The 128 x 25 field is 44 x 22 cells: X 0..255 over columns 83..126, Y over rows 23..2.
    open({{3, 10, 240}, {17, 60, 200}, {3, 200, 20}, {21, 40, 220}}, Wide);
    const auto at = [](int x, int y) {
        return std::pair{1 + 22 - y * 22 / 256, 83 + x * 44 / 256};
    };
    const auto [r1, c1] = at(0, 255);
    const auto [r2, c2] = at(64, 190);
    editor.press(keys(mouseReport(Action::Press, r1, c1),
                      mouseReport(Action::Motion, r1 + 1, c1 + 3),
                      mouseReport(Action::Motion, r2, c2)));
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(show().cell(r1, c1).bg, MarkedColours.bg); // its outline
    editor.press(mouseReport(Action::Release, r2, c2));
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(status(), " 3 entries marked");
    EXPECT_EQ(editor.app.list.cursor, 1);
    // Esc takes a band away: nothing more is marked, and Esc leaves nothing else.
    editor.press(
        keys(mouseReport(Action::Press, 20, 120), mouseReport(Action::Motion, 22, 126), Key::Esc));
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(editor.app.loop.leaveFile);
    EXPECT_NE(show().cell(20, 120).bg, MarkedColours.bg);
}

TEST_F(Groups, ADragOnAMarkedGlyphDragsTheGroup) {
    using Action = MouseEvent::Action;
    const std::vector<MapObject> before{{17, 60, 20}, {3, 10, 20}, {3, 200, 200}};
    open(before, Wide);
    editor.press(keys("M", "M"));
    const auto at = [](int x, int y) {
        return std::pair{1 + 22 - y * 22 / 256, 83 + x * 44 / 256};
    };
    const auto [row, col] = at(10, 20); // entry 2's glyph
    editor.press(
        keys(mouseReport(Action::Press, row, col), mouseReport(Action::Motion, row - 2, col + 2)));
    const MapObject held = editor.app.list.entry(2);
    const float dx = held.x - 10;
    const float dy = held.y - 20;
    EXPECT_GT(dx, 0);
    EXPECT_GT(dy, 0);
    EXPECT_EQ(editor.app.list.entry(1), (MapObject{17, 60 + dx, 20 + dy}));
    EXPECT_EQ(editor.app.list.entry(3), before[2]);
    EXPECT_EQ(editor.app.list.cursor, 2);
    // Far to the right the group stops with its right end at 255, keeping its shape, with
    // the alert once.
    editor.press(mouseReport(Action::Motion, row - 2, 126));
    editor.press(mouseReport(Action::Motion, row - 3, 126));
    EXPECT_EQ(editor.app.list.entry(1).x, 255);
    EXPECT_EQ(editor.app.list.entry(1).x - editor.app.list.entry(2).x, 50);
    EXPECT_EQ(editor.alerts(), 1);
    editor.press(mouseReport(Action::Release, row - 3, 126));
    editor.press("U"); // the whole drag is one step
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(status(), " Undone: move of 2 entries");
    // Esc during a group drag puts the group back.
    editor.press(
        keys(mouseReport(Action::Press, row, col), mouseReport(Action::Motion, 5, 90), Key::Esc));
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(editor.app.loop.leaveFile);
}

TEST_F(Groups, WideScreensNameTheMarksAndTheClipboard) {
    open(Five, Large);
    // After the file's facts on the legend's first row.
    EXPECT_EQ(leftPart(trimmedRowText(show(), 26)), " MAP.DAT");
    editor.press(keys("A", "Y"));
    EXPECT_EQ(leftPart(trimmedRowText(show(), 26)), " MAP.DAT  3 marked, clipboard: 3 entries");
    editor.press(keys("N", Down, "Y", "M"));
    EXPECT_EQ(leftPart(trimmedRowText(show(), 26)), " MAP.DAT  1 marked, clipboard: Hangar, N/S");
    editor.resize(Wide); // no legend: on the frame's top side
    const std::string top = trimmedRowText(show(), 1);
    EXPECT_NE(top.find("+ 1 marked, clipboard: Hangar, N/S -"), std::string::npos) << top;
}

} // namespace
} // namespace gridward

namespace gridward {
namespace {

// A kit whose write or sync fails is never reported as written: the save's error line, and
// a file that was there keeps its bytes.
TEST(GroupsFaults, AFailedKitWriteShowsTheErrorAndKeepsTheFile) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), Five);
    const std::vector<MapObject> old{{29, 1, 1}};
    writeMapEntries(dir.file("KIT.DAT"), old, 256);
    for (const CallKind kind : {CallKind::Pwrite, CallKind::Fsync}) {
        SCOPED_TRACE(callKindName(kind));
        FaultyFileCalls calls;
        EditorRun editor({}, {}, calls);
        editor.openList(dir.file("MAP.DAT"));
        calls.failCall(kind, calls.calls(kind) + 1, ENOSPC);
        editor.press("W", keys(dir.file("KIT.DAT") + "\r", "y"));
        EXPECT_EQ(editor.row(23), " Unable to write to file!  Disk full.");
        ObjectList kit{};
        ASSERT_EQ(readMapFile(dir.file("KIT.DAT"), kit), ErrorCode::None);
        EXPECT_EQ(std::vector<MapObject>(&kit.entry(1), &kit.entry(1) + kit.count), old);
    }
}

} // namespace
} // namespace gridward
