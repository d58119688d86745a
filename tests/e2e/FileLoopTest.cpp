/*
 * Runs the editor from start to end on scripted keys and optional command-line names, then checks
 * the screens the user waited at and what is left on disk. The fixture moves into a fresh
 * directory, a test puts its map files there, and one key script feeds prompts, lists, questions
 * and error pauses in order. A key too many or too few would land at the wrong place, so a script
 * also pins down which questions are asked. A ScreenLog has to be attached before the run, because
 * it records screens as they are shown; tests then search it by row and compare indexes to prove
 * the order of events.
 */
#include "app/Program.h"
#include "console/Keys.h"
#include "support/EditorRun.h"
#include "support/GoldenScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace gridward {
namespace {

const std::string Prompt = "Map file to create/edit (Press <Enter> to Quit) > ";

// Every screen the user waited at, as its 25 rows.
struct ScreenLog {
    // The callback keeps the address of this log, so the log must stay in place, uncopied and
    // alive, while the editor can still show screens.
    explicit ScreenLog(EditorRun& editor) {
        editor.platform.backend.onShow(
            [this](const TextScreen& screen, int) { screens.push_back(screen); });
    }
    // The first screen from `from` on whose row reads text from column 1, or -1.
    int find(int row, const std::string& text, int from = 0) const {
        // The search includes `from` itself, so a result greater than `from` means that the
        // starting screen did not match.
        for (int i = from; i < int(screens.size()); ++i) {
            if (screens[std::size_t(i)].rowText(row).starts_with(text)) {
                return i;
            }
        }
        return -1;
    }
    // The last screen whose row reads text from column 1, or -1.
    int findLast(int row, const std::string& text) const {
        for (int i = int(screens.size()) - 1; i >= 0; --i) {
            if (screens[std::size_t(i)].rowText(row).starts_with(text)) {
                return i;
            }
        }
        return -1;
    }
    std::vector<TextScreen> screens;
};

// Runs a test inside a fresh directory, so relative and upper-cased names resolve there.
class InTempDir : public ::testing::Test {
  protected:
    // Members are initialised in declaration order: the directory exists and the old path is noted
    // before the constructor body changes directory.
    InTempDir() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
    }
    // The body runs before the members are destroyed, so the process has left the directory by the
    // time `dir` goes. The working directory belongs to the whole process, so the next test
    // depends on this step.
    ~InTempDir() override { std::filesystem::current_path(previous); }

    TempDir dir;
    std::filesystem::path previous;
};

using FileLoop = InTempDir;

TEST_F(FileLoop, EmptyAnswerEndsWithOnlyTheTitleBar) {
    EditorRun editor{keys("\r")};
    ScreenLog log(editor);
    editor.run();
    ASSERT_GE(log.find(3, Prompt), 0);
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "title-bar"));
}

TEST_F(FileLoop, CommandLineNameOpensWithoutPromptAndEndsAfterTheFile) {
    writeMapEntries("MAP01.DAT", sampleEntries(3), 256);
    // Esc is the whole script: it leaves the list, and nothing is there to answer a prompt. The
    // lower-case name finds MAP01.DAT through its upper-cased form.
    EditorRun editor{keys(Key::Esc), {"map01.dat"}};
    ScreenLog log(editor);
    editor.run();
    EXPECT_EQ(log.find(3, Prompt), -1);
    ASSERT_EQ(log.screens.size(), 2u); // the list, then the end
    EXPECT_TRUE(log.screens[0].rowText(1).starts_with(" IDX  OBJ"));
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "title-bar"));
}

TEST_F(FileLoop, FailedCommandLineNameLeadsToThePromptAndTheRunEndsAfterTheNextFile) {
    writeMapEntries("GOOD.DAT", sampleEntries(2), 256);
    // The space ends the pause after the error, the name answers the prompt, and Esc leaves the
    // list. No closing Enter follows, so a second prompt would find no input.
    EditorRun editor{keys(" ", "good.dat\r", Key::Esc), {"nodir/map01.dat"}};
    ScreenLog log(editor);
    editor.run();
    const int error = log.find(23, " Error accessing file!  Path not found.");
    ASSERT_GE(error, 0);
    EXPECT_TRUE(
        log.screens[std::size_t(error)].rowText(24).starts_with("Press any key to continue..."));
    EXPECT_GT(log.find(3, Prompt, error), error);
    EXPECT_GE(log.find(1, " IDX  OBJ"), 0);
    // One error sounds six tones, so exactly one was reported.
    EXPECT_EQ(editor.platform.backend.tones().size(), 6u);
}

