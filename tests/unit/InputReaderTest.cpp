#include "console/InputReader.h"

#include "console/Keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace gridward {
namespace {

// Everything a reader makes of bytes fed as one read, the input pausing at the end.
std::vector<InputEvent> readAll(InputReader& reader, const std::vector<std::string>& reads) {
    std::vector<InputEvent> events;
    for (const std::string& bytes : reads) {
        // Each read is drained before the next is fed, so a sequence cut between two reads really
        // meets the reader in pieces.
        reader.feed(bytes);
        while (std::optional<InputEvent> event = reader.next()) {
            events.push_back(*event);
        }
    }
    // One pause may settle only part of what is held, so pausing goes on while something is
    // pending. The limit of 8 turns a reader that never settles into a failed expectation below
    // instead of an endless loop.
    for (int pauses = 0; reader.pending() && pauses < 8; ++pauses) {
        reader.pause();
        while (std::optional<InputEvent> event = reader.next()) {
            events.push_back(*event);
        }
    }
    EXPECT_FALSE(reader.pending());
    return events;
}

// Starts from a fresh reader, so nothing is carried over from an earlier case.
std::vector<InputEvent> readAll(const std::vector<std::string>& reads) {
    InputReader reader;
    return readAll(reader, reads);
}

InputEvent key(PcKey pc) {
    return InputEvent::ofKey(pc);
}

// Takes column before row, the order in which the reports send them, while MouseEvent holds row
// first: "\x1b[<0;35;7M" is column 35, row 7.
InputEvent mouse(MouseEvent::Action action, int button, int column, int row, int modifiers = 0) {
    return InputEvent::ofMouse(MouseEvent{action, button, row, column, modifiers});
}

InputEvent focus(bool in) {
    InputEvent event = InputEvent::ofKind(InputKind::Focus);
    event.focusIn = in;
    return event;
}

// String carries no text, since what a terminal string says is not kept. Report is bare here too,
// but a real one holds its bytes, so a test must fill in text before comparing. Refused is still a
// key event, with the scan code for keys that have no PC value.
const InputEvent String = InputEvent::ofKind(InputKind::TerminalString);
const InputEvent Report = InputEvent::ofKind(InputKind::Report);
const InputEvent Refused = InputEvent::ofKey(extendedKey(UnknownKeyScanCode));
using Action = MouseEvent::Action;

// One form a terminal sends, without the letter the loop adds behind it, and the single event it
// must give.
struct Case {
    const char* name;
    std::string bytes;
    InputEvent event;
};

// Every form of string a terminal sends, with the event it is.
std::vector<Case> terminalForms() {
    return {
        // Terminal strings, to BEL or ST, in 7-bit and 8-bit forms.
        {"osc bel", "\x1b]11;rgb:cccc/dddd/eeee\x07", String},
        {"osc st", "\x1b]0;hello\x1b\\", String},
        {"dcs", "\x1bP1$r0m\x1b\\", String},
        {"apc", "\x1b_Gi=1;quit\x1b\\", String},
        {"pm", "\x1b^privacy message\x1b\\", String},
        {"sos", "\x1bXsos\x1b\\", String},
        {"8-bit osc",
         "\x9d"
         "0;title\x9c",
         String},
        {"8-bit dcs", "\x90qsixel\x9c", String},
        {"8-bit apc", "\x9fGi=1\x07", String},
        {"8-bit pm", "\x9ehi\x9c", String},
        {"8-bit sos", "\x98hi\x9c", String},
        {"osc with utf-8", "\x1b]2;\xd0\x9c\xc3\xbc\x07", String}, // 0x9c inside a letter
        // CSI sequences whole, whatever the final byte.
        {"device attributes", "\x1b[?1;2c", Report},
        {"mode report", "\x1b[?69;1$y", Report},
        {"cursor style", "\x1b[1 q", Report},
        {"status report", "\x1b[0n", Report},
        {"8-bit csi key",
         "\x9b"
         "6~",
         key(extendedKey(Scan::PgDn))},
        {"8-bit ss3 key",
         "\x8f"
         "A",
         key(extendedKey(Scan::Up))},
        // Focus.
        {"focus in", "\x1b[I", focus(true)},
        {"focus out", "\x1b[O", focus(false)},
        // Mouse reports: X10, SGR, urxvt.
        {"x10 press", "\x1b[M C5", mouse(Action::Press, 0, 35, 21)},
        {"x10 release", "\x1b[M#Q5", mouse(Action::Release, 3, 49, 21)},
        {"x10 column 89", "\x1b[M y5", mouse(Action::Press, 0, 89, 21)},
        {"x10 wide column", "\x1b[M \xff\x25", mouse(Action::Press, 0, 223, 5)},
        {"x10 wheel", "\x1b[Ma!!", mouse(Action::WheelDown, 0, 1, 1)},
        {"sgr press", "\x1b[<0;35;7M", mouse(Action::Press, 0, 35, 7)},
        {"sgr release", "\x1b[<0;35;7m", mouse(Action::Release, 0, 35, 7)},
        {"sgr right ctrl", "\x1b[<18;2;3M", mouse(Action::Press, 2, 2, 3, Modifier::Ctrl)},
        {"sgr drag", "\x1b[<32;40;9M", mouse(Action::Motion, 0, 40, 9)},
        {"sgr wheel up", "\x1b[<64;10;10M", mouse(Action::WheelUp, 0, 10, 10)},
        {"sgr far", "\x1b[<0;1000;500M", mouse(Action::Press, 0, 1000, 500)},
        {"urxvt", "\x1b[32;51;7M", mouse(Action::Press, 0, 51, 7)},
        // Keyboard protocols of modern terminals.
        {"csi u alt+c", "\x1b[99;3u", key(extendedKey(Scan::AltC))},
        {"csi u enter", "\x1b[13u", key(characterKey(EnterChar))},
        {"csi u esc", "\x1b[27u", key(characterKey(EscChar))},
        {"csi u letter", "\x1b[101u", key(characterKey('e'))},
        {"csi u shift letter", "\x1b[101;2u", key(characterKey('E'))},
        {"csi u ctrl+l", "\x1b[108;5u", key(characterKey('\x0c'))},
        {"csi u alt+b, caps lock", "\x1b[98;67u", key(extendedKey(Scan::AltB))},
        {"csi u backspace", "\x1b[127u", key(characterKey(BackspaceChar))},
        {"csi u with subfields", "\x1b[99:67;3:1u", key(extendedKey(Scan::AltC))},
        {"csi u utf-8", "\x1b[233u", key(characterKey("\xc3\xa9"))},
        {"modifyOtherKeys alt+c", "\x1b[27;3;99~", key(extendedKey(Scan::AltC))},
        {"modifyOtherKeys enter", "\x1b[27;1;13~", key(characterKey(EnterChar))},
        {"modifyOtherKeys shift+tab", "\x1b[27;2;9~", key(extendedKey(Scan::ShiftTab))},
        // Kitty's event types: a repeat is a press, a release is nothing, an impossible type
        // or an overflowed code is a key without a value, never a character.
        {"kitty repeat of y", "\x1b[121;1:2u", key(characterKey('y'))},
        {"kitty release of y", "\x1b[121;1:3u", Report},
        {"kitty release of down", "\x1b[1;1:3B", Report},
        {"kitty release of del", "\x1b[3;1:3~", Report},
        {"kitty release with text", "\x1b[121;1:3;121u", Report},
        {"kitty impossible type", "\x1b[121;1:7u", Refused},
        {"overflowed code", "\x1b[4294967417u", Refused},
        {"overflowed modifyOtherKeys", "\x1b[27;1;4294967417~", Refused},
        {"overflowed modifier", "\x1b[1;4294967298A", Report},
        // Replies a terminal sends on its own are reports; keys of the same shape stay keys.
        {"cursor position report", "\x1b[12;40R", Report},
        {"8-bit cursor position report",
         "\x9b"
         "12;40R",
         Report},
        {"two numbers and a tilde", "\x1b[200;201~", Report},
        {"a stray paste end", "\x1b[201~", Report},
        {"csi Y", "\x1b[Y", Report},
        {"csi N", "\x1b[N", Report},
        {"8-bit csi N",
         "\x9b"
         "N",
         Report},
        {"shift+f3 of xterm", "\x1b[1;2R", key(extendedKey(86))},
        {"f13 is a key without a value", "\x1b[25~", Refused},
    };
}

// Each form is one event, and the letter sent right behind it is still its own key.
TEST(InputReader, EachStringATerminalSendsIsOneEvent) {
    for (const Case& c : terminalForms()) {
        const std::vector<InputEvent> events = readAll({c.bytes + "z"});
        ASSERT_EQ(events.size(), 2u) << c.name;
        InputEvent expected = c.event;
        if (expected.kind == InputKind::Report) {
            expected.text = c.bytes; // a reply comes with what it says
        }
        EXPECT_EQ(events[0], expected) << c.name;
        EXPECT_EQ(events[1], key(characterKey('z'))) << c.name;
    }
}

// The escape after "title" is followed by '[' and not by a backslash, so it is no terminator. It
// closes the string and must also be kept as the start of the PgDn sequence.
TEST(InputReader, AStringEndsAtAnEscapeThatStartsSomethingElse) {
    const std::vector<InputEvent> events = readAll({"\x1b]0;title\x1b[6~"});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], String);
    EXPECT_EQ(events[1], key(extendedKey(Scan::PgDn)));
}

