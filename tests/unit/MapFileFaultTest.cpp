// Every system call that a load, a save and an existence test make, failed in turn.
#include "mapfile/MapFile.h"

#include "support/ErrorCodePrinting.h"
#include "support/FaultyFileCalls.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace gridward {
namespace {

// Calls made while a file is being opened, as opposed to transfers and closing.
bool isOpeningCall(CallKind kind) {
    return kind == CallKind::Stat || kind == CallKind::Lstat || kind == CallKind::Readlink ||
           kind == CallKind::Open || kind == CallKind::Fstat || kind == CallKind::Fcntl;
}

struct Injected {
    int err;
    int openingCode; // the code when a call of the opening fails
    int otherCode;   // the code when any later call fails
};

// Errnos whose codes do not depend on the call, and one that falls to the default.
constexpr Injected UpdateFailures[] = {{EIO, 57, 57}, {ENOSPC, 61, 61}, {EOVERFLOW, 75, 57}};
constexpr Injected ReadOnlyFailures[] = {{EIO, 57, 57}, {ENOSPC, 61, 61}, {EOVERFLOW, 57, 57}};

// Runs operation once cleanly to count its calls, then once for each call with
// that call failing; check gets the failed call and the code that came back.
void sweep(const std::function<void()>& prepare,
           const std::function<ErrorCode(FaultyFileCalls&)>& operation, const Injected& injected,
           const std::function<void(CallKind, int)>& check) {
    prepare();
    FaultyFileCalls counting;
    ASSERT_EQ(operation(counting), ErrorCode::None) << "the clean run fails";
    for (CallKind kind : AllCallKinds) {
        for (int nth = 1; nth <= counting.calls(kind); ++nth) {
            SCOPED_TRACE(testing::Message() << callKindName(kind) << " #" << nth << " fails with "
                                            << std::strerror(injected.err));
            prepare();
            const std::size_t descriptors = openDescriptorCount();
            FaultyFileCalls calls;
            calls.failCall(kind, nth, injected.err);
            const int code = errorNumber(operation(calls));
            EXPECT_TRUE(calls.allFired());
            EXPECT_EQ(code, isOpeningCall(kind) ? injected.openingCode : injected.otherCode);
            EXPECT_EQ(openDescriptorCount(), descriptors) << "a file was left open";
            check(kind, code);
        }
    }
}

ObjectList threeEntries() {
    ObjectList list;
    list.count = 3;
    list.entry(1) = {10, 20, 30};
    list.entry(2) = {11, 21, 31};
    list.entry(3) = {12, 22, 32};
    return list;
}

class MapFileFaultTest : public ::testing::Test {
  protected:
    // The file as it is, or nullopt when it does not exist.
    std::optional<Bytes> contents() const { return readFileBytes(path); }

    // Bytes of an earlier file of length bytes, all distinct from what a save writes.
    static Bytes earlierFile(std::size_t length) {
        Bytes bytes(length);
        for (std::size_t i = 0; i < length; ++i) {
            bytes[i] = static_cast<unsigned char>(0xA0 + i % 50);
        }
        return bytes;
    }

