#include "console/TerminalTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

TEST(TerminalTitle, TextNamesTheFileItsPlaceAndItsState) {
    struct Case {
        TitleFacts facts;
        const char* title;
    };
    const Case cases[] = {
        {{}, "GRIDWARD"},
        {{"MAP01.DAT", 0, 0, false, false}, "GRIDWARD - MAP01.DAT"},
        {{"MAP01.DAT", 2, 3, true, true}, "GRIDWARD - MAP01.DAT (2 of 3) [modified] [read-only]"},
        {{"MAP01.DAT", 1, 1, true, false}, "GRIDWARD - MAP01.DAT [modified]"}, // one file: no place
        {{"TYPED.DAT", 0, 3, false, true},
         "GRIDWARD - TYPED.DAT [read-only]"}, // typed at the prompt
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titleText(c.facts), c.title);
    }
    EXPECT_EQ(fileFactsText({}), "");
    EXPECT_EQ(fileFactsText({"A.DAT", 1, 2, true, false}), "A.DAT (1 of 2) [modified]");
}

TEST(TerminalTitle, StringsFromTheDescriptionElseForTerminalsLikeXterm) {
    struct Case {
        const char* term;
        const char* tsl;
        const char* fsl;
        const char* set; // "" for none
        bool stack;      // the caller's title kept on xterm's title stack
    };
    const Case cases[] = {
        {"tmux-256color", "\x1b]0;", "\x07", "\x1b]0;", true},
        {"putty", "\x1b]0;", "\x07", "\x1b]0;", true},
        {"xterm-256color", nullptr, nullptr, "\x1b]2;", true},
        {"rxvt-unicode-256color", "\x1b]2;", "\x07", "\x1b]2;", true},
        {"screen", nullptr, nullptr, "\x1b]2;", true},
        {"linux", nullptr, nullptr, "", false},
        {"vt100", nullptr, nullptr, "", false},
        // A status line at a column is no title; nor is a start without its end.
        {"vt320", "\x1b[2$~\x1b[1$}\x1b[%i%p1%d`", "\x1b[0$}", "", false},
        {"oddterm", "\x1b_", nullptr, "", false},
        // A title of the description's own that is not xterm's string has no stack.
        {"sunterm", "\x1b]l", "\x1b\\", "\x1b]l", true},
        {"hpterm", "\x1b&f0k", "\x1b&f1k", "\x1b&f0k", false},
    };
    for (const Case& c : cases) {
        const TitleStrings strings = titleStrings(c.term, c.tsl, c.fsl);
        EXPECT_EQ(strings.set, c.set) << c.term;
        EXPECT_EQ(strings.save.empty(), !c.stack) << c.term;
        if (c.stack) {
            EXPECT_EQ(strings.save, "\x1b[22;0t");
            EXPECT_EQ(strings.restore, "\x1b[23;0t");
        }
    }
}

TEST(TerminalTitle, SavedOnTakingShownWhileHeldGivenBackOnLeaving) {
    TerminalTitle title{titleStrings("xterm", nullptr, nullptr), "/bin/bash"};
    // Letting go: the shell's name for a terminal without a title stack, the caller's over it
    // for one with.
    const std::string giveBack = "\x1b]2;bash\x07\x1b[23;0t";
    EXPECT_EQ(title.change("GRIDWARD"), ""); // not held yet: kept for the take
    EXPECT_EQ(title.take(), "\x1b[22;0t\x1b]2;GRIDWARD\x07");
    EXPECT_EQ(title.change("GRIDWARD"), "");
    EXPECT_EQ(title.change("GRIDWARD - A.DAT"), "\x1b]2;GRIDWARD - A.DAT\x07");
    EXPECT_EQ(title.crashReset(), giveBack);
    // A SIGCONT after a SIGSTOP, which nothing could catch: still held, nothing saved twice.
    EXPECT_EQ(title.take(), "");
    EXPECT_EQ(title.leave(), giveBack); // a stop, the interpreter
    EXPECT_EQ(title.leave(), "");
    EXPECT_EQ(title.change("GRIDWARD - A.DAT [modified]"), "");
    EXPECT_EQ(title.take(), "\x1b[22;0t\x1b]2;GRIDWARD - A.DAT [modified]\x07");
    EXPECT_EQ(title.leave(), giveBack); // the end

    TerminalTitle own{titleStrings("hpterm", "\x1b&f0k", "\x1b&f1k"), "sh"}; // no stack
    own.take();
    EXPECT_EQ(own.leave(), "\x1b&f0ksh\x1b&f1k");

    TerminalTitle none{titleStrings("linux", nullptr, nullptr), "/bin/sh"}; // and --no-title
    EXPECT_EQ(none.take(), "");
    EXPECT_EQ(none.change("GRIDWARD"), "");
    EXPECT_EQ(none.leave(), "");
    EXPECT_EQ(none.crashReset(), "");
}

TEST(TerminalTitle, WhatAFileNameHoldsBesidesTextIsNoCommandOfTheTerminal) {
    TerminalTitle title{titleStrings("xterm", nullptr, nullptr), "/bin/sh"};
    title.take();
    const std::string name = "A\x07\x1b]2;X\x1b\\\x7f\xc2\x9b"
                             "1;2t\xff\xc3\xa9.DAT";
    EXPECT_EQ(title.change(name), "\x1b]2;A??]2;X?\\??1;2t?\xc3\xa9.DAT\x07");
}

} // namespace
} // namespace gridward
