// U and R, G, F and V on the running editor.
#include "app/Program.h"
#include "console/Keys.h"
#include "editor/OpenMapFile.h"
#include "editor/SaveMapList.h"
#include "editor/StatusLine.h"
#include "support/EditorRun.h"
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gridward {
namespace {

using Key::Del;
using Key::Down;
using Key::End;
using Key::Ins;

class Undo : public ::testing::Test {
  protected:
    void open(int count) {
        writeMapEntries(dir.file("MAP.DAT"), sampleEntries(count), 256);
        editor.openList(dir.file("MAP.DAT"));
        editor.app.loop.fileName = "MAP.DAT";
    }
    std::string status() const { return editor.row(23); }
    std::vector<MapObject> entries() const {
        return {&editor.app.list.entry(1), &editor.app.list.entry(editor.app.list.count) + 1};
    }
    HeadlessBackend& backend() { return editor.platform.backend; }

    TempDir dir;
    EditorRun editor;
};

// Each kind of change is one step: undone, the bar on its entry and the status line saying
// what; redone, the list as after the change.
TEST_F(Undo, EveryKindOfChangeIsOneStepBothWays) {
    struct Case {
        const char* name;
        std::function<void(EditorRun&)> change;
        std::string undone;
        int cursor; // the bar after the undo
    };
    const std::vector<Case> cases = {
        {"edit",
         [](EditorRun& e) {
             e.press(KeyScript{Down, Down});
             e.press("E", keys("5\r", "100\r", "200\r"));
         },
         "edit of entry 3", 3},
        {"cut",
         [](EditorRun& e) {
             e.press(KeyScript{Down, Del});
         },
         "cut of entry 2", 2},
        {"cut of the last",
         [](EditorRun& e) {
             e.press(KeyScript{End, Del});
         },
         "cut of entry 30", 30},
        {"paste",
         [](EditorRun& e) {
             e.press(KeyScript{Down, Del, Down, Down, Ins});
         },
         "paste of entry 4", 4},
        {"cut by Alt+C", [](EditorRun& e) { e.press(altKey('C')); }, "cut of entry 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(30);
        const std::vector<MapObject> original = entries();
        c.change(editor);
        const std::vector<MapObject> changed = entries();
        editor.press("u");
        EXPECT_EQ(status(), " Undone: " + c.undone);
        EXPECT_EQ(editor.app.list.cursor, c.cursor);
        editor.press("R");
        EXPECT_EQ(status(), " Redone: " + c.undone);
        EXPECT_EQ(entries(), changed);
        while (editor.app.history.canUndo()) {
            editor.press("U");
        }
        EXPECT_EQ(entries(), original);
        EXPECT_FALSE(editor.app.list.modified);
        EXPECT_EQ(backend().keysLeft(), 0u);
    }
}

TEST_F(Undo, BackToTheSavedListEscLeavesWithoutTheQuestion) {
    open(10);
    editor.press(Del);
    editor.press(Del);
    editor.press("S");
    editor.press(Del);
    editor.press("U");
    EXPECT_FALSE(editor.app.list.modified); // the saved list again: a save keeps the history
    editor.press("U");
    EXPECT_TRUE(editor.app.list.modified);
    editor.press("R");
    EXPECT_FALSE(editor.app.list.modified);
    editor.press(characterKey(Key::Esc));
    EXPECT_TRUE(editor.app.loop.leaveFile);
}

TEST_F(Undo, ANewChangeDropsWhatCouldBeRedoneAndEachEndAlerts) {
    open(10);
    editor.press("U");
    EXPECT_EQ(editor.alerts(), 1); // nothing to undo
    EXPECT_EQ(status(), " Nothing to undo.");
    editor.press(Del);
    editor.press(Del);
    editor.press("U");
    editor.press(Down);
    editor.press(Del); // a new change: the undone cut cannot come back
    const std::vector<MapObject> now = entries();
    const int before = editor.alerts();
    editor.press("R");
    EXPECT_EQ(editor.alerts(), before + 1);
    EXPECT_EQ(status(), " Nothing to redo.");
    EXPECT_EQ(entries(), now);
    editor.press("U");
    editor.press("U");
    EXPECT_EQ(entries(), sampleEntries(10));
    editor.press("U");
    EXPECT_EQ(editor.alerts(), before + 2);
}

TEST_F(Undo, ANewFileStartsANewHistoryAndTheClipboardIsNotInIt) {
    open(5);
    editor.press(Del);
    const std::vector<MapObject> cut = editor.app.clipboard;
    // The next file, as the file loop opens it: the clipboard lives on.
    writeMapEntries(dir.file("NEXT.DAT"), sampleEntries(5), 256);
    ASSERT_TRUE(openMapFile(editor.app, dir.file("NEXT.DAT")));
    showLoadedList(editor.app);
    editor.press("U");
    EXPECT_EQ(editor.alerts(), 1);
    EXPECT_EQ(editor.app.clipboard, cut);
    editor.press(Ins);
    editor.press("U");
    EXPECT_EQ(editor.app.clipboard, cut);
}

TEST_F(Undo, AThousandStepsAreKept) {
    open(2);
    for (int i = 0; i < 1000; ++i) {
        editor.press(i % 2 == 0 ? Ins : Del);
    }
    for (int i = 0; i < 1000; ++i) {
        editor.press("U");
    }
    EXPECT_EQ(entries(), sampleEntries(2));
    EXPECT_FALSE(editor.app.list.modified);
    EXPECT_EQ(editor.alerts(), 0);
    editor.press("U");
    EXPECT_EQ(editor.alerts(), 1);
}

TEST_F(Undo, GoToMovesTheBarAndTheWindowByPages) {
    open(100);
    editor.press("G", keys("57\r"));
    EXPECT_EQ(editor.app.list.cursor, 57);
    EXPECT_EQ(editor.app.list.top, 41); // two pages down, as PgDn twice would
    editor.press("G", keys("3\r"));
    EXPECT_EQ(editor.app.list.top, 1);
    editor.press("G", keys("\r")); // the current entry as the default
    EXPECT_EQ(editor.app.list.cursor, 3);
    editor.press("G", keys("101\r", "100\r")); // past the last: asked again
    EXPECT_EQ(editor.app.list.cursor, 100);
    EXPECT_EQ(editor.app.list.top, 81);
}

TEST_F(Undo, FindGoesToTheNextEntryOfTheObjectWrappingRound) {
    open(40); // codes run through the catalogue's 31 objects
    editor.press("G", keys("5\r"));
    const int object5 = objectNumberOf(editor.app.catalogue, editor.app.list.entry(5).code);
    editor.press("F", keys("\r")); // the current entry's object: its next entry, 31 later
    EXPECT_EQ(editor.app.list.cursor, 36);
    editor.press("F", keys(std::to_string(object5) + "\r"));
    EXPECT_EQ(editor.app.list.cursor, 5); // round to the first
    editor.press(Del);
    editor.press("G", keys("35\r"));
    editor.press(Del); // object 5's entries gone but none
    editor.press("F", keys(std::to_string(object5) + "\r"));
    EXPECT_EQ(status(), " Object " + std::to_string(object5) + " not found.");
    EXPECT_EQ(editor.alerts(), 1);
}

// tests/fixtures/problems.dat holds each problem a file can hold once (gridward-map check
// reads it too): 1 fine, 2 code C8, 3 empty before the last object, 4 the same as 1, 5 to 85
// fine, 86 past 85. V walks them in turn from the current entry, with an X that a save
// rounds made on entry 5.
TEST(CheckMap, VNamesEachProblemInTurnAndThenNone) {
    TempDir dir;
    const std::optional<Bytes> bytes =
        readFileBytes(std::string(GRIDWARD_FIXTURES) + "/problems.dat");
    ASSERT_TRUE(bytes && writeFileBytes(dir.file("MAP.DAT"), *bytes));
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    ASSERT_EQ(editor.app.list.count, 86);
    editor.press("G", keys("5\r"));
    editor.press("E", keys("\r", "127.9\r", "\r"));
    editor.press(Key::Home);
    const std::vector<std::string> want = {
        " Entry 2: code C8 is not an object of the catalogue.",
        " Entry 3: an empty entry before the last object.",
        " Entry 4: the same object at the same X and Y as entry 1.",
        " Entry 5: X 127.9 is saved as 128.",
        " Entry 86: past entry 85, which a save drops.",
        " Entry 2: code C8 is not an object of the catalogue.", // round again
    };
    for (const std::string& line : want) {
        editor.press("V");
        EXPECT_EQ(editor.row(23), line);
        if (line.starts_with(" Entry 86")) {
            EXPECT_EQ(editor.app.list.cursor, 86);
            EXPECT_EQ(editor.app.list.top, 81); // the window moved by pages to show it
        }
    }
    EXPECT_EQ(editor.app.list.cursor, 2);
    EXPECT_EQ(editor.app.list.top, 1);
}

TEST(CheckMap, ACleanMapHasNoProblems) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(20), 256);
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    editor.press("V");
    EXPECT_EQ(editor.row(23), " No problems found.");
}

} // namespace
} // namespace gridward