// Several names: each opened in turn, without a prompt; one that will not open is passed by
// (its error shown); the run ends after the last.
TEST_F(FileLoop, EachNameOfTheCommandLineIsOpenedInTurn) {
    writeMapEntries("A.DAT", sampleEntries(3), 256);
    writeMapEntries("B.DAT", sampleEntries(5), 256);
    // The keys are Esc for the first list, a space for the error pause and Esc for the last list.
    EditorRun editor{keys(Key::Esc, " ", Key::Esc), {"a.dat", "nodir/x.dat", "-B.DAT"}};
    // The leading dash shows that such an argument is opened as a file name. The rename has to
    // come before the run starts.
    std::filesystem::rename("B.DAT", "-B.DAT");
    ScreenLog log(editor);
    editor.run();
    EXPECT_EQ(log.find(3, Prompt), -1);
    const int first = log.find(23, " GRIDWARD");
    const int error = log.find(23, " Error accessing file!  Path not found.");
    const int last = log.findLast(23, " GRIDWARD");
    ASSERT_GE(first, 0);
    EXPECT_GT(error, first);
    EXPECT_GT(last, error);
    // Entry n of an unscrolled list stands on row n + 1, so the third entry is on row 4 and the
    // fifth on row 6. The two numbers tell the lists of three and five entries apart.
    EXPECT_EQ(log.screens[std::size_t(first)].rowText(4).substr(0, 4), "   3");
    EXPECT_EQ(log.screens[std::size_t(last)].rowText(6).substr(0, 4), "   5");
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "title-bar"));
}

TEST_F(FileLoop, OpeningFailuresShowTheirWords) {
    struct Case {
        std::string name;
        std::string line;
    };
    std::filesystem::create_directory("adir");
    // Nothing holds the other end of this FIFO, so a plain blocking open for reading would hang
    // the test instead of failing it.
    mkfifo("afifo", 0600);
    std::filesystem::create_symlink("nodir/x.dat", "alink");
    const std::vector<Case> cases{
        {"adir", " Error accessing file!  Path/File access error."},
        {"afifo", " Error accessing file!  Bad file mode."},
        {"/dev/zero", " Error accessing file!  Bad file mode."},
        {"x*.dat", " Error accessing file!  Bad file name."},
        {"nodir/x.dat", " Error accessing file!  Path not found."},
        // A link into a missing directory: no file to create there, so no question.
        {"alink", " Error accessing file!  Path not found."},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps an earlier error out of the log. After the name and its
        // Enter, the space ends the pause and the last Enter quits at the prompt.
        EditorRun editor{keys(c.name, "\r", " ", "\r")};
        ScreenLog log(editor);
        editor.run();
        EXPECT_GE(log.find(23, c.line), 0) << c.name;
    }
}

TEST_F(FileLoop, MissingFileAnsweredNCreatesNothing) {
    EditorRun editor{keys("new.dat\r", "n", "\r")};
    ScreenLog log(editor);
    editor.run();
    EXPECT_GE(log.find(23, "File does not exist.  Create a new file? (Y/N) > "), 0);
    // Both spellings are checked because the upper-cased name is a candidate too.
    EXPECT_FALSE(std::filesystem::exists("new.dat"));
    EXPECT_FALSE(std::filesystem::exists("NEW.DAT"));
}

TEST_F(FileLoop, MissingFileAnsweredYIsCreatedEmptyAndLeftWithoutQuestion) {
    // Esc is followed directly by the Enter that quits at the prompt; no key is provided for a
    // question about unsaved changes.
    EditorRun editor{keys("new.dat\r", "y", Key::Esc, "\r")};
    ScreenLog log(editor);
    editor.run();
    // The name as typed is used, since NEW.DAT does not exist.
    ASSERT_TRUE(std::filesystem::exists("new.dat"));
    // Creating the file stores nothing in it: without a save it stays at zero bytes, although the
    // list shows one empty entry.
    EXPECT_EQ(std::filesystem::file_size("new.dat"), 0u);
    const int list = log.find(1, " IDX  OBJ");
    ASSERT_GE(list, 0);
    EXPECT_EQ(log.screens[std::size_t(list)].rowText(2).substr(0, 70),
              "   1    0                                      0     0    00: FF 00 00");
    EXPECT_EQ(log.find(23, "Exit without"), -1);
}

TEST_F(FileLoop, EmptyFileLoadsAsOneEmptyEntryWithoutQuestion) {
    ASSERT_TRUE(writeFileBytes("EMPTY.DAT", {}));
    EditorRun editor{keys("S", Key::Esc), {"EMPTY.DAT"}};
    ScreenLog log(editor);
    editor.run();
    EXPECT_EQ(log.find(23, "File does not exist.  Create a new file? (Y/N) > "), -1);
    EXPECT_GE(log.find(23, " 1 objects saved to EMPTY.DAT"), 0);
    // The save grows the file from 0 to 256 bytes: the empty entry's FF 00 00 comes first and
    // zeros fill the rest.
    Bytes expected(256, 0);
    expected[0] = 0xFF;
    EXPECT_EQ(readFileBytes("EMPTY.DAT"), expected);
}