// The terminator itself is split, its escape ending the third read and its backslash starting the
// fourth. "llo yes" must not turn into keys in between, and 'q' is a key again.
TEST(InputReader, AStringCutAcrossReadsIsStillOne) {
    const std::vector<InputEvent> events = readAll({"\x1b]0;he", "llo yes", "\x1b", "\\q"});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], String);
    EXPECT_EQ(events[1], key(characterKey('q')));
}

TEST(InputReader, AStringThatNeverEndsIsDroppedWhenTheInputPauses) {
    InputReader reader;
    reader.feed("\x1b]0;yes");
    EXPECT_FALSE(reader.next());
    // An open string waits for StringIdleMs before the caller should pause.
    EXPECT_EQ(reader.waitMs(), StringIdleMs);
    // A long one is read as it comes, none of it kept, and nothing of it becomes a key.
    const std::string body(1 << 20, 'y');
    reader.feed(body);
    EXPECT_FALSE(reader.next());
    // Only the pause gives the event and leaves the string, so the 'n' fed afterwards is a key.
    reader.pause();
    EXPECT_EQ(reader.next(), String);
    reader.feed("n");
    EXPECT_EQ(reader.next(), key(characterKey('n')));
}

TEST(InputReader, ATooLongSequenceIsSkippedAcrossAGapLongerThanTheEscapeDelay) {
    InputReader reader;
    reader.feed("\x1b[" + std::string(1 << 16, '7'));
    // The sequence is cut and gives one event at once, without waiting for its final byte. From
    // then on the reader skips digits.
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.next());
    // Its rest comes after a gap a loaded link can make: still none of it is a key.
    EXPECT_EQ(reader.waitMs(), StringIdleMs);
    // The skipping ends with '~', the final byte, and 'q' is the first byte that counts again.
    reader.feed(std::string(1 << 16, '7') + "~q");
    EXPECT_EQ(reader.next(), key(characterKey('q')));
    EXPECT_FALSE(reader.pending());
}

