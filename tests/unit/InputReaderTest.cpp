/*
 * Feeds raw terminal bytes to an InputReader and compares the events it gives with the expected
 * ones. Bytes go in through feed, events come out of next until it gives none, and pause tells the
 * reader that the input has gone quiet, which settles whatever was still open. The reader keeps
 * state between reads, so how the bytes are split and where a pause falls are part of each case.
 * The tests that look at waitMs or at a half-read sequence drive the reader by hand instead of
 * through readAll.
 */
#include "console/InputReader.h"

#include "console/Keys.h"

#include <gtest/gtest.h>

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

// Each form is one event, and the letter sent right behind it is still its own key.
TEST(InputReader, EachStringATerminalSendsIsOneEvent) {
    // X10 reports add 32 to each value: in "\x1b[M C5" the space is button 0, 'C' (67) column 35
    // and '5' (53) row 21. SGR sends plain numbers, with flags added to the button: 18 is 2 plus
    // 16 for Ctrl. The CSI u modifier is 1 plus its bits, so 3 is Alt, 5 is Ctrl, and 67 is Alt
    // with Caps Lock (1 + 2 + 64). Some literals are split because a hex escape takes in every hex
    // digit that follows: "\x9b6" would be read as one number.
    const std::vector<Case> cases = {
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
    };
    for (const Case& c : cases) {
        // The 'z' shows where the sequence ended: taking too much would swallow it, taking too
        // little would leave extra keys.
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

TEST(InputReader, APasteHoldsItsOwnEndMarkWhenItsEndCameInTheSameRead) {
    // The text "x ESC[201~ D c" pasted: another end mark follows the inner one.
    const std::string inner = "x \x1b[201~ D c";
    // The last end mark of the read closes the paste, so " D c" behind the inner mark stays text
    // and does not act as keys.
    const std::vector<InputEvent> events = readAll({bracketedPaste(inner)});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], InputEvent::ofPaste(inner));
    // Keys after the last end mark act as keys, in the same read or a later one.
    for (const std::vector<std::string>& reads :
         {std::vector<std::string>{bracketedPaste("ab"), "D"},
          std::vector<std::string>{bracketedPaste("ab") + "D"},
          std::vector<std::string>{bracketedPaste("a\x1b[201~b") + "\x1b"}}) {
        // In the third case the escape behind the paste could still start a sequence, so it
        // becomes a key only when readAll pauses.
        const std::vector<InputEvent> later = readAll(reads);
        ASSERT_EQ(later.size(), 2u);
        EXPECT_TRUE(later[0].isPaste());
        EXPECT_TRUE(later[1].isKey());
    }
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

} // namespace
} // namespace gridward