    TempDir dir;
    std::string path = dir.file("MAP01.DAT");
};

TEST_F(MapFileFaultTest, EveryFailingCallOfALoadGivesItsCode) {
    const Bytes file{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Injected& injected : UpdateFailures) {
        sweep([&] { ASSERT_TRUE(writeFileBytes(path, file)); },
              [&](FaultyFileCalls& calls) {
                  ObjectList list;
                  return readMapFile(path, list, calls);
              },
              injected, [&](CallKind, int) { EXPECT_EQ(readFileBytes(path), file); });
    }
}

TEST_F(MapFileFaultTest, EveryFailingCallOfTheExistenceTestGivesItsCode) {
    for (const Injected& injected : ReadOnlyFailures) {
        sweep(
            [&] {
                ASSERT_TRUE(writeFileBytes(path, {1, 2, 3}));
            },
            [&](FaultyFileCalls& calls) { return probeMapFile(path, calls); }, injected,
            [](CallKind, int) {});
    }
}

// A failed save leaves the file with its earlier bytes and length, whether it
// was longer or shorter than a map file or new. Only a failing close comes
// after the new bytes are on disk.
TEST_F(MapFileFaultTest, EveryFailingCallOfASaveLeavesTheFileAsItWas) {
    const ObjectList list = threeEntries();
    for (std::size_t length : {300u, 100u}) {
        const Bytes earlier = earlierFile(length);
        for (const Injected& injected : UpdateFailures) {
            SCOPED_TRACE(length);
            sweep([&] { ASSERT_TRUE(writeFileBytes(path, earlier)); },
                  [&](FaultyFileCalls& calls) { return writeMapFile(path, list, calls).error; },
                  injected,
                  [&](CallKind kind, int) {
                      const Bytes now = readFileBytes(path).value();
                      if (kind == CallKind::Close) {
                          EXPECT_EQ(now.size(), std::max<std::size_t>(length, 256));
                          EXPECT_EQ(now[0], 10);
                      } else {
                          EXPECT_EQ(now, earlier);
                      }
                  });
        }
    }
}

TEST_F(MapFileFaultTest, AFailedSaveOfANewFileLeavesItEmpty) {
    const ObjectList list = threeEntries();
    for (const Injected& injected : UpdateFailures) {
        sweep([&] { unlink(path.c_str()); },
              [&](FaultyFileCalls& calls) { return writeMapFile(path, list, calls).error; },
              injected,
              [&](CallKind kind, int) {
                  const std::optional<Bytes> now = contents();
                  if (kind == CallKind::Close) {
                      ASSERT_TRUE(now.has_value());
                      EXPECT_EQ(now->size(), 256u);
                  } else if (now.has_value()) {
                      EXPECT_EQ(now->size(), 0u); // made by the open, then put back to empty
                  }
              });
    }
}

TEST_F(MapFileFaultTest, AShortWriteIsADiskFullAndIsUndone) {
    const ObjectList list = threeEntries();
    for (std::size_t length : {0u, 100u, 300u}) {
        for (std::size_t stored : {0u, 1u, 100u, 255u}) {
            SCOPED_TRACE(testing::Message() << length << " bytes, " << stored << " stored");
            const Bytes earlier = earlierFile(length);
            ASSERT_TRUE(writeFileBytes(path, earlier));
            FaultyFileCalls calls;
            calls.shortenWrite(1, stored);
            const WriteResult result = writeMapFile(path, list, calls);
            EXPECT_EQ(result.error, ErrorCode{61});
            EXPECT_EQ(result.written, 0);
            EXPECT_TRUE(calls.allFired());
            EXPECT_EQ(readFileBytes(path), earlier);
        }
    }
}

TEST_F(MapFileFaultTest, ASaveReportsTheFirstFailureWhenPuttingBackFailsToo) {
    const Bytes earlier = earlierFile(100);
    ASSERT_TRUE(writeFileBytes(path, earlier));
    FaultyFileCalls calls;
    calls.failCall(CallKind::Fsync, 1, EIO);
    calls.failCall(CallKind::Pwrite, 2, ENOSPC);
    calls.failCall(CallKind::Ftruncate, 1, EROFS);
    EXPECT_EQ(writeMapFile(path, threeEntries(), calls).error, ErrorCode{57});
    EXPECT_TRUE(calls.allFired());
}

TEST_F(MapFileFaultTest, AFailedLoadLeavesTheListAlone) {
    ASSERT_TRUE(writeFileBytes(path, {1, 2, 3, 4, 5, 6}));
    ObjectList list = threeEntries();
    FaultyFileCalls calls;
    calls.failCall(CallKind::Close, 1, EIO);
    EXPECT_EQ(readMapFile(path, list, calls), ErrorCode{57});
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.entry(1), (MapObject{10, 20, 30}));
}

TEST_F(MapFileFaultTest, ALockedFileIsPermissionDenied) {
    ASSERT_TRUE(writeFileBytes(path, {1, 2, 3}));
    for (int err : {EAGAIN, EBUSY, ETXTBSY}) {
        FaultyFileCalls calls;
        calls.failCall(CallKind::Open, 1, err);
        EXPECT_EQ(writeMapFile(path, threeEntries(), calls).error, ErrorCode{70})
            << std::strerror(err);
        EXPECT_EQ(calls.calls(CallKind::Open), 1) << "a lock is no reason to open read-only";
    }
}

} // namespace
} // namespace gridward
