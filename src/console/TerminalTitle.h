#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace gridward {

// What the terminal's title tells of the run.
struct TitleFacts {
    std::string fileName; // the file being edited; empty at the name prompt
    int place = 0;        // its place among the command line's files (0: a name typed)
    int files = 0;        // the command line's files
    bool modified = false;
    bool readOnly = false; // opened for reading only: write access was refused
};

// "MAP01.DAT (2 of 3) [modified] [read-only]": the place only when the command line named
// more than one file; empty without a file.
std::string fileFactsText(const TitleFacts& facts);
// "GRIDWARD - " and those facts, or "GRIDWARD" alone without a file.
std::string titleText(const TitleFacts& facts);

// How a terminal takes a title: set, the title, end. save and restore keep the caller's
// title on xterm's title stack (CSI 22;0t, CSI 23;0t) where the title is an OSC string.
struct TitleStrings {
    std::string set;
    std::string end;
    std::string save;
    std::string restore;

    bool usable() const { return !set.empty(); }
};

// The title strings of a terminal, as vim decides: the description's own (tsl and fsl, tsl
// taking no parameter, so not a status line at a column), else OSC 2 ... BEL for a terminal
// type known to be like xterm; none for any other (the Linux console, a hardware terminal).
TitleStrings titleStrings(std::string_view termName, const char* tsl, const char* fsl);

// The title on one terminal through its life: the caller's saved when the editor takes the
// terminal, its own shown while it holds it, the caller's back whenever it lets it go (a
// stop, the interpreter, the end, a crash). Each call gives the bytes to send now. Not every
// terminal keeps a title stack (rxvt-unicode and PuTTY do not), so letting go first sets
// the title to what then runs there (the shell's name, "sh" for /bin/sh), and a terminal
// with a stack then takes the caller's back from it over that.
class TerminalTitle {
  public:
    TerminalTitle() = default;
    TerminalTitle(TitleStrings strings, std::string_view shell);

    // The terminal taken (the start, after a stop or the interpreter): the caller's title
    // saved, the editor's shown. Nothing when it is held already (a SIGCONT after SIGSTOP).
    std::string take();
    // The terminal let go: the caller's title back.
    std::string leave();
    // The editor's title now; the bytes only when it is held and the title differs.
    std::string change(std::string_view title);
    // What a crash writes, the terminal being held: the caller's title back.
    const std::string& crashReset() const { return giveBack_; }

  private:
    std::string bytesOf(std::string_view title) const;

    TitleStrings strings_;
    std::string giveBack_; // what letting go sends: the shell's name, then the stack's title
    std::string wanted_;   // the editor's title, once it has one
    std::string shown_;    // the title last sent while held
    bool held_ = false;    // the caller's title is saved and the editor's shown
};

} // namespace gridward
