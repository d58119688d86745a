// The terminal's title and the wide screen's legend name the file, its place and its state.
#include "console/Keys.h"
#include "support/EditorRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>

namespace gridward {
namespace {

// The real calls, but write access to one name refused, as for a file the user may only read.
struct WritesRefused : FileCalls {
    explicit WritesRefused(std::string refusedName) : name(std::move(refusedName)) {}
    int open(const char* path, int flags, mode_t mode) override {
        if (name == path && (flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }
    std::string name;
};

class Title : public ::testing::Test {
  protected:
    Title() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
    }
    ~Title() override { std::filesystem::current_path(previous); }

    TempDir dir;
    std::filesystem::path previous;
};

TEST_F(Title, NamesTheFileItsPlaceAndItsStateThroughARunOfThree) {
    for (const char* name : {"A.DAT", "RO.DAT", "C.DAT"}) {
        writeMapEntries(name, sampleEntries(3), 256);
    }
    WritesRefused calls{"RO.DAT"};
    EditorRun editor{keys("E", "7\r", "\r", "\r",       // A: an edit, then a save
                          "S", Key::Esc, "S", Key::Esc, // RO: a save refused, then leave
                          Key::Esc),                    // C
                     {"a.dat", "ro.dat", "c.dat"},
                     calls};
    editor.platform.backend.setSize({30, 128});
    struct Shown {
        std::string title;
        std::string legend; // the legend's first row
        std::string status;
        bool list; // the list screen, not the end's title bar
    };
    std::vector<Shown> shown;
    editor.platform.backend.onShow([&](const TextScreen& screen, int) {
        shown.push_back({editor.platform.backend.title(), screen.rowText(26), screen.rowText(23),
                         screen.rowText(1).starts_with(" IDX")});
    });
    editor.run();

    std::vector<std::string> titles;
    for (const Shown& s : shown) {
        if (titles.empty() || titles.back() != s.title) {
            titles.push_back(s.title);
        }
    }
    const std::vector<std::string> want = {
        "GRIDWARD - A.DAT (1 of 3)",
        "GRIDWARD - A.DAT (1 of 3) [modified]",
        "GRIDWARD - A.DAT (1 of 3)", // saved
        "GRIDWARD - RO.DAT (2 of 3) [read-only]",
        "GRIDWARD - C.DAT (3 of 3)",
    };
    EXPECT_EQ(titles, want);
    // The legend's first row says the same, from the first show of each file on.
    for (const Shown& s : shown) {
        if (s.list) {
            // The row reads one blank, then the title without "GRIDWARD - ".
            EXPECT_EQ(s.legend.substr(0, s.title.size() - 10).substr(1), s.title.substr(11));
            EXPECT_EQ(s.legend.front(), ' ');
        }
    }
    // The read-only file's save fails as before, in the same words.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Shown& s) {
        return s.status.starts_with(" Unable to write to file!  ") &&
               s.title.ends_with("[read-only]");
    }));
}

TEST_F(Title, AtTheNamePromptItIsTheProgramAlone) {
    writeMapEntries("A.DAT", sampleEntries(3), 256);
    EditorRun editor{keys("a.dat\r", Key::Esc, "\r")};
    std::vector<std::string> titles;
    editor.platform.backend.onShow([&](const TextScreen&, int) {
        if (titles.empty() || titles.back() != editor.platform.backend.title()) {
            titles.push_back(editor.platform.backend.title());
        }
    });
    editor.run();
    // A typed name has no place among the command line's.
    EXPECT_EQ(titles, (std::vector<std::string>{"GRIDWARD", "GRIDWARD - A.DAT", "GRIDWARD"}));
}

} // namespace
} // namespace gridward
