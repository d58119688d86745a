/*
 * Drives the console with scripted keys on a headless backend and checks line editing, single
 * keys, screen shows, the printer, sound and the command shell. A HeadlessPlatform joins the
 * console to a backend that feeds it the script and records what was shown, printed and sounded.
 * The backend's lastShown() is the screen as last drawn, while the platform's screen() is its
 * present state, which may not have been drawn yet; many checks rest on that difference. Once the
 * script has run out, the input closes and stays closed.
 */
#include "console/Console.h"

#include "support/ErrorCodePrinting.h"
#include "support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridward {
namespace {

// Reads one line on a fresh platform, so cases share no state. Keys left over after the line
// ended, or a read past the end of the script, fail the check here, and the line is still
// returned. The bell count is written only if asked for.
std::string typedLine(const KeyScript& script, int* bells = nullptr) {
    HeadlessPlatform platform{script};
    const std::string line = platform.console.readLine("> ");
    EXPECT_TRUE(scriptUsedUp(platform));
    if (bells != nullptr) {
        *bells = platform.backend.bellCount();
    }
    return line;
}

// A paste goes in at the cursor: after "a" and Left it lands before the a. The expected text is
// split before its last letter because "\xA9a" would be read as one hex escape.
TEST(ConsoleReadLine, TakesAPasteAsTypedText) {
    int bells = 0;
    // Control characters are left out with one bell; a pasted line end does not end the line.
    EXPECT_EQ(typedLine(keys("a", Key::Left, Paste{"x\ny\t\xC3\xA9"}, "\r"), &bells), "xy\xC3\xA9"
                                                                                      "a");
    // The line feed and the tab are both dropped, yet the paste rings once. Typed one by one,
    // control characters ring once each.
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(typedLine(keys(Paste{""}, Paste{"ok"}, "\r"), &bells), "ok");
    EXPECT_EQ(bells, 0);
    // Bytes that are no character are left out too.
    EXPECT_EQ(typedLine(keys(Paste{"a\xC3(b\xFF\xED\xA0\x80"}, "\r"), &bells), "a(b");
    // Dropped are a lead byte without its continuation, the byte FF and a surrogate in UTF-8 form.
    // The bracket after the broken lead byte is kept.
    EXPECT_EQ(bells, 1);
    // What does not fit in 255 characters is left out.
    EXPECT_EQ(typedLine(keys("ab", Paste{std::string(300, 'z')}, "\r"), &bells),
              "ab" + std::string(253, 'z'));
    // Two typed characters leave room for 253 of the 300, and the 47 left out cost one bell
    // together.
    EXPECT_EQ(bells, 1);
}

// The pasted text never arrives as keys, so a pasted "yes" cannot answer a question. Each paste
// counts as extended key 255, which readKeyChar hands out in two calls: NUL, then the code.
TEST(ConsoleKeys, APasteOutsideALineIsOneKeyWithoutACommand) {
    HeadlessPlatform platform{keys(Paste{"yes\r"}, Paste{"Q"})};
    EXPECT_EQ(platform.console.waitKey(), extendedKey(255));
    EXPECT_EQ(platform.console.readKeyChar(), '\0');
    EXPECT_EQ(platform.console.readKeyChar(), '\xff');
    EXPECT_TRUE(scriptUsedUp(platform));
}

TEST(ConsoleReadLine, EditsTheLineWithEachKey) {
    struct Case {
        const char* name;
        KeyScript script;
        std::string line;
        int bells;
    };
    // Each key that can do nothing rings once: Up, F1 and Alt-C make 3. Moving and deleting work
    // on whole characters, so in "utf-8 is one character" Left steps over the x and Backspace
    // removes both bytes before it. Esc empties the line but goes on reading.
    const std::vector<Case> cases = {
        {"enter", keys("abc", Key::Enter), "abc", 0},
        {"line feed ends too", keys("abc\n"), "abc", 0},
        {"empty", keys(Key::Enter), "", 0},
        {"backspace", keys("abc", Key::Backspace, Key::Enter), "ab", 0},
        {"delete char is backspace", keys("abc\x7f\r"), "ab", 0},
        {"left and insert", keys("abc", Key::Left, Key::Left, "X\r"), "aXbc", 0},
        {"right", keys("abc", Key::Home, Key::Right, "X\r"), "aXbc", 0},
        {"home", keys("abc", Key::Home, "X\r"), "Xabc", 0},
        {"end", keys("abc", Key::Home, Key::End, "X\r"), "abcX", 0},
        {"del", keys("abc", Key::Home, Key::Del, "\r"), "bc", 0},
        {"backspace in the middle", keys("abc", Key::Left, Key::Backspace, "\r"), "ac", 0},
        {"esc clears", keys("abc", Key::Esc, "d\r"), "d", 0},
        {"case kept", keys("MaP01\r"), "MaP01", 0},
        {"left at start", keys(Key::Left, "a\r"), "a", 1},
        {"right at end", keys("a", Key::Right, "\r"), "a", 1},
        {"backspace at start", keys("a", Key::Home, Key::Backspace, "\r"), "a", 1},
        {"del at end", keys("a", Key::Del, "\r"), "a", 1},
        {"other extended keys", keys("a", Key::Up, Key::F1, altKey('C'), "\r"), "a", 3},
        {"control characters", keys("a", Key::Tab, std::string{"\x01"}, "\r"), "a", 2},
        {"utf-8 is one character", keys("\xC3\xA9x", Key::Left, Key::Backspace, "\r"), "x", 0},
        // The stray continuation byte is a character of its own, the euro sign one more.
        {"utf-8 byte by byte",
         keys('\xC3', '\xA9', "x", '\xE2', '\x82', '\xAC', '\x80', Key::Backspace, Key::Backspace,
              "\r"),
         "\xC3\xA9x", 0},
        {"byte by byte edits whole", keys('\xC3', '\xA9', "x", Key::Home, Key::Del, "\r"), "x", 0},
        {"del of a utf-8 character", keys("a\xE2\x82\xAC", Key::Left, Key::Del, "\r"), "a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No real count is -1, so a count that was never written cannot pass for 0.
        int bells = -1;
        EXPECT_EQ(typedLine(c.script, &bells), c.line);
        EXPECT_EQ(bells, c.bells);
    }
}

TEST(ConsoleReadLine, TakesAtMost255CharactersAndBeepsForMore) {
    const std::string full(255, 'a');
    int bells = 0;
    // The full line refuses a character at its end and also at its start, after Home, which makes
    // two bells.
    EXPECT_EQ(typedLine(keys(full, "b", Key::Home, "c", Key::Enter), &bells), full);
    EXPECT_EQ(bells, 2);
    // Two-byte characters count once each.
    std::string wide;
    for (int i = 0; i < 256; ++i) {
        wide += "\xC3\xA9";
    }
    // 256 characters of two bytes are typed; 255 of them stay, which is 510 bytes, and the last
    // one rings.
    EXPECT_EQ(typedLine(keys(wide, Key::Enter), &bells), wide.substr(0, 510));
    EXPECT_EQ(bells, 1);
}

TEST(ConsoleReadLine, EchoesAfterThePromptWithTheCursorShownThenEndsTheLine) {
    HeadlessPlatform platform{keys("ab", Key::Enter)};
    std::vector<std::string> rows;
    std::vector<bool> cursorShown;
    platform.backend.onShow([&](const TextScreen& screen, int) {
        rows.push_back(screen.rowText(3).substr(0, 10));
        cursorShown.push_back(screen.cursorVisible());
    });
    platform.console.setCursor(3, 1);
    EXPECT_EQ(platform.console.readLine("Name > "), "ab");
    // One show for each wait: before the a, before the b and before Enter. Enter itself adds no
    // show.
    EXPECT_EQ(rows, (std::vector<std::string>{"Name >    ", "Name > a  ", "Name > ab "}));
    EXPECT_EQ(cursorShown, (std::vector<bool>{true, true, true}));
    // The prompt takes columns 1-7 and "ab" columns 8-9, so the cursor waits in column 10.
    EXPECT_EQ(platform.backend.lastShown().cursorColumn(), 10);
    EXPECT_FALSE(platform.screen().cursorVisible());
    EXPECT_EQ(platform.screen().cursorRow(), 4);
    EXPECT_EQ(platform.screen().cursorColumn(), 1);
}

// readLine puts the cursor back as it found it instead of hiding it each time; the test above
// covers a cursor that was hidden before.
TEST(ConsoleReadLine, KeepsTheCursorShownWhenItWasShown) {
    HeadlessPlatform platform{keys(Key::Enter)};
    platform.console.setCursorVisible(true);
    platform.console.readLine("");
    EXPECT_TRUE(platform.screen().cursorVisible());
}

TEST(ConsoleReadLine, ALongLineScrollsWithinTheRowAndNeverReachesColumnEighty) {
    std::string typed;
    for (int i = 0; i < 100; ++i) {
        typed += static_cast<char>('0' + i % 10);
    }
    HeadlessPlatform platform{keys(typed, Key::Enter)};
    platform.console.setCursor(5, 1);
    // Old text under the field, so that cells which the field fails to blank would show up as
    // dashes in the row checks below.
    platform.console.putText(std::string(79, '-'));
    platform.console.setCursor(5, 1);
    // Runs at each show, so the limit holds at every step of the typing and not just at the end.
    platform.backend.onShow([&](const TextScreen& screen, int) {
        EXPECT_EQ(screen.cell(5, 80).ch, U' ');
        EXPECT_LE(screen.cursorColumn(), 79);
    });
    EXPECT_EQ(platform.console.readLine("Name > "), typed);
    const TextScreen& typing = platform.backend.lastShown();
    // 72 cells after the prompt: the last 71 characters and the cursor on a blank.
    EXPECT_EQ(typing.rowText(5), "Name > " + typed.substr(29) + "  ");
    // 7 columns of prompt and 71 characters fill columns 1-78, so the cursor stands in 79 and
    // column 80 stays blank.
    EXPECT_EQ(typing.cursorColumn(), 79);
    // After Enter the row goes back to the start of the line: its first 72 characters fill columns
    // 8-79, with no cell kept for the cursor.
    EXPECT_EQ(platform.screen().rowText(5), "Name > " + typed.substr(0, 72) + " ");

    // Moving home brings the start back into view.
    HeadlessPlatform again{keys(typed, Key::Home, "X", Key::Enter)};
    again.console.readLine("Name > ");
    EXPECT_EQ(again.backend.lastShown().rowText(1).substr(0, 12), "Name > X0123");
    // The X stands in column 8, right after the prompt, and the cursor behind it.
    EXPECT_EQ(again.backend.lastShown().cursorColumn(), 9);
}

// The prompt fills row 2 to its last column, so the typed x stands at the start of row 3 and the
// end of the line moves the cursor to row 4.
TEST(ConsoleReadLine, PromptEndingInColumnEightyStartsTheFieldOnTheNextRow) {
    HeadlessPlatform platform{keys("x", Key::Enter)};
    platform.console.setCursor(2, 1);
    EXPECT_EQ(platform.console.readLine(std::string(80, '>')), "x");
    EXPECT_EQ(platform.screen().cell(3, 1).ch, U'x');
    EXPECT_EQ(platform.screen().cursorRow(), 4);
}

TEST(ConsoleReadLine, GivesAnEmptyLineWhenTheInputCloses) {
    HeadlessPlatform platform{keys("abc")};
    // The "abc" typed so far is thrown away. A caller can tell this from an empty line ended with
    // Enter only by asking inputClosed().
    EXPECT_EQ(platform.console.readLine("> "), "");
    EXPECT_TRUE(platform.console.inputClosed());
    EXPECT_TRUE(platform.backend.ranOut());
    // Closed for good: no more waiting, no more shows.
    const int shows = platform.backend.showCount();
    EXPECT_EQ(platform.console.waitKey(), PcKey{});
    EXPECT_EQ(platform.console.readKeyChar(), '\0');
    EXPECT_EQ(platform.console.readLine("> "), "");
    EXPECT_EQ(platform.console.pollKey(), PcKey{});
    EXPECT_EQ(platform.backend.showCount(), shows);
}

TEST(ConsoleKeys, ReadKeyCharGivesNulThenTheScanCodeOfAnExtendedKey) {
    HeadlessPlatform platform{keys("y", Key::Home, "\xC3\xA9")};
    EXPECT_EQ(platform.console.readKeyChar(), 'y');
    EXPECT_EQ(platform.console.readKeyChar(), '\0');
    EXPECT_EQ(platform.console.readKeyChar(), static_cast<char>(Scan::Home));
    // Only the first byte of a character of two bytes is handed out. The script counts as used up
    // straight after it, so the second byte does not come as another key.
    EXPECT_EQ(platform.console.readKeyChar(), '\xC3');
    EXPECT_TRUE(scriptUsedUp(platform));
    // NUL also comes back when the input has closed, so NUL alone does not prove that an extended
    // key follows.
    EXPECT_EQ(platform.console.readKeyChar(), '\0');
    EXPECT_TRUE(platform.console.inputClosed());
}

TEST(ConsoleKeys, ShowsTheScreenOnlyWhenWaitingOnceForEachKey) {
    HeadlessPlatform platform{keys("ab", Key::Down)};
    platform.console.putText("hello");
    // Writing text changes only the screen in memory; waitKey or flush brings it to the backend,
    // and pollKey does not.
    EXPECT_EQ(platform.backend.showCount(), 0);
    EXPECT_EQ(platform.console.waitKey(), characterKey('a'));
    EXPECT_EQ(platform.backend.showCount(), 1);
    EXPECT_EQ(platform.backend.lastShown().rowText(1).substr(0, 5), "hello");
    EXPECT_EQ(platform.console.pollKey(), characterKey('b'));
    EXPECT_EQ(platform.console.pollKey(), extendedKey(Scan::Down));
    EXPECT_EQ(platform.console.pollKey(), PcKey{});
    EXPECT_EQ(platform.backend.showCount(), 1);
    // A single poll that finds nothing does not close the input, though polling on and on does, as
    // the last test here shows.
    EXPECT_FALSE(platform.console.inputClosed());
    platform.console.flush();
    EXPECT_EQ(platform.backend.showCount(), 2);
}

TEST(ConsolePrinter, CountsColumnsAndWrapsAtEighty) {
    HeadlessPlatform platform;
    const std::string row(75, 'x');
    EXPECT_EQ(platform.console.printerLine(row), ErrorCode::None);
    EXPECT_EQ(platform.backend.printerBytes(), row + "\r\n");

    HeadlessPlatform wide;
    const std::string text(81, 'y');
    EXPECT_EQ(wide.console.printerPut(text), ErrorCode::None);
    // The line break goes out before the 81st character, not after the 80th, so a row of exactly
    // 80 gets none.
    EXPECT_EQ(wide.backend.printerBytes(), std::string(80, 'y') + "\r\ny");

    // The count runs across calls; a backspace takes one off, LF and form feed change nothing.
    HeadlessPlatform counted;
    EXPECT_EQ(ErrorCode::None, counted.console.printerPut(std::string(79, 'a')));
    // The count goes from 79 to 78 with the backspace and to 80 with "bc", so nothing wraps yet.
    // The next character does.
    EXPECT_EQ(ErrorCode::None, counted.console.printerPut("\n\f\bbc"));
    EXPECT_EQ(counted.backend.printerBytes(), std::string(79, 'a') + "\n\f\bbc");
    EXPECT_EQ(ErrorCode::None, counted.console.printerPut("d"));
    EXPECT_EQ(counted.backend.printerBytes().substr(84), "\r\nd");
    // A CR starts the count again.
    EXPECT_EQ(ErrorCode::None, counted.console.printerPut(std::string(1, '\r').append(80, 'e')));
    // 87 bytes went out before. The CR sets the count to 0, so the 80 characters after it fit
    // without another line break.
    EXPECT_EQ(counted.backend.printerBytes().size(), 87u + 1u + 80u);
}

TEST(ConsolePrinter, SendsNothingAfterTheFailingByte) {
    HeadlessPlatform platform;
    // The fifth byte fails, so "abcd" has gone out and the rest of the line, with its CR and LF,
    // is given up.
    platform.backend.failPrinter({5, ErrorCode{27}});
    EXPECT_EQ(platform.console.printerLine("abcdefgh"), ErrorCode{27});
    EXPECT_EQ(platform.backend.printerBytes(), "abcd");
    // A failure set without the third value happens once; the next line follows straight on from
    // "abcd".
    EXPECT_EQ(platform.console.printerLine("ok"), ErrorCode::None);
    EXPECT_EQ(platform.backend.printerBytes(), "abcdok\r\n");

    HeadlessPlatform sticky;
    // With true as the third value the failure stays, and each later call gets it as well.
    sticky.backend.failPrinter({1, ErrorCode{68}, true});
    EXPECT_EQ(sticky.console.printerPut("a"), ErrorCode{68});
    EXPECT_EQ(sticky.console.printerPut("b"), ErrorCode{68});
    EXPECT_EQ(sticky.backend.printerBytes(), "");
}

TEST(ConsolePrinter, PassesTheBytesToAPrinterSink) {
    HeadlessPlatform platform;
    std::string device;
    platform.backend.setPrinterSink([&](std::string_view bytes) {
        device += bytes;
        return device.size() > 4 ? ErrorCode::DeviceFault : ErrorCode::None;
    });
    EXPECT_EQ(platform.console.printerLine("ab"), ErrorCode::None);
    EXPECT_EQ(platform.console.printerPut("cd"), ErrorCode{25});
    // The sink got both letters in one call, since a fault after the c alone would have held back
    // the d. Bytes that the sink refuses are not added to printerBytes().
    EXPECT_EQ(device, "ab\r\ncd");
    EXPECT_EQ(platform.backend.printerBytes(), "ab\r\n");
}

TEST(ConsoleSound, TonesSoundInTurnAndTheBellAfterThem) {
    HeadlessPlatform platform{keys("k")};
    platform.console.playTone(1000, 1);
    platform.console.playTone(600, 1);
    platform.console.beep();
    platform.console.waitKey();
    platform.console.playTone(1000, 2);
    // The last number is the start, counted in tone lengths: 0, then 1, then 2 for the bell. The
    // bell has length 0, so the tone after it starts at 2 as well.
    const std::vector<SoundEvent> want = {
        {false, 1000, 1, 0}, {false, 600, 1, 1}, {true, 0, 0, 2}, {false, 1000, 2, 2}};
    EXPECT_EQ(platform.backend.sounds(), want);
    EXPECT_EQ(platform.backend.bellCount(), 1);
    EXPECT_EQ(platform.backend.tones().size(), 3u);
}

TEST(ConsoleShell, ShowsTheCursorWhileTheInterpreterRuns) {
    HeadlessPlatform platform;
    bool shownDuringRun = false;
    platform.backend.setInterpreter([&](const TextScreen& screen) {
        shownDuringRun = screen.cursorVisible();
        return ErrorCode::None;
    });
    EXPECT_EQ(platform.console.runCommandShell(), ErrorCode::None);
    EXPECT_TRUE(shownDuringRun);
    // The one show comes from the run itself, so that the visible cursor reaches the backend
    // before the interpreter starts.
    EXPECT_EQ(platform.backend.showCount(), 1);
    EXPECT_TRUE(platform.backend.lastShown().cursorVisible());
    EXPECT_FALSE(platform.screen().cursorVisible());
    platform.backend.failInterpreter(ErrorCode{53});
    // The error is passed on unchanged, the failed run still counts as a run, and the cursor is
    // hidden again afterwards.
    EXPECT_EQ(platform.console.runCommandShell(), ErrorCode{53});
    EXPECT_EQ(platform.backend.interpreterRuns(), 2);
    EXPECT_FALSE(platform.screen().cursorVisible());
}

TEST(HeadlessBackend, ReportsTheScriptUsedUpWhenTheProgramKeepsPolling) {
    HeadlessPlatform platform{keys("a")};
    EXPECT_EQ(platform.console.pollKey(), characterKey('a'));
    // Ends only because the backend closes the input after enough empty polls; without that a
    // program that keeps polling would hang its test.
    while (!platform.console.inputClosed()) {
        platform.console.pollKey();
    }
    EXPECT_TRUE(platform.backend.ranOut());
    // Used up means that the keys were taken and no more were asked for, so running past the end
    // does not count.
    EXPECT_FALSE(scriptUsedUp(platform));
}

} // namespace
} // namespace gridward