TEST(InputReader, AloneAfterTheDelayAStringIntroducerIsAltAndItsKey) {
    // The same two bytes begin a device control string when more follows. With nothing behind them
    // they are Alt+P, while Alt+] has no PC value and is refused.
    EXPECT_EQ(readAll({"\x1bP"}),
              std::vector<InputEvent>{key(extendedKey(altLetterScanCode('P')))});
    EXPECT_EQ(readAll({"\x1b]"}), std::vector<InputEvent>{Refused});
}

// After a paste's end mark the input is watched until it pauses: bytes up to another end mark
// were the pasted text's own (behind an end mark it held) and are one refused key; a new paste
// may follow at once; other bytes are keys, read once the input has paused.
TEST(InputReader, BytesRightAfterAPasteAreItsRestOrKeysNeverBoth) {
    const InputEvent pasteAb = InputEvent::ofPaste("ab");
    const InputEvent d = key(characterKey('D'));
    struct PasteCase {
        const char* name;
        std::vector<std::string> reads;
        std::vector<InputEvent> events;
    };
    const std::vector<PasteCase> cases = {
        {"keys after it", {bracketedPaste("ab") + "D"}, {pasteAb, d}},
        {"keys in the next read", {bracketedPaste("ab"), "D"}, {pasteAb, d}},
        {"an end mark in the text",
         {bracketedPaste("x \x1b[201~ D c")},
         {InputEvent::ofPaste("x "), Refused}},
        {"the text's end mark at the end of a read",
         {"\x1b[200~ab\x1b[201~", "e1\r0\r0\rs\x1b[201~"},
         {pasteAb, Refused}},
        {"two end marks in the text",
         {bracketedPaste("ab\x1b[201~q\x1b[201~y")},
         {pasteAb, Refused}},
        {"keys behind the real end", {bracketedPaste("ab\x1b[201~q") + "D"}, {pasteAb, Refused, d}},
        {"a second paste at once",
         {bracketedPaste("ab") + bracketedPaste("cd")},
         {pasteAb, InputEvent::ofPaste("cd")}},
        {"a second paste in pieces",
         {bracketedPaste("ab") + "\x1b[2", "00~cd\x1b[201~"},
         {pasteAb, InputEvent::ofPaste("cd")}},
        {"an Esc after it", {bracketedPaste("ab") + "\x1b"}, {pasteAb, key(characterKey(EscChar))}},
    };
    for (const PasteCase& c : cases) {
        EXPECT_EQ(readAll(c.reads), c.events) << c.name;
    }
    // What follows a paste waits for the input to pause, not for ever.
    InputReader reader;
    reader.feed(bracketedPaste("ab"));
    EXPECT_EQ(reader.next(), pasteAb);
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.waitMs(), AfterPasteIdleMs);
    EXPECT_FALSE(reader.holdsInput());
    reader.pause();
    EXPECT_FALSE(reader.pending());
    EXPECT_EQ(reader.waitMs(), -1);
    // A flood after a paste, with no pause, is refused as it comes and never held whole.
    reader.feed(bracketedPaste("ab"));
    EXPECT_EQ(reader.next(), pasteAb);
    reader.feed(std::string(PasteLimit + 10, 'q'));
    EXPECT_EQ(reader.next(), Refused);
    EXPECT_FALSE(reader.next());
    reader.feed("\x1b[201~D");
    EXPECT_FALSE(reader.next());
    reader.pause();
    EXPECT_TRUE(readAll(reader, {}).empty());
}

