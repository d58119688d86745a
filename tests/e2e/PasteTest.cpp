// Pasted text on the headless platform: on the list window and at a yes/no question it is
// one refused key whatever it holds; in a prompt it is typed into the line as text.
#include "console/HeadlessBackend.h"
#include "console/Keys.h"
#include "support/EditorRun.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

class Paste_ : public ::testing::Test {
  protected:
    void SetUp() override {
        writeMapEntries(dir.file("MAP.DAT"), sampleEntries(3));
        editor.openList(dir.file("MAP.DAT"));
    }

    TempDir dir;
    EditorRun editor;
};

TEST_F(Paste_, OnTheListWindowIsOneRefusalAndRunsNoCommand) {
    const ObjectList before = editor.app.list;
    const TextScreen screenBefore = editor.screen();
    // Command letters, Del and Esc, a shell command and its line end: none of it acts.
    editor.press(keys(Paste{"c\ntouch PWNED\nexit\ndEsQ\x1b[3~\x1b"}));
    EXPECT_EQ(editor.platform.backend.interpreterRuns(), 0);
    EXPECT_EQ(editor.app.list.count, before.count);
    EXPECT_EQ(editor.app.list.cursor, before.cursor);
    EXPECT_FALSE(editor.app.list.modified);
    EXPECT_FALSE(editor.app.loop.leaveFile);
    EXPECT_EQ(editor.platform.backend.tones().size(), 2u); // one two-tone alert
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(editor.screen().rowText(row), screenBefore.rowText(row)) << "row " << row;
    }
}

TEST_F(Paste_, AtAYesNoQuestionIsNoAnswer) {
    editor.press(extendedKey(Scan::Del));
    // A pasted "y" would lose the change: it is refused like an extended key (NUL, then its
    // scan code, each a wrong key), and the question waits on.
    editor.press(std::string{EscChar}, keys(Paste{"y"}, "n"));
    EXPECT_FALSE(editor.app.loop.leaveFile);
    EXPECT_TRUE(editor.app.list.modified);
    EXPECT_EQ(editor.platform.backend.tones().size(), 4u);
}

TEST_F(Paste_, InAPromptIsTypedTextWithoutItsControlCharacters) {
    // The pasted line end neither ends the line nor starts the next question.
    editor.press("e", keys(Paste{"1\n2"}, "\r", Paste{"\t3.5"}, "\r", "\r"));
    EXPECT_EQ(editor.app.list.entry(1).code, editor.app.catalogue.codeOfNumber[12]);
    EXPECT_EQ(editor.app.list.entry(1).x, 3.5f);
    EXPECT_EQ(editor.platform.backend.bellCount(), 2); // one for each paste that lost a byte
    EXPECT_TRUE(scriptUsedUp(editor.platform));
}

} // namespace
} // namespace gridward
