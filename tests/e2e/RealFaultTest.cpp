// Real faults of the machine, through the running editor: a full and a read-only file
// system (tmpfs mounts, which need root), a printer that is always full, names that are
// FIFOs, directories, devices, missing directories, too long, wildcards, blanks and bytes
// that are not ASCII, and a 1 GB sparse map. Each case prints what the status line showed.
#include "app/Program.h"
#include "editor/OpenMapFile.h"
#include "support/EditorRun.h"
#include "support/ErrorCodePrinting.h"
#include "support/GoldenScreen.h"
#include "terminal/PrinterDevice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

namespace gridward {
namespace {

// Prints one line to standard output and asserts nothing. The name is padded to 34 columns so that
// the bars line up; a longer name is not cut.
void report(const std::string& name, const std::string& shown) {
    std::printf("real fault: %-34s | %s\n", name.c_str(), shown.c_str());
}

// A tmpfs mounted on a directory for one test, unmounted when it goes, also on failure.
class TmpfsMount {
  public:
    // The directory must exist already. A mount that fails does not throw: the outcome stays in
    // mounted_ and reason_, so a test can skip itself with the cause. Being root may not be
    // enough, as in a container without the right to mount, so the call's own result decides.
    TmpfsMount(std::string directory, std::string options)
        : directory_(std::move(directory)), options_(std::move(options)) {
        if (::geteuid() != 0) {
            reason_ = "mounting a tmpfs needs root";
        } else if (::mount("tmpfs", directory_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~TmpfsMount() {
        // Unmounting without a mount of our own could hit a file system that was there before.
        // MNT_DETACH takes the mount out of the tree at once, even while a file on it is still
        // open.
        if (mounted_) {
            ::umount2(directory_.c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same directory a second time.
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    // Changes the flags of the existing mount and keeps its files, so the maps a test needs must
    // be written before this call. On false, errno still holds the cause for the caller to print.
    bool remountReadOnly() {
        return ::mount("tmpfs", directory_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       options_.c_str()) == 0;
    }

  private:
    std::string directory_;
    std::string options_;
    std::string reason_;
    bool mounted_ = false;
};

// Writes 4 KB blocks to a filler file until the file system has no room left.
void fillUp(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An ASSERT leaves only this function, not the test that called it.
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    // A short write still returns more than 0, so the loop goes on until a write fails. With
    // size=64k that is after 16 blocks of 4 KB at most.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Saved before the close, which may set errno itself.
    const int err = errno;
    ::close(fd);
    ASSERT_EQ(err, ENOSPC);
}

// The status line after openMapFile(name) on a fresh editor; a question is answered
// with answer, the pause after an error taken by a key.
std::string statusAfterLoading(const std::string& name, bool& loaded, const char* answer = "N") {
    // Calls openMapFile directly instead of going through the key loop, so the keys must be queued
    // first: the load reads them while it runs. Whether they are used up is not checked, as not
    // each case asks a question.
    EditorRun editor;
    startUp(editor.app);
    editor.platform.backend.addKeys(keys(answer, "x"));
    loaded = openMapFile(editor.app, name);
    return editor.row(23);
}

// The text as row 23 shows it: a blank in front and two between the parts, as in " Unable to write
// to file!  Disk full.".
std::string errorLine(std::string_view message, std::string_view words) {
    return " " + std::string(message) + "  " + std::string(words);
}

TEST(RealFaults, AFullFileSystemRefusesTheSaveOfANewMapAndKeepsItEmpty) {
    TempDir dir;
    // Declared after dir, so it is destroyed first and the mount is gone before the directory
    // object is.
    TmpfsMount mount(dir.path(), "size=64k");
    if (!mount.mounted()) {
        GTEST_SKIP() << mount.reason();
    }
    // OLD.DAT has to get its blocks before the filler takes the rest; the second half of the test
    // depends on that order.
    const std::string existing = dir.file("OLD.DAT");
    writeMapEntries(existing, sampleEntries(10), 256);
    fillUp(dir.file("filler"));

    const std::string path = dir.file("NEW.DAT");
    EditorRun editor;
    editor.platform.backend.addKeys(keys("Y")); // create it
    editor.openList(path);
    editor.app.loop.fileName = "NEW.DAT";
    // The three answers are the object, x and y of the entry.
    editor.press("E", keys("5\r", "6\r", "7\r"));
    editor.press("S");
    report("full file system, new map", editor.row(23));
    EXPECT_EQ(editor.row(23), errorLine("Unable to write to file!", "Disk full."));
    EXPECT_EQ(readFileBytes(path), Bytes{}) << "the failed save left bytes behind";
    // The flag must survive the failed save, or Esc would drop the edit without a question.
    EXPECT_TRUE(editor.app.list.modified);

    // A map that already has its blocks is rewritten in place, so it still saves.
    EditorRun second;
    second.openList(existing);
    second.app.loop.fileName = "OLD.DAT";
    second.press("E", keys("5\r", "6\r", "7\r"));
    second.press("S");
    report("full file system, existing map", second.row(23));
    // E changed an entry in place, so the count is still 10.
    EXPECT_EQ(second.row(23), " 10 objects saved to OLD.DAT");
}

TEST(RealFaults, AReadOnlyFileSystemLoadsButRefusesSavesAndNewMaps) {
    TempDir dir;
    TmpfsMount mount(dir.path(), "size=1m");
    if (!mount.mounted()) {
        GTEST_SKIP() << mount.reason();
    }
    const std::string path = dir.file("MAP01.DAT");
    writeMapEntries(path, sampleEntries(5), 256);
    const Bytes before = readFileBytes(path).value();
    // The map is written while the mount still takes writes; from here on the files can only be
    // read.
    ASSERT_TRUE(mount.remountReadOnly()) << std::strerror(errno);

    EditorRun editor;
    editor.openList(path);
    editor.app.loop.fileName = "MAP01.DAT";
    EXPECT_EQ(editor.app.list.count, 5);
    editor.press("E", keys("5\r", "6\r", "7\r"));
    editor.press("S");
    report("read-only mount, save", editor.row(23));
    // Opening for writing on a read-only mount fails with EROFS, which has other words than the
    // EACCES of a file that refuses write access ("Path/File access error.").
    EXPECT_EQ(editor.row(23), errorLine("Unable to write to file!", "Permission denied."));
    EXPECT_EQ(readFileBytes(path), before);

    // Starts as true, so that the false below must come from openMapFile. The answer Y agrees to
    // create the map, which is the step that has to fail.
    bool loaded = true;
    const std::string shown = statusAfterLoading(dir.file("NEW.DAT"), loaded, "Y");
    report("read-only mount, new map", shown);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(shown, errorLine("Error accessing file!", "Permission denied."));
}

TEST(RealFaults, APrinterThatIsAlwaysFullIsReportedAndTheEditorGoesOn) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "this machine has no writable /dev/full";
    }
    TempDir dir;
    const std::string path = dir.file("MAP01.DAT");
    writeMapEntries(path, sampleEntries(60), 256);
    // Writes to /dev/full fail with ENOSPC, as on a full disk; for the printer this becomes "Out
    // of paper.". The sink below holds a reference to printer, which is declared before the editor
    // and so outlives it.
    PrinterDevice printer("/dev/full");
    EditorRun editor;
    editor.platform.backend.setPrinterSink(
        [&printer](std::string_view bytes) { return printer.write(bytes); });
    std::string shown;
    // The error is gone from row 23 once x ends the pause, so it is caught while row 24 still asks
    // for the key.
    editor.platform.backend.onShow([&shown](const TextScreen& screen, int) {
        if (screen.rowText(24).starts_with("Press any key to continue...")) {
            shown = trimmedRowText(screen, 23);
        }
    });
    editor.openList(path);
    editor.press("P", keys("x"));
    report("/dev/full as the printer", shown);
    EXPECT_EQ(shown, errorLine("Unable to print!", "Out of paper."));
    EXPECT_EQ(editor.row(23), RestingStatusCga);
    editor.press(keys(Key::Down));
    // The cursor went from entry 1 to 2, so the key loop still takes commands after the error.
    EXPECT_EQ(editor.app.list.cursor, 2);
}

TEST(RealFaults, AFifoNameIsRefusedWithoutBlocking) {
    TempDir dir;
    const std::string fifo = dir.file("PIPE.DAT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
    bool loaded = true;
    // A plain open of a FIFO for reading waits until someone opens it for writing. On a thread of
    // its own such a wait fails the test after 10 seconds instead of hanging the whole run.
    auto shown = std::async(std::launch::async, [&] { return statusAfterLoading(fifo, loaded); });
    if (shown.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open go, then fail.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ADD_FAILURE() << "opening a FIFO blocked";
        // The worker still uses loaded and dir, so it must finish before the test returns.
        shown.wait();
        ::close(fd);
        return;
    }
    // get() waits for the worker's end, so loaded can be read after it without a race.
    const std::string line = shown.get();
    report("a FIFO as the map", line);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(line, errorLine("Error accessing file!", "Bad file mode."));
}

TEST(RealFaults, NamesThatNameNoMapFileGiveTheirWords) {
    TempDir dir;
    ::mkdir(dir.file("FOLDER").c_str(), 0755);
    // Each turn adds two characters, so the loop stops at 5000, above the 4096 that Linux allows
    // for a path. The name of 300 characters breaks the other limit, 255 for one component.
    std::string deepPath;
    while (deepPath.size() < 5000) {
        deepPath += "d/";
    }
    // Linux itself allows a * in a file name, so that refusal comes from the editor and not from
    // the system.
    const struct {
        const char* what;
        std::string name;
        std::string words;
    } cases[] = {
        {"a directory", dir.file("FOLDER"), "Path/File access error."},
        {"/dev/zero", "/dev/zero", "Bad file mode."},
        {"a missing directory", dir.file("NOWHERE/MAP01.DAT"), "Path not found."},
        {"a name of 300 characters", dir.file(std::string(300, 'M')), "Bad file name."},
        {"a path of 5000 characters", dir.file(deepPath + "MAP.DAT"), "Bad file name."},
        {"a name with *", dir.file("MAP*.DAT"), "Bad file name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, so that a false left by the one before cannot pass for a
        // refusal.
        bool loaded = true;
        const std::string shown = statusAfterLoading(c.name, loaded);
        report(c.what, shown);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(shown, errorLine("Error accessing file!", c.words));
    }
}

// Counts the bytes that reads ask for.
class CountingFileCalls : public FileCalls {
  public:
    ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override {
        // Adds the size requested, not the bytes returned, so one huge read counts in full even if
        // it comes back short.
        asked += size;
        return FileCalls::pread(fd, buffer, size, offset);
    }
    std::size_t asked = 0;
};

TEST(RealFaults, AOneGigabyteSparseMapLoadsAtOnceAndKeepsItsLength) {
    TempDir dir;
    const std::string path = dir.file("BIG.DAT");
    writeMapEntries(path, sampleEntries(20));
    constexpr off_t Gigabyte = off_t(1) << 30;
    // Growing the file this way leaves a hole that reads as zeros and takes no disk space. The
    // list therefore ends after the 20 records, or 60 bytes.
    ASSERT_EQ(::truncate(path.c_str(), Gigabyte), 0) << std::strerror(errno);

    CountingFileCalls calls;
    EditorRun editor{{}, {}, calls};
    editor.openList(path);
    editor.app.loop.fileName = "BIG.DAT";
    EXPECT_EQ(editor.app.list.count, 20);
    // 570 bytes are 190 records of 3 bytes, a full list.
    EXPECT_LE(calls.asked, 570u) << "loading read more than the list can take";
    editor.press("E", keys("5\r", "6\r", "7\r"));
    editor.press("S");
    report("a 1 GB sparse map, save", editor.row(23));
    EXPECT_EQ(editor.row(23), " 20 objects saved to BIG.DAT");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The save must write into the file without truncating it, or the length would shrink.
    EXPECT_EQ(info.st_size, Gigabyte);
}

TEST(RealFaults, NamesWithBlanksAndBytesThatAreNotAsciiOpenAndSave) {
    const struct {
        const char* what;
        std::string typed; // as typed at the prompt
        std::string shown; // the upper-cased name in the save message
    } cases[] = {
        {"a name with blanks", "my map 01.dat", "MY MAP 01.DAT"},
        {"a UTF-8 name", "kart\xC3\xA4.dat", "KART\xC3\xA4.DAT"},
        // A byte that is not UTF-8 shows as the replacement character; the file keeps it.
        {"a Latin-1 byte in the name", "caf\xE9.dat", "CAF\xEF\xBF\xBD.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string typed = dir.file(c.typed);
        std::string saved;
        KeyScript script;
        // The two bytes of a UTF-8 letter thus arrive apart and have to be joined again for the
        // status line.
        for (char ch : typed) {
            appendKeys(script, ch); // byte by byte, as a terminal may deliver them
        }
        // Enter ends the name and Y creates the map. After S nothing is unsaved, so Esc asks no
        // question and needs no answer in the script.
        script = keys(script, Key::Enter, "Y", "E", "5\r", "6\r", "7\r", "S", Key::Esc, Key::Enter);
        EditorRun editor{script};
        // The run goes on past the save, so the message is copied while it is on the screen.
        editor.platform.backend.onShow([&saved](const TextScreen& screen, int) {
            if (screen.rowText(23).starts_with(" 1 objects saved to ")) {
                saved = trimmedRowText(screen, 23);
            }
        });
        editor.run();
        report(c.what, saved);
        // Looked up by the exact bytes typed: the upper-casing is for the message and must not
        // reach the file's name.
        EXPECT_EQ(readFileBytes(typed).value().size(), 256u)
            << "the map was not saved under its name";
        // Only a to z are upper-cased; every other byte of the name stays.
        std::string upper = dir.path();
        for (char& ch : upper) {
            ch = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
        }
        // The message shows the whole path as typed, so the directory part is upper-cased for the
        // comparison too.
        EXPECT_EQ(saved, " 1 objects saved to " + upper + "/" + c.shown);
    }
}

} // namespace
} // namespace gridward
