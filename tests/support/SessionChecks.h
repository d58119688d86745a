#pragma once

// Checks of the whole editor on the headless platform, shared by the fuzzers, the
// random key-stream test and the replay of kept fuzz inputs. Nothing here uses
// GoogleTest: a check gives "" when every invariant held, else what broke.

#include "console/Console.h"
#include "console/HeadlessBackend.h"
#include "editor/App.h"
#include "mapfile/FileAccess.h"
#include "support/KeyScript.h"
#include "support/TempDir.h"

#include <optional>
#include <string>
#include <vector>

namespace gridward {

// File calls held inside one directory: a relative name is taken inside it; an
// absolute name elsewhere or a name with ".." is refused with EACCES. Typed names
// of a fuzzed run can then never reach another file.
class SandboxFileCalls : public FileCalls {
  public:
    explicit SandboxFileCalls(std::string directory) : directory_(std::move(directory)) {}

    int open(const char* path, int flags, mode_t mode) override;
    int stat(const char* path, struct stat* info) override;

  private:
    // The path to use, or "" when the name is refused.
    std::string inside(const char* path) const;

    std::string directory_;
};

// "" when two lists hold the same entries, count, top, cursor and modified flag, else how
// they differ.
std::string compareLists(const ObjectList& expected, const ObjectList& actual);
// The byte a value becomes in a map file and in hex: rounded ties to even, modulo 256.
unsigned char byteOfValue(double value);
// "" when column 80 of rows 1 and 23, which the bars and the status line never write, is
// untouched; else the row that was written.
std::string columnEightyFailure(const TextScreen& screen);

// The entries that a map file of these bytes holds, as reading must give them: the
// records up to the first code 0 or the end, a short last record padded with zeros,
// at most 190.
std::vector<MapObject> recordsOf(const Bytes& bytes);
// The 256 bytes a save of this list writes: the first 85 entries rounded ties to
// even, then zeros up to offset 255.
Bytes savedBlock(const ObjectList& list);
// "" when a save over a file of before gave after: its first 256 bytes are
// savedBlock(list) and the bytes past offset 255 are as they were.
std::string checkSavedFile(const Bytes& before, const Bytes& after, const ObjectList& list);

// The key loop of the real program over one map file, driven by the keys of a script
// (the answers to its questions included), with the invariants checked after every key:
// the window position, the rows and the bar on the screen, the effect of each command on
// the list, the file after every save, and at every screen shown the untouched column 80
// of rows 1 and 23. Leaving the file loads it again, as the file loop would.
class CheckedSession {
  public:
    explicit CheckedSession(const std::string& directory);
    CheckedSession(const CheckedSession&) = delete;
    CheckedSession& operator=(const CheckedSession&) = delete;

    // Writes the map file MAP.DAT and shows its list as the file loop does.
    std::string open(const Bytes& mapBytes);
    void addKeys(const KeyScript& keys) { backend.addKeys(keys); }
    // Runs keys of the key loop until the script is used up or the input closes.
    std::string runKeys();
    // Keys the key loop has taken (answers to questions not counted).
    long keysRun() const { return keysRun_; }
    const std::string& mapPath() const { return mapPath_; }

    HeadlessBackend backend;
    Console console; // after backend, which it uses
    SandboxFileCalls calls;
    App app;

  private:
    struct Before {
        ObjectList list;
        Clipboard clipboard;
        Bytes file; // read only before a save
    };

    std::string checkKey(const Before& before, int keyCode);
    std::string checkScreen() const;
    std::string showList();

    // The reference model of U and R: the lists before each change still undone, the lists
    // undone, and how many changes stand between the saved list and this one.
    struct UndoModel {
        std::vector<ObjectList> undone;  // lists to go back to, the last change's last
        std::vector<ObjectList> redone;  // lists to go forward to, the last undone's last
        std::optional<long> savedOffset; // changes from the saved list; none: out of reach
        void reset();
        void changed(const ObjectList& before);
    };
    // Whether a key changed the list's entries (and so is a step of the history).
    static bool changesEntries(const ObjectList& before, const ObjectList& after, int keyCode);

    std::string mapPath_;
    UndoModel undoModel_;
    int runEntry_ = 0; // the entry of the run of moves that the next move joins; 0 none
    long keysRun_ = 0;
    std::string showFailure_; // the first broken invariant seen at a show
};

} // namespace gridward
