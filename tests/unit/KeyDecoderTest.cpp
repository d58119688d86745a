/*
 * Feeds terminal byte strings to the key decoder and checks the PC key, the status and the number
 * of bytes used. Tables of cases go through expectDecodes, which makes one decode call per row;
 * the tests of waiting, of overlong input and of added sequences also call the decoder directly.
 * The second argument of decode runs through it all: false means more bytes may still come, true
 * that the wait is over and the bytes at hand must be settled. Decoders are built inside each
 * test, so sequences added in one cannot reach another.
 */
#include "console/KeyDecoder.h"

#include "console/Keys.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridward {
namespace {

PcKey ext(int scan) {
    return extendedKey(scan);
}

PcKey chr(std::string_view utf8) {
    return characterKey(utf8);
}

// The key expected where input is recognised as one unit but has no PC value. It is still an Event
// with a byte count, so the bytes are consumed.
const PcKey Unknown = extendedKey(UnknownKeyScanCode);

struct Case {
    const char* name;
    // A std::string and not a C string, because the Ctrl+@ case is a single NUL byte, which a C
    // string would read as empty.
    std::string input;
    PcKey key;
    // Bytes taken from the front of input, which may be fewer than it holds: "\x1b[Ax" uses 3 and
    // leaves the x for the next call.
    std::size_t used;
};

// The checks are EXPECT, so a failing row is reported by its name and the remaining rows still
// run.
void expectDecodes(const KeyDecoder& decoder, const std::vector<Case>& cases, bool complete) {
    for (const Case& c : cases) {
        const DecodedKey got = decoder.decode(c.input, complete);
        EXPECT_EQ(got.status, DecodedKey::Status::Event) << c.name;
        EXPECT_EQ(got.key, c.key) << c.name;
        EXPECT_EQ(got.used, c.used) << c.name;
    }
}

TEST(KeyDecoder, GivesThePcValueOfEachTerminalSequence) {
    // In the xterm forms the parameter after the semicolon is one plus a sum of Shift 1, Alt 2 and
    // Ctrl 4. So "\x1b[1;5H" has 5 - 1 = 4, Ctrl with Home, expected as 119, and "\x1b[1;3A" has 3
    // - 1 = 2, Alt with Up, expected as 152. The rxvt rows carry the modifier in the last byte
    // instead: "\x1b[7~" is Home and "\x1b[7^" is Ctrl+Home.
    const std::vector<Case> cases = {
        {"home vt220", "\x1b[1~", ext(Scan::Home), 4},
        {"home rxvt", "\x1b[7~", ext(Scan::Home), 4},
        {"home xterm", "\x1b[H", ext(Scan::Home), 3},
        {"home application", "\x1bOH", ext(Scan::Home), 3},
        {"end vt220", "\x1b[4~", ext(Scan::End), 4},
        {"end rxvt", "\x1b[8~", ext(Scan::End), 4},
        {"end xterm", "\x1b[F", ext(Scan::End), 3},
        {"end application", "\x1bOF", ext(Scan::End), 3},
        {"ins", "\x1b[2~", ext(Scan::Ins), 4},
        {"del", "\x1b[3~", ext(Scan::Del), 4},
        {"pgup", "\x1b[5~", ext(Scan::PgUp), 4},
        {"pgdn", "\x1b[6~", ext(Scan::PgDn), 4},
        {"up", "\x1b[A", ext(Scan::Up), 3},
        {"down", "\x1b[B", ext(Scan::Down), 3},
        {"right", "\x1b[C", ext(Scan::Right), 3},
        {"left", "\x1b[D", ext(Scan::Left), 3},
        {"up application", "\x1bOA", ext(Scan::Up), 3},
        {"down application", "\x1bOB", ext(Scan::Down), 3},
        {"right application", "\x1bOC", ext(Scan::Right), 3},
        {"left application", "\x1bOD", ext(Scan::Left), 3},
        {"f1 xterm", "\x1bOP", ext(Scan::F1), 3},
        {"f1 linux console", "\x1b[[A", ext(Scan::F1), 4},
        {"f5 linux console", "\x1b[[E", ext(63), 4},
        {"f5 vt220", "\x1b[15~", ext(63), 5},
        {"f10", "\x1b[21~", ext(68), 5},
        {"f11", "\x1b[23~", ext(Scan::F11), 5},
        {"f12", "\x1b[24~", ext(Scan::F12), 5},
        {"shift tab", "\x1b[Z", ext(Scan::ShiftTab), 3},
        {"keypad enter", "\x1bOM", chr("\r"), 3},
        {"ctrl home xterm", "\x1b[1;5H", ext(119), 6},
        {"ctrl end", "\x1b[1;5F", ext(117), 6},
        {"ctrl pgdn", "\x1b[6;5~", ext(118), 6},
        {"alt up", "\x1b[1;3A", ext(152), 6},
        {"shift up", "\x1b[1;2A", shiftedKey(Scan::Up), 6},
        {"shift f1", "\x1b[1;2P", ext(84), 6},
        {"ctrl left rxvt", "\x1bOd", ext(115), 3},
        {"shift right rxvt", "\x1b[c", shiftedKey(Scan::Right), 3},
        {"ctrl home rxvt", "\x1b[7^", ext(119), 4},
        {"modified ss3", "\x1bO5C", ext(116), 4},
        {"only the first key", "\x1b[Ax", ext(Scan::Up), 3},
    };
    // With false, a row also shows that a finished sequence is decided at once, without waiting
    // for the delay.
    expectDecodes(KeyDecoder{}, cases, false);
}

// The application keypad by the place of each key, as rxvt-unicode, putty and the Linux
// console send it: NumLock off on a PC keypad.
TEST(KeyDecoder, ApplicationKeypadIsThePcKeypadWithoutNumLock) {
    const std::vector<Case> cases = {
        {"7 home", "\x1bOw", ext(Scan::Home), 3},   {"8 up", "\x1bOx", ext(Scan::Up), 3},
        {"9 pgup", "\x1bOy", ext(Scan::PgUp), 3},   {"4 left", "\x1bOt", ext(Scan::Left), 3},
        {"5 centre", "\x1bOu", ext(76), 3},         {"6 right", "\x1bOv", ext(Scan::Right), 3},
        {"1 end", "\x1bOq", ext(Scan::End), 3},     {"2 down", "\x1bOr", ext(Scan::Down), 3},
        {"3 pgdn", "\x1bOs", ext(Scan::PgDn), 3},   {"0 ins", "\x1bOp", ext(Scan::Ins), 3},
        {"point del", "\x1bOn", ext(Scan::Del), 3}, {"enter", "\x1bOM", chr("\r"), 3},
        {"times", "\x1bOj", chr("*"), 3},           {"plus", "\x1bOk", chr("+"), 3},
        {"minus", "\x1bOm", chr("-"), 3},           {"divide", "\x1bOo", chr("/"), 3},
    };
    expectDecodes(KeyDecoder{}, cases, false);
}

TEST(KeyDecoder, GivesThePcValueOfSingleBytesAndAlt) {
    // Some literals are split after "\x1b" because a hex escape takes in every hex digit that
    // follows: "\x1bc" would be one escape, not Esc and c. The letter q is no hex digit and needs
    // no split. In the malformed UTF-8 rows the count matters: the overlong form goes as one unit
    // of 3 bytes, while "\xc3x" gives up 1 byte so that x is still read as a key.
    const std::vector<Case> cases = {
        {"letter", "a", chr("a"), 1},
        {"enter", "\r", chr("\r"), 1},
        {"delete is backspace", "\x7f", chr("\b"), 1},
        {"backspace", "\b", chr("\b"), 1},
        {"tab", "\t", chr("\t"), 1},
        {"ctrl a", "\x01", chr("\x01"), 1},
        {"ctrl z", "\x1a", chr("\x1a"), 1},
        {"ctrl at", std::string(1, '\0'), ext(3), 1},
        {"alt c",
         "\x1b"
         "c",
         ext(Scan::AltC), 2},
        {"alt b",
         "\x1b"
         "b",
         ext(Scan::AltB), 2},
        {"alt shift c",
         "\x1b"
         "C",
         ext(Scan::AltC), 2},
        {"alt q", "\x1bq", ext(Scan::AltQ), 2},
        {"alt 1",
         "\x1b"
         "1",
         ext(120), 2},
        {"alt backspace", "\x1b\x7f", ext(14), 2},
        {"alt punctuation", "\x1b;", Unknown, 2},
        {"two byte utf-8", "\xc3\xa9", chr("\xc3\xa9"), 2},
        {"three byte utf-8", "\xe2\x82\xac!", chr("\xe2\x82\xac"), 3},
        {"four byte utf-8", "\xf0\x9f\x9b\xa9x", chr("\xf0\x9f\x9b\xa9"), 4},
        {"stray continuation byte", "\x80", Unknown, 1},
        {"overlong utf-8", "\xe0\x80\x80", Unknown, 3},
        {"broken utf-8", "\xc3x", Unknown, 1},
    };
    expectDecodes(KeyDecoder{}, cases, false);
}

TEST(KeyDecoder, KeysWithoutPcValueAreOneUnknownExtendedKey) {
    // Each count covers the whole sequence. Were it smaller, the tail of "\x1b[57399u" would be
    // read as typed digits and a letter.
    const std::vector<Case> cases = {
        {"f13", "\x1b[25~", Unknown, 5},
        {"kitty's functional key", "\x1b[57399u", Unknown, 8},
        {"ctrl+alt+c by CSI u", "\x1b[99;7u", Unknown, 7},
        {"unknown ss3", "\x1bOz", Unknown, 3},
        {"alt with a sequence", "\x1b\x1b[A", Unknown, 4},
        {"alt with utf-8", "\x1b\xc3\xa9", Unknown, 3},
    };
    expectDecodes(KeyDecoder{}, cases, false);
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUntilTheDelayIsOver) {
    const KeyDecoder decoder;
    // Each of these could still grow into a longer key. Two Esc bytes are among them because
    // "\x1b\x1b[A" is Alt with a sequence.
    for (const std::string partial : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1bO", "\x1b[[",
                                      "\x1bO5", "\xc3", "\xe2\x82", "\x1b\x1b"}) {
        EXPECT_EQ(decoder.decode(partial, false).status, DecodedKey::Status::NeedMore)
            << testing::PrintToString(partial);
    }
    // Several of the same beginnings once no more bytes will come. "\x1bO" turns from the start of
    // a sequence into Alt+O, and of two Esc bytes one is used, leaving the other for the next
    // call. "\x1b[1;" is used up whole, so its 1 and semicolon do not turn into typed characters.
    const std::vector<Case> decided = {
        {"esc alone", "\x1b", chr("\x1b"), 1},
        {"esc esc", "\x1b\x1b", chr("\x1b"), 1},
        {"alt o", "\x1bO", ext(altLetterScanCode('O')), 2},
        {"alt bracket", "\x1b[", Unknown, 2},
        {"cut short", "\x1b[1;", Unknown, 4},
        {"utf-8 cut short", "\xe2\x82", Unknown, 2},
    };
    expectDecodes(decoder, decided, true);
    // No input has a status of its own, distinct from an unfinished key.
    EXPECT_EQ(decoder.decode("", false).status, DecodedKey::Status::Empty);
}

TEST(KeyDecoder, CutsASequenceLongerThanAnyKeyAndDropsItsRest) {
    const KeyDecoder decoder;
    const std::string digits(1 << 20, '7');
    // The first two inputs have no final byte, yet the answer is an Event and not NeedMore: length
    // alone ends the wait. The third does end in a tilde, but as its 43rd byte, beyond the cut.
    for (const std::string& input :
         {"\x1b[" + digits, "\x1b\x1b[" + digits, "\x1b[" + std::string(40, ';') + "~"}) {
        const DecodedKey got = decoder.decode(input, false);
        EXPECT_EQ(got.status, DecodedKey::Status::Event);
        EXPECT_EQ(got.key, Unknown);
        EXPECT_TRUE(got.overlong);
        EXPECT_EQ(got.used, LongestKeySequence);
    }
    // An ordinary sequence with a modifier, 7 bytes long, stays below the limit and is not marked.
    EXPECT_FALSE(decoder.decode("\x1b[24;6~", false).overlong);
    // The one-byte CSI is cut at the same length of sequence, one byte fewer: never at its final
    // byte, which would then be taken with the cut or not depending on the reads.
    const DecodedKey eightBit = decoder.decode("\x9b" + std::string(30, '0') + "[<I", false);
    EXPECT_TRUE(eightBit.overlong);
    EXPECT_EQ(eightBit.used, LongestKeySequence - 1);

    // What is left of a cut sequence when further bytes are read: cut is how many to drop, ended
    // whether the sequence is over. "12;3~a" drops 5, through the tilde, and keeps the a. In
    // "12\x1b[A" the Esc ends the old sequence but is not dropped, since it begins the next key.
    // With "1234" all 4 go and the end is still to come.
    struct Rest {
        std::string input;
        std::size_t cut;
        bool ended;
    };
    for (const Rest& r : {Rest{"1234", 4, false}, Rest{"12;3~a", 5, true},
                          Rest{"12\x1b[A", 2, true}, Rest{"", 0, false}}) {
        // Set anew for each row, so a true from one row cannot pass for the result of the next.
        bool ended = false;
        EXPECT_EQ(overlongSequenceRest(r.input, ended), r.cut) << r.input;
        EXPECT_EQ(ended, r.ended) << r.input;
    }
}

TEST(KeyDecoder, ARunOfEscapesGivesOneEscAtATime) {
    const KeyDecoder decoder;
    const std::string escapes(1 << 20, '\x1b');
    // Two Esc bytes alone would wait, but in a longer run the first is settled as a plain Esc,
    // even with false. A caller taking the run one key at a time makes as many calls as there are
    // bytes, so the cost of a call must not grow with the input.
    const DecodedKey got = decoder.decode(escapes, false);
    EXPECT_EQ(got.key, characterKey(EscChar));
    EXPECT_EQ(got.used, 1u);
}

TEST(KeyDecoder, TerminalDescriptionSequencesComeFirst) {
    // Not const, unlike the other decoders here, because addSequence changes it. The built-in
    // reading of "\x1b[1~" is Home, so End below can come only from the added entry.
    KeyDecoder decoder;
    decoder.addSequence("\x1b[1~", ext(Scan::End)); // a description that says so wins
    decoder.addSequence("\x1b[99z", ext(Scan::Ins));
    decoder.addSequence("\x7f", ext(Scan::Del)); // single bytes are not taken
    EXPECT_EQ(decoder.decode("\x1b[1~", false).key, ext(Scan::End));
    EXPECT_EQ(decoder.decode("\x1b[99z", false).key, ext(Scan::Ins));
    EXPECT_EQ(decoder.decode("\x1b[99", false).status, DecodedKey::Status::NeedMore);
    // Still backspace, although Del was added for this byte above.
    EXPECT_EQ(decoder.decode("\x7f", false).key, chr("\b"));
}

} // namespace
} // namespace gridward
