#include "app/Program.h"
#include "console/ColourRole.h"
#include "console/Keys.h"
#include "support/EditorRun.h"
#include "support/ErrorCodePrinting.h"
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace gridward {
namespace {

using Key::Del;
using Key::Down;
using Key::End;
using Key::Home;
using Key::Ins;
using Key::Up;

constexpr TerminalSize Classic{25, 80};
constexpr TerminalSize Wide{25, 128};
constexpr TerminalSize Large{50, 160};

// The plan cell of a map position on a 128 x 25 terminal (a field of 22 x 44).
std::pair<int, int> wideCell(int x, int y) {
    return {1 + 22 - y * 22 / 256, 83 + x * 44 / 256};
}

// The cells where two screens of one size differ, as (row, column).
std::set<std::pair<int, int>> changedCells(const TextScreen& a, const TextScreen& b) {
    std::set<std::pair<int, int>> cells;
    for (int row = 1; row <= a.rows(); ++row) {
        for (int col = 1; col <= a.columns(); ++col) {
            if (a.cell(row, col) != b.cell(row, col)) {
                cells.insert({row, col});
            }
        }
    }
    return cells;
}

// Every cell outside the 80 x 25 text screen is blank.
::testing::AssertionResult sideAreaBlank(const TextScreen& screen) {
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= screen.columns(); ++col) {
            if ((row > ScreenRows || col > ScreenColumns) && screen.cell(row, col) != Cell{}) {
                return ::testing::AssertionFailure()
                       << "row " << row << " column " << col << " is written:\n"
                       << renderScreen(screen);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The same 80 x 25 text screen, whatever the size of the models.
::testing::AssertionResult sameTextScreen(const TextScreen& a, const TextScreen& b) {
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int col = 1; col <= ScreenColumns; ++col) {
            if (a.cell(row, col) != b.cell(row, col)) {
                return ::testing::AssertionFailure()
                       << "row " << row << " column " << col << " differs:\n"
                       << renderScreen(a) << renderScreen(b);
            }
        }
    }
    if (a.cursorRow() != b.cursorRow() || a.cursorColumn() != b.cursorColumn() ||
        a.cursorVisible() != b.cursorVisible()) {
        return ::testing::AssertionFailure() << "the cursors differ";
    }
    return ::testing::AssertionSuccess();
}

// The answers of an edit that keeps the object and moves it to x, y.
KeyScript moveTo(const std::string& x, const std::string& y) {
    return keys(Key::Enter, x, Key::Enter, y, Key::Enter);
}

class PlanPane : public ::testing::Test {
  protected:
    void openAirfield(TerminalSize size) {
        std::filesystem::copy_file(std::string(GRIDWARD_EXAMPLES) + "/AIRFIELD.DAT",
                                   dir.file("AIRFIELD.DAT"));
        editor.platform.backend.setSize(size);
        editor.openList(dir.file("AIRFIELD.DAT"));
        editor.app.loop.fileName = "AIRFIELD.DAT"; // as typed in the folder, not the whole path
        showLoadedList(editor.app);                // drawn again under that name
        show();
    }
    // The list as the next wait for a key shows it.
    const TextScreen& show() {
        editor.platform.console.flush();
        return editor.platform.backend.lastShown();
    }
    // Entry 26, a balloon, moved onto the cell of entry 4, a runway, and the bar left on it.
    void balloonOnTheRunway() {
        editor.press(KeyScript{End, Up, Up});
        editor.press("E", moveTo("128", "136"));
    }
    // The balloon on the ground, entry 28, cut and pasted 60 times (87 entries), the last two
    // moved apart from the rest; the bar on entry 86.
    void entriesBeyondTheFile() {
        editor.press(KeyScript{End, Del});
        for (int i = 0; i < 60; ++i) {
            editor.press(Ins);
        }
        editor.press(End);
        editor.press("E", moveTo("240", "240"));
        editor.press(Up);
        editor.press("E", moveTo("20", "240"));
    }
    void resize(TerminalSize size) {
        editor.resize(size);
        show();
    }

    TempDir dir;
    EditorRun editor;
};

TEST_F(PlanPane, TheBarWinsTheCellItSharesInTheSchemeColours) {
    openAirfield(Wide);
    balloonOnTheRunway();
    EXPECT_TRUE(matchesGoldenScreen(show(), "plan-128x25-cga"));
    // Off the bar, the lower entry, the runway, wins the shared cell.
    editor.press(Down);
    const auto [row, col] = wideCell(128, 136);
    EXPECT_EQ(show().cell(row, col), (Cell{U'|', 12, ExactColour}));
}

// The screens that the terminal tests check after the list has scrolled beside the plan.
TEST_F(PlanPane, TheListScrollsBesideThePlanThatStays) {
    openAirfield(Wide);
    for (int i = 0; i < 22; ++i) {
        editor.press(Down); // the bar to entry 23: the window two entries down
    }
    EXPECT_TRUE(matchesGoldenScreen(show(), "plan-128x25-scrolled-down"));
    for (int i = 0; i < 20; ++i) {
        editor.press(Up); // the bar to entry 3: the window one entry back up
    }
    EXPECT_TRUE(matchesGoldenScreen(show(), "plan-128x25-scrolled-up"));
}

TEST_F(PlanPane, EntriesBeyondTheFileBlinkAtEveryLargeSize) {
    openAirfield(Wide);
    entriesBeyondTheFile();
    editor.press("D");
    resize(Large);
    EXPECT_TRUE(matchesGoldenScreen(show(), "plan-160x50-ega"));
    editor.press(keys("D", Home));
    resize(Wide);
    EXPECT_TRUE(matchesGoldenScreen(show(), "plan-128x25-hga"));
}

TEST_F(PlanPane, ABarMoveChangesTwoListRowsAndTwoPlanCells) {
    openAirfield(Wide);
    const TextScreen before = show();
    editor.press(Down);
    // The bar's colours leave row 2 and come to row 3 (70 cells each), and one glyph each;
    // the mark of the current row on the frame's left side moves with it (both entries are
    // in one column, whose mark on the bottom side stays).
    const auto [oldRow, oldCol] = wideCell(128, 40);
    const auto [newRow, newCol] = wideCell(128, 72);
    std::set<std::pair<int, int>> expected{
        {oldRow, oldCol}, {newRow, newCol}, {oldRow, 82}, {newRow, 82}};
    for (const int row : {2, 3}) {
        for (int col = 1; col <= 70; ++col) {
            expected.insert({row, col});
        }
    }
    EXPECT_EQ(changedCells(before, show()), expected);
    const auto [row, col] = wideCell(128, 72);
    EXPECT_EQ(show().cell(row, col), (Cell{U'|', 0, ExactColour + 7}));
}

TEST_F(PlanPane, FollowsACutAndAPaste) {
    openAirfield(Wide);
    const auto [firstRow, firstCol] = wideCell(128, 40);
    const auto [secondRow, secondCol] = wideCell(128, 72);
    editor.press(Del);
    EXPECT_EQ(show().cell(firstRow, firstCol), (Cell{U' ', 7, ExactColour}));
    EXPECT_EQ(show().cell(secondRow, secondCol), (Cell{U'|', 0, ExactColour + 7}));
    editor.press(Ins);
    EXPECT_EQ(show().cell(firstRow, firstCol), (Cell{U'|', 0, ExactColour + 7}));
    EXPECT_EQ(show().cell(secondRow, secondCol), (Cell{U'|', 12, ExactColour}));
}

TEST_F(PlanPane, OtherScreensUseTheTerminalAsTheyDoAndTheListBringsThePlanBack) {
    openAirfield(Wide);
    const TextScreen list = show();
    std::vector<TextScreen> paused;
    editor.platform.backend.onShow([&](const TextScreen& screen, int) {
        if (screen.rowText(24).starts_with("Press any key to continue...")) {
            paused.push_back(screen);
        }
    });
    std::optional<TextScreen> shell;
    editor.platform.backend.setInterpreter([&](const TextScreen& screen) {
        shell = screen;
        return ErrorCode::None;
    });
    editor.press("H", keys(" "));
    editor.press("O", keys(" "));
    editor.press("C");
    ASSERT_EQ(paused.size(), 2u);
    ASSERT_TRUE(shell);
    // The help page has the keys added to it beside it (see the screens' tests); the others
    // leave the side blank.
    for (const TextScreen& screen : {paused[1], *shell}) {
        EXPECT_TRUE(sideAreaBlank(screen));
    }
    EXPECT_TRUE(changedCells(list, show()).empty()); // the hidden cursor may stand elsewhere
}

TEST_F(PlanPane, TheFilePromptHasNoPlanAndEachNewFileShowsItsOwn) {
    std::filesystem::copy_file(std::string(GRIDWARD_EXAMPLES) + "/AIRFIELD.DAT",
                               dir.file("AIRFIELD.DAT"));
    writeMapEntries(dir.file("ONE.DAT"), {MapObject{3, 0, 0}}, 256);
    EditorRun run{keys(dir.file("AIRFIELD.DAT"), Key::Enter, Key::Esc, dir.file("ONE.DAT"),
                       Key::Enter, Key::Esc, Key::Enter)};
    run.platform.backend.setSize(Wide);
    std::vector<TextScreen> shows;
    run.platform.backend.onShow([&](const TextScreen& screen, int) { shows.push_back(screen); });
    run.run();
    const auto prompt = [](const TextScreen& screen) {
        return screen.rowText(3).starts_with("Map file to create/edit");
    };
    const auto [originRow, originCol] = wideCell(0, 0);
    int prompts = 0;
    int lists = 0;
    for (const TextScreen& screen : shows) {
        if (prompt(screen)) {
            ++prompts;
            EXPECT_TRUE(sideAreaBlank(screen));
        } else if (screen.rowText(1).starts_with(" IDX")) {
            ++lists;
            // Only the second file has an object at the origin, its building under the bar.
            const Cell origin = screen.cell(originRow, originCol);
            EXPECT_EQ(origin.ch, lists == 1 ? U' ' : U'#');
            EXPECT_EQ(screen.cell(1, 82).ch, U'+');
        }
    }
    EXPECT_GE(prompts, 3); // a show for every key typed at the three prompts
    EXPECT_EQ(lists, 2);
}

TEST_F(PlanPane, AResizeShowsOrHidesThePlanAndNothingElse) {
    openAirfield(Classic);
    const TextScreen classic = show();
    std::vector<TextScreen> shows;
    editor.platform.backend.onShow([&](const TextScreen& screen, int) { shows.push_back(screen); });
    editor.platform.backend.resizeAtNextWait(Wide);
    editor.press(Down);
    ASSERT_GE(shows.size(), 2u);
    // The show after the resize, before the key: the same text screen and the plan.
    EXPECT_TRUE(sameTextScreen(shows[1], classic));
    EXPECT_EQ(shows[1].columns(), 128);
    EXPECT_EQ(shows[1].cell(24, 82).ch, U'+');
    EXPECT_TRUE(editor.platform.backend.tones().empty());
    EXPECT_EQ(editor.platform.backend.bellCount(), 0);

    const TextScreen wide = show();
    shows.clear();
    editor.platform.backend.resizeAtNextWait({40, 127});
    editor.press(Up);
    ASSERT_GE(shows.size(), 2u);
    EXPECT_TRUE(sameTextScreen(shows[1], wide));
    EXPECT_TRUE(sideAreaBlank(shows[1]));
}

// Whatever size the terminal reports, the model and the plan are bounded: the list and a
// plan that fits 500 rows and 1000 columns.
TEST_F(PlanPane, AnAbsurdSizeIsModelledWithinBounds) {
    openAirfield({32768, 40000});
    const TextScreen& shown = show();
    EXPECT_EQ(shown.rows(), MaxModelRows);
    EXPECT_EQ(shown.columns(), MaxModelColumns);
    EXPECT_EQ(shown.cell(1, 82).ch, U'+');
    EXPECT_EQ(editor.app.console.terminalSize(), (TerminalSize{MaxModelRows, MaxModelColumns}));
    resize({10000, 10000});
    EXPECT_EQ(show().rows(), MaxModelRows);
}

// Below 128 columns every show is the 80-column program's, whatever the terminal's height.
// Rows below the 25-row screen hold the legend: the current entry, then the looks of the
// map's objects, as many as fit (here 3 rows of 3 columns, fewer than AIRFIELD has).
TEST_F(PlanPane, TheLegendFollowsTheBarAndKeepsToItsRoom) {
    openAirfield({30, 128});
    const auto rowText = [&](int row) { return show().rowText(row).substr(0, 80); };
    EXPECT_EQ(rowText(26).substr(0, 14), " AIRFIELD.DAT ");
    EXPECT_EQ(rowText(27).substr(0, 48), " Entry 1: Runway, N/S, Red/Blue  X 128  Y 40    ");
    EXPECT_EQ(rowText(28),
              " # building, red           | wall, black             - runway, red              ");
    EXPECT_EQ(rowText(29),
              " H hangar, red             | wall, red               ~ river, blue              ");
    EXPECT_EQ(rowText(30),
              " n gate, red               | runway, red             O lake, blue               ");
    editor.press(End);
    EXPECT_EQ(rowText(27).substr(0, 50), " Entry 28: Balloon, Red, on Ground  X 150  Y 20   ");
    // The glyph stands on the plan's black ground, in its colour.
    EXPECT_EQ(show().cell(28, 2), (Cell{U'#', 12, ExactColour}));
}

TEST(PlanPaneNarrow, EveryShowIsTheClassicScreen) {
    const auto shows = [](TerminalSize size) {
        TempDir dir;
        writeMapEntries(dir.file("MAP.DAT"), sampleEntries(30), 256);
        EditorRun run{keys(extendedKey(Scan::Down), "E", "2", Key::Enter, "9", Key::Enter,
                           Key::Enter, "H", " ", "O", " ", extendedKey(Scan::Del),
                           extendedKey(Scan::Ins), "D", extendedKey(Scan::End), Key::Esc, "Y"),
                      {dir.file("MAP.DAT")}};
        run.platform.backend.setSize(size);
        std::vector<TextScreen> screens;
        run.platform.backend.onShow(
            [&](const TextScreen& screen, int) { screens.push_back(screen); });
        run.run();
        return screens;
    };
    const std::vector<TextScreen> classic = shows(Classic);
    for (const TerminalSize size :
         {TerminalSize{24, 80}, TerminalSize{60, 127}, TerminalSize{23, 200}}) {
        const std::vector<TextScreen> other = shows(size);
        ASSERT_EQ(other.size(), classic.size());
        for (std::size_t i = 0; i < classic.size(); ++i) {
            EXPECT_TRUE(sameTextScreen(other[i], classic[i])) << "show " << i + 1;
            EXPECT_TRUE(sideAreaBlank(other[i])) << "show " << i + 1;
        }
    }
}

} // namespace
} // namespace gridward