TEST_F(FileLoop, UpperCasedNameIsUsedWhenItExistsElseTheNameAsTyped) {
    writeMapEntries("MAP01.DAT", {{3, 1, 1}}, 256);
    writeMapEntries("map02.dat", {{5, 2, 2}}, 256);
    // Each save is followed by an Esc without an answer, since a saved list is left without a
    // question.
    EditorRun editor{keys("map01.dat\r", "S", Key::Esc, "map02.dat\r", "S", Key::Esc, "\r")};
    ScreenLog log(editor);
    editor.run();
    EXPECT_GE(log.find(23, " 1 objects saved to MAP01.DAT"), 0);
    // The message shows the name in upper case even though the file written is map02.dat.
    EXPECT_GE(log.find(23, " 1 objects saved to MAP02.DAT"), 0);
    // These two checks need a file system that tells case apart; on one that does not, either
    // spelling would be found.
    EXPECT_FALSE(std::filesystem::exists("MAP02.DAT"));
    EXPECT_FALSE(std::filesystem::exists("map01.dat"));
    EXPECT_EQ(readFileBytes("map02.dat").value().at(0), 5);
}

TEST_F(FileLoop, ClipboardCarriesOverToTheNextFile) {
    writeMapEntries("A.DAT", {{3, 10, 20}, {5, 30, 40}}, 256);
    writeMapEntries("B.DAT", {{17, 1, 2}}, 256);
    // Del takes entry 1 of A, and the "y" confirms leaving the changed list unsaved. Ins then puts
    // that entry in front of B's only one, and S stores the result.
    EditorRun editor{
        keys("a.dat\r", Key::Del, Key::Esc, "y", "b.dat\r", Key::Ins, "S", Key::Esc, "\r")};
    editor.run();
    const Bytes b = readFileBytes("B.DAT").value();
    // An entry takes three bytes: 3, 10, 20 from A come before B's 17, 1, 2, and the byte after
    // them is 0.
    EXPECT_EQ((Bytes{b[0], b[1], b[2], b[3], b[4], b[5], b[6]}), (Bytes{3, 10, 20, 17, 1, 2, 0}));
    // A was left without saving.
    EXPECT_EQ(readFileBytes("A.DAT").value().at(0), 3);
}

TEST_F(FileLoop, SecondFileReplacesTheList) {
    writeMapEntries("A.DAT", sampleEntries(30), 256);
    writeMapEntries("B.DAT", sampleEntries(2), 256);
    // End scrolls the long list and E with three empty answers edits its last entry, so A leaves a
    // moved window behind. The "y" answers the question on leaving.
    EditorRun editor{keys("a.dat\r", Key::End, "E", "\r\r\r", Key::Esc, "y", "b.dat\r")};
    editor.platform.backend.addKeys(keys(Key::Esc, "\r"));
    ScreenLog log(editor);
    editor.run();
    const int second = log.findLast(1, " IDX  OBJ");
    ASSERT_GE(second, 0);
    EXPECT_EQ(editor.app.list.count, 2);
    // Row 4 is the place of entry 3, one past B's two, so text there would be left over from A.
    EXPECT_EQ(log.screens[std::size_t(second)].rowText(4).substr(0, 10), "          ");
}

TEST_F(FileLoop, DisplaySchemeCarriesOverToTheNextFile) {
    writeMapEntries("A.DAT", {{5, 1, 1}}, 256);
    writeMapEntries("B.DAT", {{5, 2, 2}}, 256);
    EditorRun editor{keys("a.dat\r", "D", Key::Esc, "b.dat\r", Key::Esc, "\r")};
    ScreenLog log(editor);
    editor.run();
    // Both files show this heading, so the last match is needed to look at B's list rather than
    // A's.
    const int second = log.findLast(1, " IDX  OBJ");
    ASSERT_GE(second, 0);
    EXPECT_EQ(log.screens[std::size_t(second)].rowText(2).substr(0, 37),
              "   1    2  Building, Green Blockhouse");
    EXPECT_TRUE(log.screens[std::size_t(second)].rowText(23).starts_with(
        " GRIDWARD - A.00.00 -- Type H for Help.       [EGA] "));
    EXPECT_EQ(editor.app.catalogue.currentScheme, 2);
}

TEST_F(FileLoop, TheInputClosingEndsTheRunWithoutWriting) {
    writeMapEntries("MAP.DAT", sampleEntries(3), 256);
    const Bytes before = readFileBytes("MAP.DAT").value();
    // An edit asks for three values and the script stops after the first, so the input ends in the
    // middle of the entry.
    EditorRun editor{keys("E", "1\r"), {"MAP.DAT"}};
    runProgram(editor.app);
    EXPECT_TRUE(editor.platform.backend.ranOut());
    EXPECT_EQ(readFileBytes("MAP.DAT"), before);
    EXPECT_TRUE(matchesGoldenScreen(editor.screen(), "title-bar"));
}

} // namespace
} // namespace gridward
