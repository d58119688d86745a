/*
 * Drives the S, Q and Esc keys against real files in a temporary directory and checks the bytes on
 * disk, the status line and the modified and leaveFile flags. Most cases use a fixture that writes
 * a map, loads it and sets the name shown in messages; each press then queues the answers its
 * command will ask for. Failures and rival programs come in through the file-call object given to
 * the editor, or by changing the file between two presses. The flags carry over from press to
 * press, so the order of steps within a test matters.
 */
#include "console/Keys.h"
#include "support/EditorRun.h"
#include "support/FaultyFileCalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace gridward {
namespace {

// The file system as it treats a read-only file: write access is refused.
class ReadOnlyFiles : public FileCalls {
  public:
    int open(const char* path, int flags, mode_t mode) override {
        // The access mode is a value within the flags and not a bit of its own, so it is masked
        // out before the comparison. Refusing here also works for root, whom a file's permission
        // bits would not stop.
        if ((flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }
};

// The bytes a save should leave: 3 per entry, zeros after them. At most 85 entries fit, as 85 * 3
// = 255 leaves the last of the 256 bytes as a closing zero. The length must have room for the
// entries written.
Bytes expectedFile(const std::vector<MapObject>& entries, std::size_t length = 256) {
    Bytes bytes(length, 0);
    for (std::size_t i = 0; i < entries.size() && i < 85; ++i) {
        bytes[3 * i] = static_cast<unsigned char>(entries[i].code);
        bytes[3 * i + 1] = static_cast<unsigned char>(entries[i].x);
        bytes[3 * i + 2] = static_cast<unsigned char>(entries[i].y);
    }
    return bytes;
}

// Counts into asked the waits with the question on the status line and the cursor shown.
void countQuestionWaits(EditorRun& editor, std::string_view question, int& asked) {
    // Adds 1 per matching show, so a refused key that brings the question back counts again: "x"
    // then "n" gives 2. The callback keeps a reference to asked and a view of question, so both
    // must outlive the editor's last key.
    editor.platform.backend.onShow([question, &asked](const TextScreen& screen, int) {
        asked += screen.rowText(23).starts_with(question) && screen.cursorVisible();
    });
}

class SaveLeave : public ::testing::Test {
  protected:
    std::string path() const { return dir.file("MAP01.DAT"); }
    // Pads the file to minLength. The bare fileName keeps the temporary path out of the messages
    // the tests compare.
    void open(const std::vector<MapObject>& entries, std::size_t minLength = 256) {
        writeMapEntries(path(), entries, minLength);
        editor.openList(path());
        editor.app.loop.fileName = "MAP01.DAT";
    }

    TempDir dir;
    FaultyFileCalls calls;
    // Holds a reference to calls and is declared last, so it is built after dir and calls and
    // destroyed before them.
    EditorRun editor{{}, {}, calls};
};

TEST_F(SaveLeave, SaveWritesTheFileAndShowsTheCount) {
    auto entries = sampleEntries(12);
    open(entries);
    editor.press("E", keys("1\r", "200.7\r", "12.5\r"));
    editor.press("s");
    // Object 1 is stored as code 3. 200.7 rounds to 201, while 12.5 lies halfway and goes to the
    // even 12, not to 13.
    entries[0] = {3, 201, 12};
    EXPECT_EQ(readFileBytes(path()), expectedFile(entries));
    EXPECT_EQ(editor.row(23), " 12 objects saved to MAP01.DAT");
    // Plain colours, unlike the 15 on 4 of an error line.
    EXPECT_EQ(editor.screen().cell(23, 1).bg, 0);
    EXPECT_EQ(editor.screen().cell(23, 2).fg, 7);
    EXPECT_FALSE(editor.app.list.modified);
    EXPECT_FALSE(editor.app.loop.leaveFile);
    // The message stays until the next key, which shows the title again first.
    editor.press("x");
    EXPECT_EQ(editor.row(23), RestingStatusCga);
}

TEST_F(SaveLeave, SaveOfALongListWritesTheFirstEightyFive) {
    auto entries = sampleEntries(120);
    // 120 records take 360 bytes, which leaves 40 zeros at the end.
    open(entries, 400); // a 400-byte file of 120 records, then zeros
    Bytes before = readFileBytes(path()).value();
    editor.press("S");
    EXPECT_EQ(editor.row(23), " 85 objects saved to MAP01.DAT");
    Bytes after = readFileBytes(path()).value();
    ASSERT_EQ(after.size(), 400u);
    // Byte 255 was the code of record 86 and is now 0, so the saved list closes after record 85.
    const Bytes first = expectedFile(entries);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), after.begin()));
    // From byte 256 on the file keeps its old contents; the save neither clears nor cuts the rest.
    EXPECT_TRUE(std::equal(before.begin() + 256, before.end(), after.begin() + 256));
    // The limit of 85 holds for the file; the list in memory loses nothing.
    EXPECT_EQ(editor.app.list.count, 120);
}

