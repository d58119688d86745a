#include "console/Keys.h"
#include "support/EditorRun.h"

#include <gtest/gtest.h>

#include "console/BracketedPaste.h"

#include <filesystem>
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

// Pasted text that holds an end mark with commands behind it, handed over in two reads as tmux
// hands a long paste over (pieces of 4,095 bytes: the first ends right after the text's end
// mark) or as a slow link splits it (100 bytes, then the rest): no command of it runs, and
// the map on disk and the list stay as they were.
TEST(HiddenEndMark, APasteSplitAfterItRunsNoCommand) {
    struct Attack {
        const char* name;
        const char* commands;
    };
    for (const Attack attack :
         {Attack{"edit and save", "e1\r0\r0\rs"}, Attack{"quit with a save", "q"},
          Attack{"scheme, interpreter, save", "dcs"}}) {
        const std::string paste =
            bracketedPaste(std::string(4083, 'A') + "\x1b[201~" + attack.commands);
        for (const std::size_t cut : {std::size_t{4095}, std::size_t{100}}) {
            SCOPED_TRACE(std::string(attack.name) + ", first read " + std::to_string(cut));
            TempDir dir;
            writeMapEntries(dir.file("MAP.DAT"), sampleEntries(3), 256);
            const Bytes before = readFileBytes(dir.file("MAP.DAT")).value();
            // An edit not saved, the paste, then Esc: the question comes, and is answered Y.
            EditorRun editor{keys("E", "\r", "\r", "99\r", sent(paste.substr(0, cut)),
                                  sent(paste.substr(cut)), Key::Esc, "y"),
                             {dir.file("MAP.DAT")}};
            editor.run();
            EXPECT_EQ(readFileBytes(dir.file("MAP.DAT")), before);
            EXPECT_EQ(editor.platform.backend.interpreterRuns(), 0);
            EXPECT_EQ(editor.app.catalogue.currentScheme, 1);
        }
    }
}

// Kitty's key releases, sent after every press by a terminal that an earlier program left in
// that protocol, are no keys: a press and release of Down moves one entry, and the release
// of y answers no question.
TEST(KeyRelease, IsNoKeyAndNoAnswer) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(6), 256);
    const std::string down = "\x1b[B\x1b[1;1:3B";
    EditorRun editor{keys(sent(down), sent(down), "E", "\r", "\r", "99\r", "S", Key::Esc),
                     {dir.file("MAP.DAT")}};
    editor.run();
    EXPECT_EQ(readFileBytes(dir.file("MAP.DAT")).value()[2 * 3 + 2],
              99); // entry 3: code, X, Y a byte each

    const std::string releaseOfY = "\x1b[121;1:3u";
    EditorRun create{keys(dir.file("new.dat") + "\r", sent(releaseOfY), "n", "\r")};
    create.run();
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.dat")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("NEW.DAT")));
}

TEST_F(StringRun, AKeyReleaseDoesNotAnswerTheExitQuestion) {
    editor.press(Key::Del);
    editor.press(characterKey(Key::Esc), keys(sent("\x1b[121;1:3u"), sent("\x1b[121;1:3u"), "N"));
    EXPECT_FALSE(editor.app.loop.leaveFile);
    EXPECT_EQ(backend().keysLeft(), 0u);
}

// A terminal's replies (a cursor position report meant for another program on the same
// terminal, and other sequences no key sends) close no page and ring no bell.
TEST_F(StringRun, RepliesCloseNoPageAndRingNoBell) {
    const std::vector<std::string> replies = {
        "\x1b[12;40R",
        "\x1b[200;201~",
        "\x1b[Y",
        "\x1b[N",
        "\x9b"
        "12;40R",
        "\x9b"
        "200;201~",
        "\x9b"
        "Y",
        "\x9b"
        "N",
    };
    for (const char* page : {"H", "O"}) {
        for (const std::string& reply : replies) {
            SCOPED_TRACE(std::string(page) + " " + ::testing::PrintToString(reply));
            const int bells = backend().bellCount();
            const std::size_t tones = backend().tones().size();
            // The page closes on the space, not on the reply before it.
            editor.press(page, keys(sent(reply), sent(reply), " "));
            EXPECT_EQ(backend().keysLeft(), 0u);
            EXPECT_EQ(backend().bellCount(), bells);
            EXPECT_EQ(backend().tones().size(), tones);
            EXPECT_EQ(editor.row(23), editor.app.catalogue.statusTitle);
        }
    }
}

} // namespace
} // namespace gridward
