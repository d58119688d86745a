// Every file call of a load and of a save, failed in turn with every errno the failure
// classification names, through the running editor: the error line with the right words,
// the list and `modified` as they were, the editor still working, and the file either as
// it was or holding the whole new save.
#include "base/ErrorTable.h"
#include "editor/OpenMapFile.h"
#include "editor/StatusLine.h"
#include "support/EditorRun.h"
#include "support/ErrorCodePrinting.h"
#include "support/FaultyFileCalls.h"
#include "support/SessionChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gridward {
namespace {

constexpr int ShortWrite = 0; // stands for a write that stores fewer bytes than it was given

struct ErrnoCase {
    int err;
    int code; // its error code; 0: 75 at an opening for writing, else 57
};

// The classification's errnos, one it does not list, and a short write.
constexpr ErrnoCase ErrnoCases[] = {
    {ENOENT, 53}, {ENOTDIR, 76},  {ENAMETOOLONG, 64}, {ELOOP, 64},     {EINVAL, 64},
    {EACCES, 75}, {EPERM, 75},    {EISDIR, 75},       {EROFS, 70},     {ETXTBSY, 70},
    {EBUSY, 70},  {EAGAIN, 70},   {ENOSPC, 61},       {EDQUOT, 61},    {EMFILE, 67},
    {ENFILE, 67}, {ENXIO, 68},    {ENODEV, 68},       {ENOMEDIUM, 71}, {EMEDIUMTYPE, 72},
    {EIO, 57},    {EOVERFLOW, 0}, {ShortWrite, 61},
};

bool refusesWriting(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

bool isOpeningCall(CallKind kind) {
    return kind == CallKind::Stat || kind == CallKind::Lstat || kind == CallKind::Readlink ||
           kind == CallKind::Open || kind == CallKind::Fstat || kind == CallKind::Fcntl;
}

int expectedCode(const ErrnoCase& c, bool openingForWriting) {
    if (c.code != 0) {
        return c.code;
    }
    return openingForWriting ? 75 : 57;
}

std::string errorLine(std::string_view message, int code) {
    return fittedText(" " + std::string(message) + "  " + std::string(errorText(ErrorCode{code})),
                      79);
}

std::string describeFault(CallKind kind, int nth, const ErrnoCase& c) {
    return std::string(callKindName(kind)) + " #" + std::to_string(nth) + " fails with " +
           (c.err == ShortWrite ? std::string("a short write") : std::strerror(c.err));
}

void inject(FaultyFileCalls& calls, CallKind kind, int nth, const ErrnoCase& c) {
    calls.reset();
    if (c.err == ShortWrite) {
        calls.shortenWrite(nth, 100);
    } else {
        calls.failCall(kind, nth, c.err);
    }
}

class FaultSweep : public ::testing::Test {
  protected:
    void TearDown() override { std::printf("%d faults injected, %d held\n", injected, held); }

    TempDir dir;
    int injected = 0;
    int held = 0;
};

// A load of map B while map A is being edited: the probe and the load each fail in turn.
TEST_F(FaultSweep, EveryFailingCallOfALoadIsReportedAndChangesNothing) {
    const std::string first = dir.file("A.DAT");
    const std::string second = dir.file("B.DAT");
    writeMapEntries(first, sampleEntries(30), 256);
    writeMapEntries(second, sampleEntries(7), 300);
    const Bytes secondBytes = readFileBytes(second).value();

    FaultyFileCalls counting;
    {
        EditorRun clean{{}, {}, counting};
        clean.openList(first);
        counting.reset();
        ASSERT_TRUE(openMapFile(clean.app, second));
    }
    const FaultyFileCalls cleanCounts = counting;
    // The probe is the first opening: its calls come before the load's.
    const int probeOpens = 1;

    for (CallKind kind : AllCallKinds) {
        for (int nth = 1; nth <= cleanCounts.calls(kind); ++nth) {
            for (const ErrnoCase& c : ErrnoCases) {
                if (c.err == ShortWrite) {
                    continue; // a load writes nothing
                }
                SCOPED_TRACE(describeFault(kind, nth, c));
                FaultyFileCalls calls;
                EditorRun editor{{}, {}, calls};
                editor.openList(first);
                editor.press("E", keys("3\r", "9\r", "9\r"));
                const ObjectList before = editor.app.list;
                const std::size_t descriptors = openDescriptorCount();
                const std::size_t tones = editor.platform.backend.tones().size();
                inject(calls, kind, nth, c);
                // The answer to a question, or the key that ends the pause after an error.
                editor.platform.backend.addKeys(keys("N"));
                const bool loaded = openMapFile(editor.app, second);
                ++injected;
                EXPECT_TRUE(calls.allFired());
                EXPECT_EQ(openDescriptorCount(), descriptors) << "a file was left open";
                EXPECT_EQ(readFileBytes(second), secondBytes) << "a load changed the file";

                // Which opening the call belongs to: the probe's calls come first.
                const bool inProbe =
                    kind == CallKind::Open ? nth <= probeOpens
                    : kind == CallKind::Stat || kind == CallKind::Fstat || kind == CallKind::Close
                        ? nth == 1
                    : kind == CallKind::Fcntl ? nth <= 2
                                              : false;
                const bool openingForWriting = !inProbe && isOpeningCall(kind);
                const int code = expectedCode(c, openingForWriting);
                if (kind == CallKind::Stat && !inProbe && c.err == ENOENT) {
                    // The load's look at the name finds nothing, so it opens the name to
                    // create it, and that finds the file after all: it loads.
                    EXPECT_TRUE(loaded);
                    EXPECT_EQ(editor.app.list.count, 7);
                } else if (kind == CallKind::Open && !inProbe && refusesWriting(c.err)) {
                    // Write access refused: the map opens for reading only and loads.
                    EXPECT_TRUE(loaded);
                    EXPECT_EQ(editor.platform.backend.keysLeft(), 1u) << "it asked or waited";
                    EXPECT_EQ(editor.app.list.count, 7);
                    EXPECT_FALSE(editor.app.list.modified);
                } else if (inProbe && code == 53) {
                    // The file seems not to exist: the create question, answered N.
                    EXPECT_FALSE(loaded);
                    EXPECT_EQ(editor.platform.backend.keysLeft(), 0u);
                    EXPECT_EQ(editor.row(23), "File does not exist.  Create a new file? (Y/N) > N");
                    EXPECT_EQ(compareLists(before, editor.app.list), "");
                } else {
                    EXPECT_FALSE(loaded);
                    EXPECT_EQ(editor.platform.backend.keysLeft(), 0u);
                    EXPECT_EQ(editor.screen().rowText(23).substr(0, 79),
                              errorLine("Error accessing file!", code));
                    EXPECT_EQ(editor.screen().cell(23, 2).fg, 15);
                    EXPECT_EQ(editor.screen().cell(23, 2).bg, 4);
                    EXPECT_EQ(editor.platform.backend.tones().size(), tones + 6);
                    EXPECT_EQ(editor.row(24), "Press any key to continue...");
                    EXPECT_EQ(compareLists(before, editor.app.list), "") << "the list changed";
                }
                // The editor goes on: the same file loads once the fault has passed.
                calls.reset();
                EXPECT_TRUE(openMapFile(editor.app, second));
                EXPECT_EQ(editor.app.list.count, 7);
                if (!::testing::Test::HasFailure()) {
                    ++held;
                }
            }
        }
    }
    EXPECT_EQ(held, injected);
}

// A save with S (and with Q) over an earlier file shorter and longer than a map file.
TEST_F(FaultSweep, EveryFailingCallOfASaveIsReportedAndLeavesTheFileWholeOrAsItWas) {
    const std::string path = dir.file("MAP01.DAT");
    auto entries = sampleEntries(12);

    for (std::size_t length : {100u, 300u}) {
        // The calls a clean save makes over this file: a shorter file takes one more read.
        FaultyFileCalls cleanCounts;
        {
            writeMapEntries(path, entries, length);
            EditorRun clean{{}, {}, cleanCounts};
            clean.openList(path);
            cleanCounts.reset();
            clean.press("S");
            ASSERT_EQ(clean.row(23).substr(0, 15), " 12 objects sav");
        }
        const std::string key = length == 100 ? "S" : "Q";
        for (CallKind kind : AllCallKinds) {
            for (int nth = 1; nth <= cleanCounts.calls(kind); ++nth) {
                for (const ErrnoCase& c : ErrnoCases) {
                    if (c.err == ShortWrite && kind != CallKind::Pwrite) {
                        continue;
                    }
                    SCOPED_TRACE(describeFault(kind, nth, c) + " on " + key + " over " +
                                 std::to_string(length) + " bytes");
                    writeMapEntries(path, entries, length);
                    const Bytes earlier = readFileBytes(path).value();
                    FaultyFileCalls calls;
                    EditorRun editor{{}, {}, calls};
                    editor.openList(path);
                    editor.app.loop.fileName = "MAP01.DAT";
                    editor.press(keys(Key::Down));
                    editor.press("E", keys("1\r", "200.5\r", "7\r"));
                    const ObjectList before = editor.app.list;
                    const std::size_t descriptors = openDescriptorCount();
                    const std::size_t tones = editor.platform.backend.tones().size();
                    inject(calls, kind, nth, c);
                    // A file not found where one was read has gone: a change by someone
                    // else, so the save asks first; the answer N keeps the list unsaved.
                    const bool seemsGone =
                        c.err == ENOENT && (kind == CallKind::Stat || kind == CallKind::Open);
                    editor.press(key, seemsGone ? keys("N") : KeyScript{});
                    ++injected;
                    EXPECT_TRUE(calls.allFired());
                    EXPECT_EQ(openDescriptorCount(), descriptors) << "a file was left open";
                    if (seemsGone) {
                        EXPECT_EQ(editor.row(23), editor.app.catalogue.statusTitle);
                        EXPECT_EQ(compareLists(before, editor.app.list), "") << "the list changed";
                        EXPECT_FALSE(editor.app.loop.leaveFile);
                        EXPECT_EQ(readFileBytes(path), earlier);
                        calls.reset();
                        editor.press("S");
                        EXPECT_EQ(editor.row(23), " 12 objects saved to MAP01.DAT");
                        if (!::testing::Test::HasFailure()) {
                            ++held;
                        }
                        continue;
                    }

                    const bool openingForWriting = isOpeningCall(kind);
                    EXPECT_EQ(
                        editor.screen().rowText(23).substr(0, 79),
                        errorLine("Unable to write to file!", expectedCode(c, openingForWriting)));
                    EXPECT_EQ(editor.screen().cell(23, 2).bg, 4);
                    EXPECT_EQ(editor.platform.backend.tones().size(), tones + 6);
                    EXPECT_EQ(compareLists(before, editor.app.list), "") << "the list changed";
                    EXPECT_FALSE(editor.app.loop.leaveFile);
                    EXPECT_FALSE(editor.platform.backend.ranOut()) << "a failed save waited";

                    // The file: as it was, or the whole new save in front of its old tail.
                    Bytes saved = earlier;
                    saved.resize(std::max<std::size_t>(length, 256), 0);
                    const Bytes block = savedBlock(before);
                    std::copy(block.begin(), block.end(), saved.begin());
                    const Bytes now = readFileBytes(path).value();
                    EXPECT_TRUE(now == earlier || now == saved)
                        << "the file is a mix of its earlier bytes and the save";

                    // The editor goes on: the next save, without the fault, works.
                    calls.reset();
                    editor.press("S");
                    EXPECT_EQ(editor.row(23), " 12 objects saved to MAP01.DAT");
                    EXPECT_FALSE(editor.app.list.modified);
                    EXPECT_EQ(readFileBytes(path), saved);
                    if (!::testing::Test::HasFailure()) {
                        ++held;
                    }
                }
            }
        }
    }
    EXPECT_EQ(held, injected);
}

} // namespace
} // namespace gridward