TEST_F(SaveLeave, QuitWaitsForAKeyThenLeaves) {
    open(sampleEntries(3));
    // Checked during the pause, while the message and the request for a key are both on the
    // screen. The 30 characters include the blank after the name, so nothing may follow it
    // directly.
    editor.platform.backend.onShow([&](const TextScreen& screen, int) {
        if (screen.rowText(24).starts_with("Press any key to continue...")) {
            EXPECT_EQ(screen.rowText(23).substr(0, 30), " 3 objects saved to MAP01.DAT ");
        }
    });
    editor.press("q", keys(" "));
    EXPECT_TRUE(editor.app.loop.leaveFile);
    expectScriptUsedUp(editor.platform);
}

TEST_F(SaveLeave, FailedSaveShowsTheErrorAndStays) {
    open(sampleEntries(3));
    // Three bare Enters keep the entry's values but still count as an edit, which sets modified.
    editor.press("E", keys("\r", "\r", "\r"));
    const Bytes before = readFileBytes(path()).value();
    // Clears what loading the map has left behind, so that the first Pwrite is the one of the
    // save.
    calls.reset();
    calls.failCall(CallKind::Pwrite, 1, ENOSPC);
    editor.press("Q");
    EXPECT_EQ(editor.row(23), " Unable to write to file!  Disk full.");
    // Column 79 is the last of 80, so the error colours must reach the end of the row.
    EXPECT_EQ(editor.screen().cell(23, 79).fg, 15);
    EXPECT_EQ(editor.screen().cell(23, 79).bg, 4);
    EXPECT_EQ(editor.platform.backend.tones().size(), 6u);
    EXPECT_FALSE(editor.app.loop.leaveFile);
    EXPECT_TRUE(editor.app.list.modified);
    // The write failed before it changed a byte, so the old map is whole.
    EXPECT_EQ(readFileBytes(path()), before);
    // Esc still asks, because the list is still changed.
    editor.press("\x1b", keys("n"));
    EXPECT_EQ(editor.row(23), RestingStatusCga);
    EXPECT_FALSE(editor.app.loop.leaveFile);
    expectScriptUsedUp(editor.platform);
}

TEST_F(SaveLeave, EscLeavesAtOnceWhenUnchanged) {
    open(sampleEntries(3));
    // No answer is queued: an unchanged list must leave without a question.
    editor.press("\x1b");
    EXPECT_TRUE(editor.app.loop.leaveFile);
}

TEST_F(SaveLeave, EscAfterAnEditAsksAndNKeepsTheList) {
    open(sampleEntries(3));
    editor.press("E", keys("\r", "9\r", "\r"));
    int asked = 0;
    countQuestionWaits(editor, "Exit without saving changes? (Y/N) > ", asked);
    editor.press("\x1b", keys("x", "n"));
    // The x is refused and the question comes back, so it waits twice.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(editor.app.loop.leaveFile);
    EXPECT_EQ(editor.app.list.entry(1).x, 9);
    EXPECT_EQ(editor.platform.backend.tones().size(), 2u); // the x
}

