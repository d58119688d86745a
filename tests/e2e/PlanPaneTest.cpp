#include "editor/PlanPane.h"
#include "console/Keys.h"
#include "support/EditorRun.h"
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace gridward {
namespace {

const PcKey Down = extendedKey(Scan::Down);
const PcKey Up = extendedKey(Scan::Up);
const PcKey Home = extendedKey(Scan::Home);
const PcKey End = extendedKey(Scan::End);
const PcKey Ins = extendedKey(Scan::Ins);
const PcKey Del = extendedKey(Scan::Del);

constexpr TerminalSize Classic{25, 80};
constexpr TerminalSize Wide{25, 128};
constexpr TerminalSize Large{50, 160};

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
        editor.platform.backend.setSize(size);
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
    const TextScreen& screen = show();
    const Cell shared = screen.cell(1 + 22 - 136 * 22 / 256, 83 + 128 * 44 / 256);
    EXPECT_EQ(shared, (Cell{U'|', 12, 1}));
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

} // namespace
} // namespace gridward