TEST(InputReader, ABrokenOffPasteIsStillAPasteAndClearDropsIt) {
    InputReader reader;
    reader.feed("\x1b[200~abc");
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.waitMs(), PasteIdleMs);
    // Without an end mark the pause closes the paste with what has come so far.
    reader.pause();
    EXPECT_EQ(reader.next(), InputEvent::ofPaste("abc"));
    reader.feed("\x1b[200~rest of it");
    EXPECT_FALSE(reader.next());
    // Clearing must forget the open paste as well as its text, or the 'q' below would be taken as
    // pasted.
    reader.clear();
    EXPECT_FALSE(reader.pending());
    reader.feed("q");
    EXPECT_EQ(reader.next(), key(characterKey('q')));
}

TEST(InputReader, AMouseReportCutShortWaitsAndIsNeverKeys) {
    InputReader reader;
    // Three bytes follow "\x1b[M". Only the button is here, so the reader must hold on until 'y'
    // (121 - 32 = column 89) and '5' (row 21) arrive.
    reader.feed("\x1b[M ");
    EXPECT_FALSE(reader.next());
    reader.feed("y5");
    EXPECT_EQ(reader.next(), mouse(Action::Press, 0, 89, 21));
    // Broken off after two bytes: one report, and the bytes are not keys.
    InputEvent cut = Report;
    // The report keeps the bytes that did come, its introducer included.
    cut.text = "\x1b[M y";
    EXPECT_EQ(readAll({"\x1b[M y"}), std::vector<InputEvent>{cut});
}

// The events of bytes cut into reads at cuts, with a gap of gaps[i] ms after read i, the
// input pausing wherever a gap is longer than the reader waits. A gap that would end a lone
// Esc (the one gap that means something: Esc alone is the Esc key) is kept within the delay.
std::vector<InputEvent> readWithGaps(const std::string& bytes, const std::vector<std::size_t>& cuts,
                                     const std::vector<int>& gaps) {
    constexpr int EscDelayMs = 25;
    InputReader reader(EscDelayMs);
    std::vector<InputEvent> events;
    const auto drain = [&] {
        while (std::optional<InputEvent> event = reader.next()) {
            events.push_back(*event);
        }
    };
    std::size_t at = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t end = i < cuts.size() ? cuts[i] : bytes.size();
        reader.feed(std::string_view{bytes}.substr(at, end - at));
        at = end;
        drain();
        int gap = i < gaps.size() ? gaps[i] : 0;
        if (reader.waitMs() == EscDelayMs) {
            gap = std::min(gap, EscDelayMs);
        }
        while (reader.pending() && reader.waitMs() >= 0 && reader.waitMs() < gap) {
            gap -= reader.waitMs();
            reader.pause();
            drain();
        }
    }
    const std::vector<InputEvent> rest = readAll(reader, {});
    events.insert(events.end(), rest.begin(), rest.end());
    return events;
}