TEST_F(SaveLeave, SaveThenEditAsksAgainAndYLeaves) {
    open(sampleEntries(3));
    editor.press("S");
    editor.press("\x1b");
    EXPECT_TRUE(editor.app.loop.leaveFile);
    // Put back by hand, so the same editor can go on as if it had not left. The first Esc asked
    // nothing because S had cleared modified.
    editor.app.loop.leaveFile = false;
    editor.press("E", keys("\r", "\r", "\r"));
    editor.press("\x1b", keys("Y"));
    EXPECT_TRUE(editor.app.loop.leaveFile);
    expectScriptUsedUp(editor.platform);
}

TEST_F(SaveLeave, ASaveAsksBeforeOverwritingAnotherEditorsSave) {
    open(sampleEntries(3));
    EditorRun other;
    other.openList(path());
    other.app.loop.fileName = "MAP01.DAT";
    // The other editor changes x of the first entry after this one has read the file; the edit
    // below changes y of the same entry. The two saves are thus in conflict, and theirs is on disk
    // first.
    other.press("E", keys("\r", "77\r", "\r"));
    other.press("S");
    const Bytes theirs = readFileBytes(path()).value();

    editor.press("E", keys("\r", "\r", "99\r"));
    int asked = 0;
    countQuestionWaits(editor, "File changed since it was read.  Overwrite it? (Y/N) > ", asked);
    editor.press("S", keys("x", "n"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readFileBytes(path()), theirs);
    EXPECT_EQ(editor.row(23), editor.app.catalogue.statusTitle);
    EXPECT_TRUE(editor.app.list.modified);
    // The refusal keeps the edit in the list, so a second S can still write it.
    EXPECT_EQ(editor.app.list.entry(1).y, 99);

    editor.press("S", keys("y"));
    EXPECT_EQ(editor.row(23), " 3 objects saved to MAP01.DAT");
    // Byte 2 is y of the first record. The whole list is written, not merged, so the other
    // editor's x of 77 is lost with this answer.
    EXPECT_EQ(readFileBytes(path()).value()[2], 99);
    EXPECT_FALSE(editor.app.list.modified);
    // Its own save is what it last wrote: the next save asks nothing.
    editor.press("E", keys("\r", "\r", "98\r"));
    editor.press("S");
    EXPECT_EQ(readFileBytes(path()).value()[2], 98);
    expectScriptUsedUp(editor.platform);
}

TEST_F(SaveLeave, QuitOverAChangedFileLeavesOnlyWhenTheAnswerIsY) {
    open(sampleEntries(3));
    // Stands for another program that saves a fourth entry after the map was read. The list itself
    // is unedited, yet Q writes it and so has to ask.
    writeMapEntries(path(), sampleEntries(4), 256);
    const Bytes theirs = readFileBytes(path()).value();
    editor.press("Q", keys("N"));
    EXPECT_FALSE(editor.app.loop.leaveFile);
    // N ends the command without the pause for a key, whose text would be on this row.
    EXPECT_EQ(editor.row(24), "");
    EXPECT_EQ(readFileBytes(path()), theirs);
    editor.press("Q", keys("Y", " "));
    EXPECT_TRUE(editor.app.loop.leaveFile);
    EXPECT_EQ(editor.row(23), " 3 objects saved to MAP01.DAT");
    // Their fourth record is zeros again: the overwrite leaves nothing of the longer map behind.
    EXPECT_EQ(readFileBytes(path()), expectedFile(sampleEntries(3)));
    expectScriptUsedUp(editor.platform);
}

TEST_F(SaveLeave, AFileGoneSinceItWasReadIsAChangeAndTheSameBytesAreNot) {
    open(sampleEntries(3));
    // Written again by another program with the same bytes, as a new file: nothing to lose.
    const Bytes same = readFileBytes(path()).value();
    // Removing the file first makes the next write create a new one. The check must therefore go
    // by the contents, not by the file's identity or times.
    ASSERT_EQ(unlink(path().c_str()), 0);
    ASSERT_TRUE(writeFileBytes(path(), same));
    editor.press("S");
    EXPECT_EQ(editor.row(23), " 3 objects saved to MAP01.DAT");

    // Removed: asked, and N makes nothing; Y writes it afresh.
    ASSERT_EQ(unlink(path().c_str()), 0);
    editor.press("S", keys("n"));
    EXPECT_NE(access(path().c_str(), F_OK), 0);
    // One y is enough: a missing map brings the same question as a changed one and no second one
    // about creating it.
    editor.press("S", keys("y"));
    EXPECT_EQ(readFileBytes(path()), expectedFile(sampleEntries(3)));
    expectScriptUsedUp(editor.platform);
}

// Another program renames a file of its own over the map while the save writes (after the
// check that the file is unchanged, before the sync).
class RenameOverDuringWrite : public FileCalls {
  public:
    std::string theirs;
    std::string map;
    int renames = 1; // how many of the next writes it happens in

    ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override {
        // The real write comes first and reaches the old file. The rename then gives the map's
        // name to another file, so the bytes just written belong to a file that this name no
        // longer leads to.
        const ssize_t written = FileCalls::pwrite(fd, buffer, size, offset);
        if (renames > 0) {
            --renames;
            writeMapEntries(theirs, sampleEntries(7), 256);
            std::rename(theirs.c_str(), map.c_str());
        }
        return written;
    }
};

TEST(SaveLeaveRenamed, ASaveThatReachedNoMapIsNotReportedAndTheNextSaveAsks) {
    TempDir dir;
    RenameOverDuringWrite calls;
    calls.theirs = dir.file("THEIRS.TMP");
    calls.map = dir.file("MAP01.DAT");
    // Off while the map is loaded; the test sets it to 1 just before a save that is to be
    // disturbed.
    calls.renames = 0;
    writeMapEntries(calls.map, sampleEntries(5), 256);
    EditorRun editor{{}, {}, calls};
    editor.openList(calls.map);
    editor.app.loop.fileName = "MAP01.DAT";
    editor.press(Key::Del);
    calls.renames = 1;
    int asked = 0;
    countQuestionWaits(editor, "File changed since it was read.  Overwrite it? (Y/N) > ", asked);
    editor.press("S", keys("n"));
    // The file still matched when this save began, so the one question comes after the write, once
    // the map proves to be another file.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFileBytes(calls.map), expectedFile(sampleEntries(7)));
    EXPECT_NE(editor.row(23), " 4 objects saved to MAP01.DAT");
    EXPECT_TRUE(editor.app.list.modified);
    editor.press(characterKey(Key::Esc), keys("n")); // Esc asks: the edit is not saved
    EXPECT_FALSE(editor.app.loop.leaveFile);

    // The next S asks again; renamed over once more during the overwrite, still not saved.
    calls.renames = 1;
    editor.press("S", keys("y"));
    // One more question, before the overwrite. The second rename during that write brings no
    // further one, but the list must stay marked as changed.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(editor.app.list.modified);
    EXPECT_EQ(readFileBytes(calls.map), expectedFile(sampleEntries(7)));
    // renames is back at 0, so this overwrite reaches the map and may be reported.
    editor.press("S", keys("y"));
    EXPECT_EQ(editor.row(23), " 4 objects saved to MAP01.DAT");
    EXPECT_FALSE(editor.app.list.modified);
    auto kept = sampleEntries(5);
    // Del removed the first of the five entries, which leaves the four in the message.
    kept.erase(kept.begin());
    EXPECT_EQ(readFileBytes(calls.map), expectedFile(kept));
    expectScriptUsedUp(editor.platform);
}

TEST(SaveLeaveReadOnly, AReadOnlyFileLoadsButItsSaveFails) {
    TempDir dir;
    writeMapEntries(dir.file("RO.DAT"), sampleEntries(4), 256);
    const Bytes before = readFileBytes(dir.file("RO.DAT")).value();
    ReadOnlyFiles calls;
    EditorRun editor{{}, {}, calls};
    editor.openList(dir.file("RO.DAT"));
    // Loading opens the file for reading, which ReadOnlyFiles lets through; the save below asks
    // for write access and gets EACCES.
    EXPECT_EQ(editor.app.list.count, 4);
    editor.press("S");
    EXPECT_EQ(editor.row(23), " Unable to write to file!  Path/File access error.");
    EXPECT_EQ(readFileBytes(dir.file("RO.DAT")), before);
}

} // namespace
} // namespace gridward
