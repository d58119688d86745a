// The questions of G and F: their range, Esc, and F's names and counts.
#include "console/Keys.h"
#include "support/EditorRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace gridward {
namespace {

// 70 entries: the hangar (object 5) at 5, 36 and 67; the E/W runways (11, 15) at 11, 15,
// 42 and 46.
struct PromptCase {
    const char* name;
    int from;          // the bar's entry before the key
    char key;          // G or F
    KeyScript answers; // the keys typed at the question
    int cursor;        // the bar's entry after it
    std::string status;
    int alerts; // two-tone alerts
    int bells;  // the console bell (an answer out of range)
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class Prompts : public ::testing::TestWithParam<PromptCase> {};

TEST_P(Prompts, AnswerMovesTheBarAndTheStatusLineSaysWhere) {
    const PromptCase& c = GetParam();
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(70), 256);
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    editor.app.list.cursor = c.from;
    std::vector<std::string> asked;
    editor.platform.backend.onShow(
        [&](const TextScreen& screen, int) { asked.push_back(screen.rowText(23)); });
    const std::vector<MapObject> before = {&editor.app.list.entry(1),
                                           &editor.app.list.entry(70) + 1};

    editor.press(std::string(1, c.key), c.answers);

    const std::string question =
        c.key == 'G' ? "Go to entry (1-70) > " : "Find object (1-31 or a name) > ";
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [&](const std::string& row) { return row.starts_with(question); }));
    EXPECT_EQ(editor.app.list.cursor, c.cursor);
    EXPECT_EQ(editor.row(23), c.status);
    EXPECT_EQ(editor.alerts(), c.alerts);
    EXPECT_EQ(editor.platform.backend.bellCount(), c.bells);
    EXPECT_EQ(std::vector<MapObject>(&editor.app.list.entry(1), &editor.app.list.entry(70) + 1),
              before);
    EXPECT_FALSE(editor.app.list.modified);
    EXPECT_EQ(editor.platform.backend.keysLeft(), 0u);
}

const std::string Resting{RestingStatusCga};

INSTANTIATE_TEST_SUITE_P(
    GAndF, Prompts,
    ::testing::Values(
        PromptCase{"GoTo", 1, 'G', keys("57\r"), 57, Resting, 0, 0},
        PromptCase{"GoToEscCancels", 9, 'G', keys("57", Key::Esc), 9, Resting, 0, 0},
        PromptCase{"GoToOutOfRangeThenEsc", 9, 'G', keys("71\r", Key::Esc), 9, Resting, 0, 1},
        PromptCase{"FindEscCancels", 9, 'F', keys("hang", Key::Esc), 9, Resting, 0, 0},
        PromptCase{"FindNumberCounts", 9, 'F', keys("5\r"), 36, " Hangar, N/S, Red 2 of 3", 0, 0},
        PromptCase{"FindEmptyIsTheCurrentObject", 5, 'F', keys("\r"), 36,
                   " Hangar, N/S, Red 2 of 3", 0, 0},
        PromptCase{"FindWord", 1, 'F', keys("hangar\r"), 5, " Hangar 1 of 3", 0, 0},
        PromptCase{"FindWordAnyCaseWrapsRound", 67, 'F', keys("HANGAR\r"), 5, " Hangar 1 of 3", 0,
                   0},
        PromptCase{"FindWords", 12, 'F', keys("runway e/w\r"), 15, " Runway, E/W 2 of 4", 0, 0},
        PromptCase{"FindWordBeginning", 40, 'F', keys("  hang\r"), 67, " Hangar 3 of 3", 0, 0},
        PromptCase{"FindNoSuchName", 9, 'F', keys("zeppelin\r"), 9, " zeppelin not found.", 1, 0},
        PromptCase{"FindOutOfRangeThenName", 1, 'F', keys("32\r", "hangar\r"), 5, " Hangar 1 of 3",
                   0, 1}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

// E's questions are not cancelled: Esc empties the typed line, as it always has, and the
// question goes on.
TEST(PromptsOfEdit, EscEmptiesTheLineAndTheQuestionGoesOn) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(3), 256);
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    editor.press("E", keys("7", Key::Esc, "\r", "99", Key::Esc, "12\r", "\r"));
    EXPECT_EQ(editor.app.list.entry(1).x, 12.0f);
    EXPECT_EQ(editor.platform.backend.keysLeft(), 0u);
}

} // namespace
} // namespace gridward