// Bytes of the shapes terminals send, strung together at random: pieces of sequences, pastes
// and their marks, strings, mouse reports, UTF-8, C1 bytes and plain keys.
std::string randomInput(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        "\x1b",
        "[",
        "O",
        "]",
        "P",
        "\\",
        "1",
        "2",
        ";",
        ":",
        "3",
        "~",
        "u",
        "R",
        "M",
        "A",
        "<",
        "?",
        "$",
        "y",
        "e",
        "\r",
        " ",
        "\x07",
        "\x9b",
        "\x9c",
        "\x8f",
        "\xc3",
        "\xa9",
        "\xe2\x82\xac",
        std::string{PasteStart},
        std::string{PasteEnd},
        "\x1b[M C5",
        "\x1b[<0;35;7M",
        "\x1b]0;t\x07",
        "\x1b[121;1:3u",
        "\x1b[12;40R",
        "\x1b[6~",
    };
    std::uniform_int_distribution<std::size_t> count(1, 24);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::string bytes;
    for (std::size_t n = count(random); n > 0; --n) {
        bytes += pieces[piece(random)];
    }
    return bytes;
}

// However the input is split, and with gaps up to the wait for a terminal string's rest, its
// events are those of the whole.
TEST(InputReader, EventsDoNotDependOnHowTheInputIsSplit) {
    std::vector<std::string> inputs;
    for (const Case& c : terminalForms()) {
        inputs.push_back(c.bytes + "z");
    }
    const std::string hidden =
        "\x1b[200~" + std::string(4083, 'A') + "\x1b[201~e1\r0\r0\rs\x1b[201~";
    inputs.insert(inputs.end(),
                  {hidden, bracketedPaste("ab") + "D", "\x1b[M C5q", "\x1bOAq", "\xe2\x82\xacq",
                   "\x1b\x1b[Aq", "\x1b[" + std::string(40, '7') + "~q"});
    const std::vector<int> gapKinds = {0, 5, 40, 100, 499, StringIdleMs};
    for (const std::string& input : inputs) {
        const std::vector<InputEvent> whole = readAll({input});
        for (std::size_t cut = 1; cut < input.size(); ++cut) {
            for (const int gap : gapKinds) {
                ASSERT_EQ(readWithGaps(input, {cut}, {gap}), whole)
                    << "cut at " << cut << " with a gap of " << gap << " ms in "
                    << ::testing::PrintToString(input);
            }
        }
        std::vector<std::size_t> everyByte(input.size() - 1);
        std::iota(everyByte.begin(), everyByte.end(), 1);
        ASSERT_EQ(readWithGaps(input, everyByte, std::vector<int>(input.size(), 40)), whole)
            << "every byte a read in " << ::testing::PrintToString(input);
    }
    const unsigned seed = 20270104;
    std::mt19937 random(seed);
    for (int round = 0; round < 3000; ++round) {
        const std::string input = randomInput(random);
        std::vector<std::size_t> cuts;
        std::vector<int> gaps;
        std::uniform_int_distribution<std::size_t> cutAt(1, input.size());
        for (int n = 0; n < 6; ++n) {
            cuts.push_back(cutAt(random));
            gaps.push_back(gapKinds[random() % gapKinds.size()]);
        }
        std::sort(cuts.begin(), cuts.end());
        ASSERT_EQ(readWithGaps(input, cuts, gaps), readAll({input}))
            << "seed " << seed << ", round " << round << ": " << ::testing::PrintToString(input);
    }
}

} // namespace

// How a test failure shows an event.
void PrintTo(const InputEvent& event, std::ostream* out) {
    *out << "{kind " << static_cast<int>(event.kind);
    if (event.isKey()) {
        *out << " key " << ::testing::PrintToString(event.key.text()) << " scan "
             << static_cast<int>(event.key.scanCode);
    }
    if (!event.text.empty()) {
        *out << " text " << ::testing::PrintToString(event.text.substr(0, 40));
    }
    *out << "}";
}

} // namespace gridward
