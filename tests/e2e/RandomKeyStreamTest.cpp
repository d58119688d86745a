// A long random stream of keys, with answers to every question, over maps of every size,
// mouse presses, releases, drags and wheel notches among them, pastes (on the list window,
// where they are refused, and as typed answers), terminal strings and resizes (to absurd
// sizes too); every command of the command table comes in it, and the session's model
// checks the list, the screen and the file after every event.
#include "app/CommandTable.h"
#include "console/Keys.h"
#include "support/SessionChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>
#include <string_view>

namespace gridward {
namespace {

constexpr long StreamKeys = 100000; // events of the key loop, answers not counted
constexpr int KeysPerMap = 2500;
constexpr std::uint32_t StreamSeed = 20240611; // GRIDWARD_STREAM_SEED sets another

class KeyStream {
  public:
    explicit KeyStream(std::uint32_t seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A map of count records with random codes and coordinates; sometimes a closing
    // record and bytes after it, sometimes a short last record.
    Bytes map(int count) {
        Bytes bytes;
        for (int i = 0; i < count; ++i) {
            bytes.push_back(static_cast<unsigned char>(1 + below(255)));
            bytes.push_back(static_cast<unsigned char>(below(256)));
            bytes.push_back(static_cast<unsigned char>(below(256)));
        }
        switch (below(4)) {
        case 0: // a closing record, then whatever follows
            bytes.push_back(0);
            for (int i = below(300); i > 0; --i) {
                bytes.push_back(static_cast<unsigned char>(below(256)));
            }
            break;
        case 1: // the last record cut short
            if (count > 1 && bytes.size() % 3 == 0) {
                bytes.resize(bytes.size() - static_cast<std::size_t>(1 + below(2)));
            }
            break;
        default:
            break;
        }
        return bytes;
    }

    // One key of the key loop with the answers its command asks for. pasteBias tips the
    // balance of cuts and pastes, so the list wanders between 1 and 190 entries.
    KeyScript next(int pasteBias) {
        if (below(10) == 0) {
            return fromTable();
        }
        if (below(12) == 0) {
            return groupKeys();
        }
        if (below(7) == 0) {
            return mouse();
        }
        const int roll = below(1000);
        if (roll < 420) {
            static constexpr int Moves[] = {Scan::PgDn, Scan::PgUp, Scan::Home,
                                            Scan::End,  Scan::Up,   Scan::Down};
            const int move = roll < 300 ? (below(2) == 0 ? Scan::Up : Scan::Down) : Moves[below(6)];
            return {extendedKey(move)};
        }
        if (roll < 520 + pasteBias) {
            return {below(4) == 0 ? extendedKey(Scan::AltB) : extendedKey(Scan::Ins)};
        }
        if (roll < 620) {
            return {below(4) == 0 ? extendedKey(Scan::AltC) : extendedKey(Scan::Del)};
        }
        if (roll < 720) {
            KeyScript script = keys(below(2) == 0 ? "E" : "e");
            appendAnswer(script, objectAnswer());
            appendAnswer(script, coordinateAnswer());
            appendAnswer(script, coordinateAnswer());
            return script;
        }
        if (roll < 760) {
            return keys(below(2) == 0 ? "S" : "s");
        }
        if (roll < 770) {
            return keys("Q", " "); // and the key that ends the pause
        }
        if (roll < 800) {
            return keys(EscChar, below(2) == 0 ? "Y" : "n");
        }
        if (roll < 830) {
            return keys("D");
        }
        if (roll < 845) {
            return keys(below(2) == 0 ? "O" : "H", "x");
        }
        if (roll < 848) {
            return keys("P");
        }
        if (roll < 855) {
            return keys("C");
        }
        if (roll < 870) {
            return keys(Paste{pastedText()});
        }
        if (roll < 885) {
            return {KeyboardInput::terminalBytes(terminalBytes())};
        }
        if (roll < 930) {
            // U and R, often in runs, so the history is walked both ways.
            return keys(std::string(static_cast<std::size_t>(1 + below(4)), "UuRr"[below(4)]));
        }
        if (roll < 938) {
            if (below(10) != 0) {
                return {KeyboardInput::resizedTo(terminalSize())};
            }
            // An absurd size for one key (the model then is at its bounds: slow to check).
            static constexpr TerminalSize Absurd[] = {{32768, 80}, {25, 40000}, {10000, 10000}};
            return {KeyboardInput::resizedTo(Absurd[below(3)]), extendedKey(Scan::Down),
                    KeyboardInput::resizedTo(terminalSize())};
        }
        return {otherKey()};
    }

  private:
    // A key of a command of the table, any of them, with what the command asks.
    KeyScript fromTable() {
        std::vector<const Command*> keyed;
        for (const Command& command : commandTable()) {
            if (command.gesture == Gesture::None) {
                keyed.push_back(&command);
            }
        }
        const Command& command = *keyed[static_cast<std::size_t>(below(int(keyed.size())))];
        int count = 0;
        while (count < int(command.keys.size()) && command.keys[std::size_t(count)] != NoKeyCode) {
            ++count;
        }
        const int code = command.keys[static_cast<std::size_t>(below(count))];
        KeyScript script;
        if (code >= 1000) {
            script.push_back(shiftedKey(code - 1000));
        } else if (code >= 500) {
            script.push_back(characterKey(static_cast<char>(code - 500)));
        } else {
            script.push_back(extendedKey(code));
        }
        switch (CheckedSession::answersOf(command.name)) {
        case CommandAnswers::Entry:
            appendAnswer(script, objectAnswer());
            appendAnswer(script, coordinateAnswer());
            appendAnswer(script, coordinateAnswer());
            break;
        case CommandAnswers::Number:
            appendAnswer(script, below(4) == 0 ? std::string{} : std::to_string(below(200)));
            break;
        case CommandAnswers::YesNo:
            appendKeys(script, below(2) == 0 ? "Y" : "n");
            break;
        case CommandAnswers::Pause:
            appendKeys(script, " ");
            break;
        case CommandAnswers::AnyKey:
            appendKeys(script, "x");
            break;
        case CommandAnswers::Name:
            appendName(script);
            break;
        case CommandAnswers::NameAndReplace:
            appendName(script);
            appendKeys(script, below(2) == 0 ? "Y" : "n"); // a key of its own when not asked
            break;
        case CommandAnswers::None:
            break;
        }
        return script;
    }

    // The keys of the work on groups, marks most often, so that groups are there to move,
    // cut, paste, turn and write.
    KeyScript groupKeys() {
        static constexpr std::string_view Letters[] = {"M", "m", "M", "A", "a", "N",
                                                       "Y", "|", "_", "<", ">"};
        switch (below(8)) {
        case 0: {
            KeyScript script = keys("I");
            appendName(script);
            return script;
        }
        case 1: {
            KeyScript script = keys("W");
            appendName(script);
            appendKeys(script, below(2) == 0 ? "Y" : "n");
            return script;
        }
        case 2:
            return keys(Paste{objectLines()});
        case 3: {
            static constexpr int Arrows[] = {Scan::Left, Scan::Right, Scan::Up, Scan::Down};
            return {shiftedKey(Arrows[below(4)])};
        }
        default:
            return keys(std::string(Letters[std::size_t(below(int(std::size(Letters))))]));
        }
    }

    // A kit's name, from a few so that what W writes I reads; sometimes Esc, or nothing.
    void appendName(KeyScript& script) {
        switch (below(6)) {
        case 0:
            appendKeys(script, EscChar);
            return;
        case 1:
            appendAnswer(script, "");
            return;
        default:
            appendAnswer(script, "kit" + std::to_string(below(3)));
            return;
        }
    }

    // Lines of objects as `gridward-map text` writes them, now and then one that is not.
    std::string objectLines() {
        static constexpr std::string_view Lines[] = {
            "5 Hangar, N/S, Red: X 10, Y 20\n", "9 Runway, N/S, Red/Blue: X 128, Y 200\n",
            "0 unknown code 255: X 0, Y 0\n", "22 Mountain, Small White Pyramid: X 3, Y 4\r\n",
            "18 River, SW/NE, Blue/Black: X 250, Y 6\n"};
        std::string text;
        for (int i = 1 + below(4); i > 0; --i) {
            text += Lines[std::size_t(below(int(std::size(Lines))))];
        }
        if (below(5) == 0) {
            text += "not an object\n";
        }
        return text;
    }

    // A place on the list's rows, or anywhere a plan may stand.
    int listRow() { return 1 + below(23); }
    int listColumn() { return 1 + below(80); }
    int planRow() { return 1 + below(50); }
    int planColumn() { return 82 + below(220); }

    KeyboardInput report(MouseEvent::Action action, int row, int column, int button = 0) {
        // Presses come close enough for a double click now and then.
        clockMs_ += below(3) == 0 ? below(300) : 400 + below(3000);
        return mouseReport(action, row, column, clockMs_, button);
    }

    // Mouse reports as a user gives them: clicks on rows and on the plan, double clicks
    // (with answers for the edit they may start), wheel notches, drags of a glyph that end
    // with a release, Esc or another key, and stray reports.
    KeyScript mouse() {
        using Action = MouseEvent::Action;
        switch (below(7)) {
        case 0:
        case 1: {
            const int row = listRow();
            const int column = listColumn();
            KeyScript script{report(Action::Press, row, column),
                             report(Action::Release, row, column)};
            if (below(3) == 0) {
                script.push_back(mouseReport(Action::Press, row, column, clockMs_ + 50));
                script.push_back(mouseReport(Action::Release, row, column, clockMs_ + 60));
                clockMs_ += 60;
                appendAnswer(script, objectAnswer());
                appendAnswer(script, coordinateAnswer());
                appendAnswer(script, coordinateAnswer());
            }
            return script;
        }
        case 2: {
            const int row = planRow();
            const int column = planColumn();
            return {report(Action::Press, row, column), report(Action::Release, row, column)};
        }
        case 3: {
            KeyScript script;
            for (int i = 1 + below(3); i > 0; --i) {
                script.push_back(report(below(2) == 0 ? Action::WheelUp : Action::WheelDown,
                                        listRow(), below(2) == 0 ? listColumn() : planColumn()));
            }
            return script;
        }
        case 4:
        case 5: {
            int row = planRow();
            int column = planColumn();
            KeyScript script{report(Action::Press, row, column)};
            for (int i = 1 + below(6); i > 0; --i) {
                row = std::max(1, row + below(9) - 4);
                column = std::max(1, column + below(17) - 8);
                script.push_back(report(Action::Motion, row, column));
            }
            switch (below(4)) {
            case 0:
                script.push_back(characterKey(EscChar)); // puts it back
                break;
            case 1:
                script.push_back(extendedKey(Scan::Down)); // lets it go, then moves the bar
                break;
            default:
                script.push_back(report(Action::Release, row, column));
                break;
            }
            return script;
        }
        default: {
            static constexpr Action Stray[] = {Action::Motion, Action::Release, Action::Press,
                                               Action::Other};
            return {report(Stray[below(4)], planRow(), below(2) == 0 ? listColumn() : planColumn(),
                           below(4))};
        }
        }
    }

    // A typed line: its characters, sometimes with an edit in the middle, or pasted (with a
    // line end, which does not end the line), then Enter.
    void appendAnswer(KeyScript& script, const std::string& text) {
        if (!text.empty() && text.find('\r') == std::string::npos && below(6) == 0) {
            appendKeys(script, Paste{text + (below(2) == 0 ? "\n" : "")});
            appendKeys(script, EnterChar);
            return;
        }
        appendKeys(script, text);
        if (!text.empty() && below(8) == 0) {
            appendKeys(script, "Z");
            appendKeys(script, BackspaceChar);
        }
        appendKeys(script, EnterChar);
    }

    std::string objectAnswer() {
        switch (below(6)) {
        case 0:
            return ""; // keeps the object
        case 1:        // refused (out of range, or reads as 0), then a good one
            return std::to_string(40 + below(100)) + "\r" + std::to_string(1 + below(31));
        case 2:
            return std::to_string(below(31)) + ".5";
        default:
            return std::to_string(1 + below(31));
        }
    }

    std::string coordinateAnswer() {
        switch (below(8)) {
        case 0:
            return "";
        case 1:
            return std::to_string(below(255)) + ".5";
        case 2:
            return "&H" + std::string(1, "0123456789ABCDEF"[below(16)]) + "F";
        case 3:
            return "300\r" + std::to_string(below(256)); // out of range, asked again
        case 4:
            return "2.547e2";
        default:
            return std::to_string(below(256));
        }
    }

    // Text as a user might paste by mistake: command letters, line ends, a shell command.
    std::string pastedText() {
        static constexpr std::string_view Pieces[] = {
            "c", "C\n", "touch PWNED\n", "q", "e12\r", "\x1b", "S", "y", "\xC3\xA9", " "};
        std::string text;
        for (int i = below(8); i > 0; --i) {
            text += Pieces[static_cast<std::size_t>(below(static_cast<int>(std::size(Pieces))))];
        }
        return text;
    }

    // What a terminal sends that is not a key, or is one in another form: its strings and
    // reports, mouse reports of every encoding, focus changes, modern keyboard protocols,
    // sometimes cut short.
    std::string terminalBytes() {
        static constexpr std::string_view Pieces[] = {"\x1b]11;rgb:cccc/dddd/eeee\x07",
                                                      "\x1bXsos\x1b\\",
                                                      "\x1b]0;hello",
                                                      "\x1b_Gi=1;quit\x1b\\",
                                                      "\x9d"
                                                      "0;y\x9c",
                                                      "\x1bP1$r0m\x1b\\",
                                                      "\x1b[?1;2c",
                                                      "\x1b[?69;1$y",
                                                      "\x1b[I",
                                                      "\x1b[O",
                                                      "\x1b[M C5",
                                                      "\x1b[M#y5",
                                                      "\x1b[<0;35;7M",
                                                      "\x1b[<0;35;7m",
                                                      "\x1b[<64;10;10M",
                                                      "\x1b[32;51;7M",
                                                      "\x1b[99;3u",
                                                      "\x1b[13u",
                                                      "\x1b[27;3;99~",
                                                      "\x1b[M",
                                                      "\x1b[200~x\x1b[201~Dc\x1b[201~",
                                                      "y",
                                                      "\x1b"};
        std::string bytes;
        for (int i = 1 + below(3); i > 0; --i) {
            bytes += Pieces[static_cast<std::size_t>(below(static_cast<int>(std::size(Pieces))))];
        }
        return bytes;
    }

    // Sizes a terminal has.
    TerminalSize terminalSize() {
        static constexpr TerminalSize Sizes[] = {{25, 80},  {24, 80},  {25, 128},
                                                 {50, 160}, {60, 300}, {24, 127}};
        return Sizes[static_cast<std::size_t>(below(static_cast<int>(std::size(Sizes))))];
    }

    PcKey otherKey() {
        switch (below(5)) {
        case 0: {
            // Sometimes a Shift+arrow, which moves the entry; Ctrl+arrows come among the rest.
            static constexpr int Arrows[] = {Scan::Left, Scan::Right, Scan::Up, Scan::Down};
            return below(3) == 0 ? shiftedKey(Arrows[below(4)]) : extendedKey(below(256));
        }
        case 1:
            return characterKey(static_cast<char>(1 + below(31))); // control characters
        case 2:
            return characterKey("\xC3\xA9"); // a key that is not ASCII
        default:
            return characterKey(static_cast<char>(32 + below(95)));
        }
    }

    std::mt19937 random_;
    long clockMs_ = 0; // the mouse's clock
};

std::uint32_t streamSeed() {
    const char* given = std::getenv("GRIDWARD_STREAM_SEED");
    return given != nullptr ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10))
                            : StreamSeed;
}

// The model has a step for every command of the table, so the stream checks each of them.
TEST(RandomKeyStream, TheModelHasAStepForEveryCommand) {
    for (const Command& command : commandTable()) {
        EXPECT_NE(CheckedSession::stepOf(command.name), nullptr) << command.name;
    }
}

TEST(RandomKeyStream, EveryKeyKeepsTheWindowTheScreenAndTheFileRight) {
    const std::uint32_t seed = streamSeed();
    KeyStream stream(seed);
    TempDir dir(TempDir::Place::Memory);
    ASSERT_FALSE(dir.path().empty());
    long keys = 0;
    int maps = 0;
    // The first maps are the extremes: one entry, and a full list.
    for (int count : {1, ListCapacity}) {
        CheckedSession session(dir.path());
        ASSERT_EQ(session.open(stream.map(count)), "");
        for (int i = 0; i < KeysPerMap; ++i) {
            session.addKeys(stream.next(count == 1 ? -80 : 80));
        }
        ASSERT_EQ(session.runKeys(), "") << "map of " << count << " entries, seed " << seed;
        keys += session.keysRun();
        ++maps;
    }
    while (keys < StreamKeys) {
        const int count = 1 + stream.below(ListCapacity);
        CheckedSession session(dir.path());
        ASSERT_EQ(session.open(stream.map(count)), "");
        const int pasteBias = stream.below(161) - 80;
        for (int i = 0; i < KeysPerMap; ++i) {
            session.addKeys(stream.next(pasteBias));
        }
        ASSERT_EQ(session.runKeys(), "")
            << "map " << maps + 1 << " of " << count << " entries, seed " << seed
            << " (GRIDWARD_STREAM_SEED=" << seed << " runs it again)";
        keys += session.keysRun();
        ++maps;
    }
    EXPECT_GE(keys, StreamKeys);
    std::printf("%ld events over %d maps, seed %u\n", keys, maps, seed);
}

} // namespace
} // namespace gridward
