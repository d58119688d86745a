#include "console/Keys.h"
#include "support/EditorRun.h"

#include <gtest/gtest.h>

#include "console/BracketedPaste.h"

#include <fstream>
#include <sstream>

namespace gridward {
namespace {

struct TerminalString {
    std::string name;
    std::string bytes;
};

// tests/fixtures/terminal-strings.txt: a name, a tab, the bytes in hex, a line each.
std::vector<TerminalString> terminalStrings() {
    std::ifstream in(std::string(GRIDWARD_FIXTURES) + "/terminal-strings.txt");
    std::vector<TerminalString> strings;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (line.starts_with('#') || tab == std::string::npos) {
            continue;
        }
        TerminalString string{line.substr(0, tab), {}};
        std::istringstream hex(line.substr(tab + 1));
        unsigned int byte = 0;
        while (hex >> std::hex >> byte) {
            string.bytes += static_cast<char>(byte);
        }
        strings.push_back(string);
    }
    return strings;
}

// The editor on a map of 20 entries, driven one command at a time.
struct StringRun : ::testing::Test {
    void SetUp() override {
        writeMapEntries(dir.file("MAP.DAT"), sampleEntries(20), 256);
        editor.openList(dir.file("MAP.DAT"));
    }
    HeadlessBackend& backend() { return editor.platform.backend; }

    TempDir dir;
    EditorRun editor;
};

KeyboardInput sent(const std::string& bytes) {
    return KeyboardInput::terminalBytes(bytes);
}

// Each of 36 terminal strings in turn: on the list it runs no command (the key behind it
// does), at the exit question it is no answer (the N behind it is), at a prompt nothing of
// it is typed (the entry keeps its values).
TEST_F(StringRun, TerminalStringsRunNothingAndAnswerNothing) {
    const std::vector<TerminalString> strings = terminalStrings();
    ASSERT_EQ(strings.size(), 36u);
    const MapObject first = editor.app.list.entry(1);
    for (const TerminalString& string : strings) {
        SCOPED_TRACE(string.name);
        editor.press(sent(string.bytes), keys(Key::Home));
        editor.press(sent(string.bytes), keys(Key::Down));
        EXPECT_EQ(editor.app.list.cursor, 2);
        EXPECT_EQ(editor.app.catalogue.currentScheme, 1);
        editor.press(Key::Up);

        editor.press("E", keys(sent(string.bytes), Key::Enter, sent(string.bytes), Key::Enter,
                               sent(string.bytes), Key::Enter));
        EXPECT_EQ(editor.app.list.entry(1), first);

        editor.press(Key::Del);
        editor.press(characterKey(Key::Esc), keys(sent(string.bytes), "N"));
        EXPECT_FALSE(editor.app.loop.leaveFile);
        EXPECT_EQ(backend().keysLeft(), 0u);
        editor.press(Key::Ins);
    }
    EXPECT_EQ(backend().interpreterRuns(), 0);
    EXPECT_TRUE(backend().printerBytes().empty());
}

// A click whose bytes spell commands (X10: column 35 is C, 51 S, 49 Q, 89 y) is one event,
// never its bytes as keys, and no answer; on the list it moves the bar to the row clicked.
TEST_F(StringRun, MouseReportsAreNeverTheirBytesAsKeys) {
    for (const char column : {'C', 'S', 'Q', 'y', 'D', 'H', 'O', 'P', 'E', 'Y'}) {
        SCOPED_TRACE(column);
        const std::string click = std::string("\x1b[M ") + column + "5";
        const std::string sgr = "\x1b[<0;" + std::to_string(column - 32) + ";21M";
        editor.press(Key::Del);
        editor.press(characterKey(Key::Esc), keys(sent(click), sent(sgr), "N"));
        EXPECT_FALSE(editor.app.loop.leaveFile);
        EXPECT_EQ(backend().keysLeft(), 0u);
        editor.press(Key::Ins);
        editor.press(sent(click)); // row 21: the bar on its entry (column 89 is off the list)
        EXPECT_EQ(backend().keysLeft(), 0u);
        EXPECT_EQ(editor.app.list.cursor, column - 32 <= 80 ? 20 : 1);
        editor.press(Key::Home);
    }
    EXPECT_EQ(backend().interpreterRuns(), 0);
    EXPECT_EQ(editor.app.catalogue.currentScheme, 1);
}

// The text "x ESC[201~ D c" pasted: one paste, one refused key; D and c do nothing.
TEST_F(StringRun, APasteThatHoldsTheEndMarkIsOnePaste) {
    editor.press(sent(bracketedPaste("x \x1b[201~ D c")));
    EXPECT_EQ(backend().keysLeft(), 0u);
    EXPECT_EQ(editor.app.catalogue.currentScheme, 1);
    EXPECT_EQ(backend().interpreterRuns(), 0);
}

} // namespace
} // namespace gridward
