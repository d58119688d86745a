/*
 * Checks the helpers that paint the status row and ask questions on it. A test builds a
 * HeadlessPlatform, with a key script where keys are needed, calls a helper on its console, and
 * then inspects the screen model, the recorded sounds and the keys left over. Status text covers
 * columns 1 to 79, and several tests plant a Z in column 80 to prove that it stays untouched. A
 * script that runs out closes the input, so the prompts must also give an answer without a key.
 */
#include "editor/StatusLine.h"

#include "console/Keys.h"
#include "support/ErrorCodePrinting.h"
#include "support/GoldenScreen.h"
#include "support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridward {
namespace {

// Marks column 80 of the status row, so a test sees whether anything wrote there.
void markColumnEighty(Console& console) {
    console.setCursor(StatusRow, 80);
    console.putText("Z");
}

// One alert is a 1000 tone followed by a 600 tone. The last field goes up by one from tone to
// tone, so two alerts give 0, 1, 2, 3 with no gap between them.
std::vector<SoundEvent> alerts(int count) {
    std::vector<SoundEvent> tones;
    for (int i = 0; i < count; ++i) {
        tones.push_back({false, 1000, 1, 2L * i});
        tones.push_back({false, 600, 1, 2L * i + 1});
    }
    return tones;
}

TEST(StatusLine, ShowStatusCutsAndPadsToSeventyNineColumns) {
    HeadlessPlatform platform;
    markColumnEighty(platform.console);
    const std::string longText(79, 'a');
    // 79 letters fill the row exactly, so "bcdef" must be cut off whole.
    showStatus(platform.console, longText + "bcdef", ColourRole::StatusTitle);
    EXPECT_EQ(platform.screen().rowText(StatusRow), longText + "Z");
    EXPECT_EQ(platform.screen().cell(StatusRow, 79), (Cell{U'a', 0, 2}));
    EXPECT_EQ(platform.screen().cell(StatusRow, 80), (Cell{U'Z', 7, 0}));
    EXPECT_EQ(platform.screen().cursorColumn(), 80);
    // The pen is back to its former colours, so later text does not take on those of the status
    // row.
    EXPECT_EQ(penOf(platform.screen()), (Cell{U' ', 7, 0}));

    // An empty text must still paint all 79 columns, or the old title would show through.
    showStatus(platform.console, "", ColourRole::ErrorLine);
    for (int col = 1; col <= StatusWidth; ++col) {
        EXPECT_EQ(platform.screen().cell(StatusRow, col), (Cell{U' ', 15, 4})) << col;
    }
    EXPECT_EQ(platform.screen().cell(StatusRow, 80).ch, U'Z');
    // Nothing scrolled: the next text still starts on the status row.
    EXPECT_EQ(platform.screen().cursorRow(), StatusRow);
    EXPECT_FALSE(platform.screen().lineEndPending());
}

TEST(StatusLine, FittedTextCountsUtf8SequencesAsOneCharacter) {
    // The two bytes of the umlaut count as one column: width 4 adds one space, and width 2 keeps
    // both bytes where a cut by bytes would split them.
    EXPECT_EQ(fittedText("m\xC3\xA4p", 4), "m\xC3\xA4p ");
    EXPECT_EQ(fittedText("m\xC3\xA4p", 2), "m\xC3\xA4");
    EXPECT_EQ(fittedText("", 3), "   ");
}

TEST(StatusLine, DrawTitleBarMatchesItsGoldenScreen) {
    HeadlessPlatform platform;
    // Earlier text is on the screen so that the golden screen also settles what becomes of it.
    platform.console.putLine("old text");
    drawTitleBar(platform.console);
    EXPECT_EQ(platform.screen().cursorRow(), 3);
    EXPECT_EQ(platform.screen().cursorColumn(), 1);
    EXPECT_TRUE(matchesGoldenScreen(platform.screen(), "title-bar"));
}

TEST(StatusLine, WaitAnyKeyTakesOneWholeKey) {
    HeadlessPlatform platform{keys(Key::Down, "x")};
    waitAnyKey(platform.console);
    EXPECT_EQ(trimmedRowText(platform.backend.lastShown(), PressKeyRow), PressKeyText);
    // One key left, and that one the x, shows that the arrow key was taken whole, with no second
    // half waiting for the next read.
    EXPECT_EQ(platform.backend.keysLeft(), 1u);
    EXPECT_EQ(platform.console.waitKey(), characterKey('x'));

    // With no keys at all the wait must return on the closed input instead of hanging.
    HeadlessPlatform closed;
    waitAnyKey(closed.console);
    EXPECT_TRUE(closed.console.inputClosed());
}

TEST(StatusLine, AskYesNoWaitsForYOrNAndAlertsOnEveryOtherKey) {
    struct Case {
        const char* name;
        KeyScript script;
        std::string answer;
        int alertCount;
    };
    // An extended key is judged twice. For Home both the NUL and the scan code alert, which makes
    // 2; for the code of n the NUL alerts once and the scan code then answers.
    const std::vector<Case> cases = {
        {"y", keys("y"), "Y", 0},
        {"n", keys("n"), "N", 0},
        {"upper case", keys("Y"), "Y", 0},
        {"enter and esc alert", keys(Key::Enter, Key::Esc, "x", "n"), "N", 3},
        // NUL alerts, then the scan code is judged like a typed character.
        {"extended key with the code of Y", keys(extendedKey('Y')), "Y", 1},
        {"extended key with the code of n", keys(extendedKey('n')), "N", 1},
        {"other extended key", keys(Key::Home, "y"), "Y", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlatform platform{c.script};
        bool cursorShownWhileWaiting = true;
        platform.backend.onShow([&](const TextScreen& screen, int) {
            // Combined with the earlier value, so a single show with a hidden cursor makes the
            // flag false for good.
            cursorShownWhileWaiting = cursorShownWhileWaiting && screen.cursorVisible();
        });
        platform.console.setCursor(StatusRow, 1);
        // Fills the row first, so anything the prompt fails to clear shows up in the comparison
        // below.
        platform.console.putText(std::string(79, '#'));
        EXPECT_EQ(askYesNo(platform.console, "Save? (Y/N) > "), c.answer);
        EXPECT_TRUE(scriptUsedUp(platform));
        EXPECT_EQ(trimmedRowText(platform.screen(), StatusRow), "Save? (Y/N) > " + c.answer);
        EXPECT_EQ(platform.backend.tones(), alerts(c.alertCount));
        EXPECT_TRUE(cursorShownWhileWaiting);
        EXPECT_FALSE(platform.screen().cursorVisible());
    }
}

TEST(StatusLine, AskYesNoAnswersNWhenTheInputCloses) {
    HeadlessPlatform platform{keys("x")};
    // The x alerts, then the script runs out. A closed input counts as N, so it can never confirm
    // a question.
    EXPECT_EQ(askYesNo(platform.console, "Exit? > "), "N");
    EXPECT_TRUE(platform.console.inputClosed());
    EXPECT_EQ(platform.backend.tones(), alerts(1));
    EXPECT_FALSE(platform.screen().cursorVisible());
}

TEST(StatusLine, PromptNumberReadsAnAnswerInRange) {
    struct Case {
        KeyScript script;
        float result;
        int bells;
    };
    // The number is read from the start of the answer: "12abc" gives 12, "abc" gives 0 and "1 2"
    // gives 12 because the space is skipped. An answer outside 0 to 255 costs one bell and a new
    // question, so "-1" and "1e39" ring twice before the empty answer gives the current 10.
    const std::vector<Case> cases = {
        {keys("12abc\r"), 12.0f, 0},
        {keys("abc\r"), 0.0f, 0},
        {keys("1e2\r"), 100.0f, 0},
        {keys("12.5\r"), 12.5f, 0},
        {keys("&HFF\r"), 255.0f, 0},
        {keys("\r"), 10.0f, 0},
        {keys("300\r5\r"), 5.0f, 1},
        {keys("-1\r1e39\r\r"), 10.0f, 2},
        {keys("1 2\r"), 12.0f, 0},
        // Just above the bound, though the nearest double lies on a halfway point down to it.
        {keys("255.0000076293945313\r\r"), 10.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.size());
        HeadlessPlatform platform{c.script};
        EXPECT_EQ(promptNumber(platform.console, "X Coordinate", 10.0f, 0.0f, 255.0f), c.result);
        EXPECT_TRUE(scriptUsedUp(platform));
        EXPECT_EQ(platform.backend.bellCount(), c.bells);
        // A refused number rings the bell and does not sound the two-tone alert.
        EXPECT_TRUE(platform.backend.tones().empty());
        EXPECT_EQ(trimmedRowText(platform.screen(), StatusRow), "");
    }
}

TEST(StatusLine, PromptNumberGivesTheCurrentValueForAnEmptyAnswerEvenOutOfRange) {
    HeadlessPlatform platform{keys(Key::Enter)};
    // The current value 0 lies below the minimum of 1, yet Enter alone returns it without a bell,
    // so the range applies to typed answers only.
    EXPECT_EQ(promptNumber(platform.console, "Object", 0.0f, 1.0f, 31.0f), 0.0f);
    EXPECT_EQ(platform.backend.bellCount(), 0);
}

TEST(StatusLine, PromptNumberRefusesAnAnswerJustBelowTheLowerBound) {
    // The text lies just under 1 - 2^-25, halfway between 1 and the next float below, so it rounds
    // down and is refused. Rounded to a double first, it would land on the halfway point, go up to
    // 1 and be accepted.
    HeadlessPlatform platform{keys("0.99999997019767761230468749", Key::Enter, Key::Enter)};
    EXPECT_EQ(promptNumber(platform.console, "Object", 0.0f, 1.0f, 31.0f), 0.0f);
    EXPECT_EQ(platform.backend.bellCount(), 1);
}

TEST(StatusLine, PromptNumberAsksAgainOnTheClearedRowAfterARejectedAnswer) {
    HeadlessPlatform platform{keys("300", Key::Enter, "7", Key::Enter)};
    std::vector<std::string> rows;
    std::vector<int> columns;
    // Takes down the row and the cursor column at every show, which gives the history of the
    // prompt key by key.
    platform.backend.onShow([&](const TextScreen& screen, int) {
        rows.push_back(trimmedRowText(screen, StatusRow));
        columns.push_back(screen.cursorColumn());
    });
    markColumnEighty(platform.console);
    EXPECT_EQ(promptNumber(platform.console, "X Coordinate", 10.0f, 0.0f, 255.0f), 7.0f);
    // One show for the prompt and one for each digit. After 300 is refused, the fifth entry is the
    // bare prompt again, with none of the old digits.
    const std::vector<std::string> want = {
        "X Coordinate >",     "X Coordinate > 3", "X Coordinate > 30",
        "X Coordinate > 300", "X Coordinate >",   "X Coordinate > 7",
    };
    for (auto& row : rows) {
        // Removes the planted Z and the blanks before it. If nothing else is in the row, npos + 1
        // wraps to 0 and the whole string goes.
        row.erase(row.find_last_not_of("Z ") + 1);
    }
    EXPECT_EQ(rows, want);
    // "X Coordinate > " takes 15 columns, so typing starts again in column 16.
    EXPECT_EQ(columns[4], 16);
    EXPECT_EQ(platform.backend.bellCount(), 1);
    EXPECT_EQ(platform.screen().cell(StatusRow, 80).ch, U'Z');
}

TEST(StatusLine, PromptNumberGivesTheCurrentValueWhenTheInputCloses) {
    HeadlessPlatform platform{keys("12")};
    // Without Enter the typed 12 is dropped and the current 42 comes back.
    EXPECT_EQ(promptNumber(platform.console, "Y Coordinate", 42.0f, 0.0f, 255.0f), 42.0f);
    EXPECT_TRUE(platform.console.inputClosed());
}

TEST(StatusLine, ShowErrorPaintsTheErrorLineAndAlertsThreeTimes) {
    // Runs with the cursor hidden and shown, because showError must leave it as it found it.
    for (const bool cursorShown : {false, true}) {
        SCOPED_TRACE(cursorShown);
        HeadlessPlatform platform;
        markColumnEighty(platform.console);
        platform.console.setCursorVisible(cursorShown);
        showError(platform.console, "Error accessing file!", ErrorCode{76});
        // A leading space, the message, two spaces, then the text for error 76 and a full stop.
        const std::string want = " Error accessing file!  Path not found.";
        const TextScreen& screen = platform.screen();
        for (int col = 1; col <= StatusWidth; ++col) {
            const auto index = static_cast<std::size_t>(col - 1);
            // Columns count from 1 and the string from 0; past the end of the text a blank in the
            // error colours is expected.
            const char32_t ch = index < want.size() ? static_cast<char32_t>(want[index]) : U' ';
            EXPECT_EQ(screen.cell(StatusRow, col), (Cell{ch, 15, 4})) << "column " << col;
        }
        EXPECT_EQ(screen.cell(StatusRow, 80), (Cell{U'Z', 7, 0}));
        EXPECT_EQ(penOf(screen), (Cell{U' ', 7, 0}));
        EXPECT_EQ(screen.cursorRow(), StatusRow);
        EXPECT_EQ(screen.cursorVisible(), cursorShown);
        EXPECT_EQ(platform.backend.sounds(), alerts(3));
    }
}

} // namespace
} // namespace gridward
