/*
 * Checks which numbered error a map file's probe, load and save report for names and files that
 * can't be used, and that a refused save leaves the bytes alone. The errno table is tested by
 * itself first; the other tests work on real files, links, FIFOs and sockets in a temporary
 * directory. Where the system can't easily be made to fail, a FaultyFileCalls object passes calls
 * through, fails a chosen one and counts them. The read-only test runs its check in a forked child
 * when started as root.
 */
#include "mapfile/FileAccess.h"

#include "mapfile/MapFile.h"
#include "support/ErrorCodePrinting.h"
#include "support/FaultyFileCalls.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>

namespace gridward {
namespace {

TEST(ClassifyErrno, MapsEveryListedErrnoToItsCode) {
    const struct {
        int err;
        int code;
    } cases[] = {
        {ENOENT, 53}, {ENOTDIR, 76}, {ENAMETOOLONG, 64}, {ELOOP, 64},     {EINVAL, 64},
        {EACCES, 75}, {EPERM, 75},   {EISDIR, 75},       {EROFS, 70},     {ETXTBSY, 70},
        {EBUSY, 70},  {EAGAIN, 70},  {ENOSPC, 61},       {EDQUOT, 61},    {EMFILE, 67},
        {ENFILE, 67}, {ENXIO, 68},   {ENODEV, 68},       {ENOMEDIUM, 71}, {EMEDIUMTYPE, 72},
        {EIO, 57},    {EFBIG, 61},
    };
    for (const auto& c : cases) {
        for (FileStep step : {FileStep::OpenForReading, FileStep::OpenForUpdate, FileStep::Write}) {
            EXPECT_EQ(classifyErrno(c.err, step), ErrorCode{c.code}) << std::strerror(c.err);
        }
    }
}

TEST(ClassifyErrno, AMissingDirectoryIsPathNotFound) {
    // The third argument says that the directory itself is missing, which turns ENOENT from 53
    // into 76.
    EXPECT_EQ(classifyErrno(ENOENT, FileStep::OpenForReading, true), ErrorCode{76});
    EXPECT_EQ(classifyErrno(ENOENT, FileStep::OpenForUpdate, true), ErrorCode{76});
}

TEST(ClassifyErrno, AnUnlistedErrnoDependsOnTheStep) {
    // None of these is in the table above, so the step decides: 75 when opening for update, 57 for
    // the other steps, opening for reading included.
    for (int err : {EOVERFLOW, EBADF, EINTR, 0}) {
        EXPECT_EQ(classifyErrno(err, FileStep::OpenForUpdate), ErrorCode{75}) << err;
        for (FileStep step : {FileStep::OpenForReading, FileStep::Read, FileStep::Write,
                              FileStep::Sync, FileStep::Truncate, FileStep::Close}) {
            EXPECT_EQ(classifyErrno(err, step), ErrorCode{57}) << err;
        }
    }
}

// Every opening of a name: the existence test, a load and a save.
struct OpenCodes {
    ErrorCode probe;
    ErrorCode read;
    ErrorCode write;
};

OpenCodes openCodes(const std::string& name) {
    ObjectList list;
    list.count = 1;
    // The braces evaluate from left to right, and the order matters: a load can create a missing
    // file, so a probe made after it would no longer see the name as it was. A load that succeeds
    // also replaces the list that the save then writes.
    return {probeMapFile(name), readMapFile(name, list), writeMapFile(name, list).error};
}

void expectAllGive(const std::string& name, int number) {
    const ErrorCode code{number};
    const OpenCodes codes = openCodes(name);
    EXPECT_EQ(codes.probe, code) << "probe of " << name;
    EXPECT_EQ(codes.read, code) << "load of " << name;
    EXPECT_EQ(codes.write, code) << "save of " << name;
}

// The name is refused with code before any open: probe, load and save alike.
void expectNeverOpened(const std::string& name, int code) {
    FaultyFileCalls calls;
    ObjectList list;
    list.count = 1;
    EXPECT_EQ(probeMapFile(name, calls), ErrorCode{code}) << "probe of " << name;
    EXPECT_EQ(readMapFile(name, list, calls), ErrorCode{code}) << "load of " << name;
    EXPECT_EQ(writeMapFile(name, list, calls).error, ErrorCode{code}) << "save of " << name;
    EXPECT_EQ(calls.calls(CallKind::Open), 0) << name << " was opened";
}

class FileAccessTest : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(FileAccessTest, NamesNoFileCanHaveAreRefusedBeforeAnyCall) {
    // The NUL is appended as a std::string because a literal would end at it. System calls would
    // end there too and see just "MAP", a different file.
    const struct {
        std::string name;
        int code;
    } cases[] = {
        {"", 52},
        {dir.file("MAP*.DAT"), 64},
        {dir.file("MAP?.DAT"), 64},
        {dir.file("MAP") + std::string(1, '\0') + "X", 64},
    };
    for (const auto& c : cases) {
        FaultyFileCalls calls;
        ObjectList list;
        list.count = 1;
        EXPECT_EQ(probeMapFile(c.name, calls), ErrorCode{c.code});
        EXPECT_EQ(readMapFile(c.name, list, calls), ErrorCode{c.code});
        EXPECT_EQ(writeMapFile(c.name, list, calls).error, ErrorCode{c.code});
        // Stricter than expectNeverOpened, which counts opens alone: here no call of any listed
        // kind may be made.
        for (CallKind kind : AllCallKinds) {
            EXPECT_EQ(calls.calls(kind), 0) << callKindName(kind);
        }
    }
    EXPECT_EQ(access(dir.file("MAP").c_str(), F_OK), -1); // nothing was made of the cut name
}

TEST_F(FileAccessTest, ANameTooLongIsABadFileName) {
    expectAllGive(dir.file(std::string(NAME_MAX + 1, 'M')), 64);
}

TEST_F(FileAccessTest, AMissingFileIsNotFoundAndAMissingDirectoryIsAPathNotFound) {
    // Just the probe is used for these two names. A load would create the file and succeed, so
    // expectAllGive can't be used where the directory exists.
    EXPECT_EQ(probeMapFile(dir.file("NEW.DAT")), ErrorCode{53});
    EXPECT_EQ(probeMapFile("NO-SUCH-MAP-FILE.DAT"), ErrorCode{53});
    expectAllGive(dir.file("NODIR/MAP01.DAT"), 76);
    expectAllGive(dir.file("NODIR/DEEPER/MAP01.DAT"), 76);

    const std::string plain = dir.file("PLAIN.DAT");
    ASSERT_TRUE(writeFileBytes(plain, {1, 2, 3}));
    expectAllGive(plain + "/MAP01.DAT", 76); // a file used as a directory
}

TEST_F(FileAccessTest, ADirectoryIsAnAccessError) {
    expectAllGive(dir.path(), 75);
    expectAllGive(dir.path() + "/", 75);
}

TEST_F(FileAccessTest, AFifoIsABadFileModeAndNeverBlocks) {
    const std::string fifo = dir.file("PIPE.DAT");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // By default, opening a FIFO for reading waits for a writer. There is none here, so a plain
    // open would hang the test instead of failing it.
    expectAllGive(fifo, 54);
    expectNeverOpened(fifo, 54);
}

TEST_F(FileAccessTest, ADeviceIsABadFileModeAndIsNeverOpened) {
    // Opening /dev/ptmx would make a pseudo-terminal, a serial line would change its modes.
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/ptmx", "/dev/tty"}) {
        if (access(device, F_OK) != 0) {
            continue;
        }
        expectNeverOpened(device, 54);
        const std::string link = dir.file("DEVICE.DAT");
        // The link name is used again for each device, and symlink fails if it exists. On the
        // first pass there is nothing to remove and the error is ignored.
        unlink(link.c_str());
        ASSERT_EQ(symlink(device, link.c_str()), 0);
        expectNeverOpened(link, 54);
    }
}

TEST_F(FileAccessTest, ALinkIntoAMissingDirectoryIsAPathNotFound) {
    // A relative target counts from the link's own directory, not from the current one. CHAIN.DAT
    // leads to REL.DAT and from there to NODIR, so links must be followed to the end to tell a
    // missing directory (76) from a missing file (53).
    const std::string relative = dir.file("REL.DAT");
    const std::string absolute = dir.file("ABS.DAT");
    const std::string chained = dir.file("CHAIN.DAT");
    ASSERT_EQ(symlink("NODIR/MAP01.DAT", relative.c_str()), 0);
    ASSERT_EQ(symlink(dir.file("NODIR/MAP01.DAT").c_str(), absolute.c_str()), 0);
    ASSERT_EQ(symlink("REL.DAT", chained.c_str()), 0);
    for (const std::string& link : {relative, absolute, chained}) {
        expectAllGive(link, 76);
    }
    EXPECT_EQ(probeMapFile(dir.file("REL.DAT/MAP01.DAT")), ErrorCode{76});

    // A dangling link whose directory is there is a file that can be made, through the link.
    const std::string dangling = dir.file("NEWLINK.DAT");
    ASSERT_EQ(symlink("NEW.DAT", dangling.c_str()), 0);
    EXPECT_EQ(probeMapFile(dangling), ErrorCode{53});
    ObjectList list;
    EXPECT_EQ(readMapFile(dangling, list), ErrorCode::None);
    EXPECT_EQ(access(dir.file("NEW.DAT").c_str(), F_OK), 0);
}

TEST_F(FileAccessTest, ASocketIsABadFileMode) {
    const std::string path = dir.file("SOCK.DAT");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating NUL, which the copy below includes.
    ASSERT_LT(path.size(), sizeof address.sun_path) << "temporary directory path too long";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    expectAllGive(path, 54);
    expectNeverOpened(path, 54);
    close(sock);
}

TEST_F(FileAccessTest, FilesAreClosedAfterEveryOutcome) {
    const std::string fifo = dir.file("PIPE.DAT");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = dir.file("GOOD.DAT");
    ASSERT_TRUE(writeFileBytes(good, {1, 2, 3}));
    // Counted after the setup, so that a difference can come just from the calls below: a file
    // that opens, one refused for its type and a directory.
    const std::size_t before = openDescriptorCount();
    openCodes(good);
    openCodes(fifo);
    openCodes(dir.path());
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST_F(FileAccessTest, AnUnreadableFileIsNotReportedMissing) {
    const std::string path = dir.file("LOCKED.DAT");
    ASSERT_TRUE(writeFileBytes(path, {1, 2, 3}));
    FaultyFileCalls calls;
    // The refusal is injected because permission bits would not stop root. The file exists, so 53
    // would be wrong.
    calls.failCall(CallKind::Open, 1, EACCES);
    EXPECT_EQ(probeMapFile(path, calls), ErrorCode{75});
}

// A file whose opening for writing is refused: it loads, and its save fails at
// the first write with the refusal's code and leaves the file as it was.
TEST_F(FileAccessTest, AFileRefusingWritesLoadsButDoesNotSave) {
    const std::string path = dir.file("MAP01.DAT");
    const Bytes contents{4, 5, 6, 7, 8, 9};
    const struct {
        int err;
        int code;
    } refusals[] = {{EACCES, 75}, {EPERM, 75}, {EROFS, 70}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(std::strerror(refusal.err));
        ASSERT_TRUE(writeFileBytes(path, contents));

        FaultyFileCalls loading;
        // The first open, for update, is refused and a second, read-only one succeeds, hence two
        // opens. The six bytes load as two objects of three bytes each.
        loading.failCall(CallKind::Open, 1, refusal.err);
        ObjectList list;
        EXPECT_EQ(readMapFile(path, list, loading), ErrorCode::None);
        EXPECT_EQ(list.count, 2);
        EXPECT_EQ(loading.calls(CallKind::Open), 2);

        FaultyFileCalls saving;
        // A new object, since the number of the call to fail is counted per object.
        saving.failCall(CallKind::Open, 1, refusal.err);
        const WriteResult result = writeMapFile(path, list, saving);
        EXPECT_EQ(result.error, ErrorCode{refusal.code});
        EXPECT_EQ(result.written, 0);
        EXPECT_EQ(saving.calls(CallKind::Pwrite), 0);
        EXPECT_EQ(saving.calls(CallKind::Ftruncate), 0);
        EXPECT_EQ(readFileBytes(path), contents);
    }
}

TEST_F(FileAccessTest, ARefusedNewFileReportsTheRefusal) {
    const std::string path = dir.file("NEW.DAT");
    for (int err : {EACCES, EROFS}) {
        FaultyFileCalls calls;
        calls.failCall(CallKind::Open, 1, err); // the read-only retry then finds no file
        ObjectList list;
        // The retry ends in ENOENT, which alone would give 53; the code of the first refusal has
        // to win.
        EXPECT_EQ(readMapFile(path, list, calls), ErrorCode{err == EROFS ? 70 : 75});
        EXPECT_EQ(calls.calls(CallKind::Open), 2);
    }
}

TEST_F(FileAccessTest, AReadOnlyHandleRefusesWritesWithoutTryingThem) {
    const std::string path = dir.file("MAP01.DAT");
    ASSERT_TRUE(writeFileBytes(path, {1, 2, 3}));
    FaultyFileCalls calls;
    calls.failCall(CallKind::Open, 1, EROFS);
    FileHandle file;
    ASSERT_EQ(openForUpdate(path, calls, file), ErrorCode::None);
    EXPECT_TRUE(file.isReadOnly());
    EXPECT_EQ(file.length(), 3);
    const unsigned char byte = 9;
    // The handle remembers why it could not be opened for update: EROFS gives 70 here, not a
    // general access error, and no system call is made.
    EXPECT_EQ(file.writeAt(0, {&byte, 1}), ErrorCode{70});
    EXPECT_EQ(file.truncate(0), ErrorCode{70});
    EXPECT_EQ(calls.calls(CallKind::Pwrite) + calls.calls(CallKind::Ftruncate), 0);
    EXPECT_EQ(file.close(), ErrorCode::None);
    EXPECT_EQ(file.close(), ErrorCode::None); // a closed handle stays closed
    // Two closes make one system call. A second could close another file that had since been given
    // the same descriptor number.
    EXPECT_EQ(calls.calls(CallKind::Close), 1);
}

// A real read-only file: it loads, its save is refused (75) and it keeps its bytes. What is
// wrong, or "".
std::string readOnlyFileFailure(const std::string& path) {
    // Failures are returned as text, not raised with EXPECT, because this may run in a forked
    // child whose test results the parent would not see.
    if (!writeFileBytes(path, {4, 5, 6}) || chmod(path.c_str(), 0444) != 0) {
        return "cannot make the read-only file";
    }
    ObjectList list;
    if (readMapFile(path, list) != ErrorCode::None || list.count != 1) {
        return "the read-only file does not load";
    }
    if (writeMapFile(path, list).error != ErrorCode::PathFileAccessError) {
        return "the save of the read-only file is not refused with 75";
    }
    return readFileBytes(path) == Bytes{4, 5, 6} ? "" : "the read-only file was changed";
}

// Root's writes are refused by no permission: there the checks run in a child that has
// become the unprivileged user nobody.
std::string asNobody(const std::function<std::string()>& check) {
    constexpr uid_t Nobody = 65534;
    std::array<int, 2> report{};
    if (pipe(report.data()) != 0) {
        return "no pipe";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        // The order is needed: once the user id is given up, the process may no longer change its
        // groups. Real, effective and saved ids are all set, so root can't be taken back.
        const bool dropped = setgroups(0, nullptr) == 0 && setresgid(Nobody, Nobody, Nobody) == 0 &&
                             setresuid(Nobody, Nobody, Nobody) == 0;
        const std::string failure = dropped ? check() : "cannot become nobody";
        [[maybe_unused]] const ssize_t sent = write(report[1], failure.data(), failure.size());
        // Ends the child at once. Returning would run the remaining tests a second time, and a
        // normal exit could flush output buffers copied from the parent.
        _exit(0);
    }
    // While the parent holds a write end, the read loop below would never see the end of the pipe.
    close(report[1]);
    std::string failure;
    char buffer[256];
    // The pipe is emptied before waiting, so a child with a long message can't block on a full
    // pipe while the parent waits for it.
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) {
        failure.append(buffer, static_cast<std::size_t>(got));
    }
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal may have sent nothing, and an empty text would count as success.
    return WIFEXITED(status) ? failure : "the unprivileged check died";
}

TEST_F(FileAccessTest, ARealReadOnlyFileLoadsButDoesNotSave) {
    const std::string path = dir.file("MAP01.DAT");
    if (geteuid() != 0) {
        EXPECT_EQ(readOnlyFileFailure(path), "");
        return;
    }
    // The child has to create its file in this directory, so the directory is given to the same id
    // that asNobody switches to.
    ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
    EXPECT_EQ(asNobody([&path] { return readOnlyFileFailure(path); }), "");
}

} // namespace
} // namespace gridward
