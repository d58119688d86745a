/*
 * Drives PrinterDevice against real files, a pseudo-terminal, FIFOs and /dev/full, and checks both
 * the bytes that arrive and the error code each failure becomes. The device opens its path at the
 * first byte written and keeps that descriptor, so open errors come back from write. The later
 * tests cover the path and the timeout read from the environment, and the fallback when no path is
 * given.
 */
#include "terminal/PrinterDevice.h"

#include "base/ErrorTable.h"
#include "support/ErrorCodePrinting.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gridward {
namespace {

namespace fs = std::filesystem;

class PrinterDeviceTest : public testing::Test {
  protected:
    // With an empty path, dir_ / "name" would be a relative path and the tests would write into
    // the current directory. A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

    static std::optional<std::string> contents(const fs::path& path) {
        return readFileText(path.string());
    }

    // Must stay declared before dir_, which is initialised from it.
    TempDir temp_;
    const fs::path dir_{temp_.path()};
};

TEST_F(PrinterDeviceTest, AppendsToAFileAndCreatesAMissingOne) {
    const fs::path existing = dir_ / "existing.prn";
    // The temporary stream closes at the end of the statement, so its text is in the file before
    // the printer appends.
    std::ofstream{existing} << "before\n";
    {
        PrinterDevice printer{existing.string()};
        EXPECT_EQ(printer.write("page one\r\n"), ErrorCode::None);
        // The explicit length carries the zero byte; a plain literal would end at it.
        EXPECT_EQ(printer.write(std::string_view{"\f\0x", 3}), ErrorCode::None);
    }
    EXPECT_EQ(contents(existing), std::string("before\npage one\r\n\f\0x", 20));

    const fs::path fresh = dir_ / "fresh.prn";
    PrinterDevice printer{fresh.string()};
    EXPECT_FALSE(fs::exists(fresh)) << "nothing is opened before the first byte";
    // An empty write succeeds without opening or creating anything.
    EXPECT_EQ(printer.write(""), ErrorCode::None);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(printer.write("x"), ErrorCode::None);
    EXPECT_EQ(contents(fresh), "x");
}

// A printer that is a terminal (GRIDWARD_PRINTER=/dev/tty) shows a name's control bytes
// escaped, so a map's name cannot retitle the window or clear the screen; lines stay lines.
TEST_F(PrinterDeviceTest, APrinterThatIsATerminalGetsNoControlSequence) {
    // O_NOCTTY keeps the new terminal from becoming the test's controlling one. grantpt and
    // unlockpt must both come before the other side can be opened by its name.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    {
        PrinterDevice printer(::ptsname(master));
        ASSERT_EQ(printer.write("MAP\x1b]0;PWN\x07.DAT\r\n"), ErrorCode::None);
        // Asked after the write, since the first byte is what opens the path.
        EXPECT_TRUE(printer.isTerminal());
    }
    std::string seen;
    char buffer[256];
    pollfd ready{master, POLLIN, 0};
    // Output may come in pieces, so reading goes on until a newline, an end or error of the
    // terminal, or 200 ms without data.
    while (::poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN) != 0) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(got));
        if (seen.find('\n') != std::string::npos) {
            break;
        }
    }
    ::close(master);
    EXPECT_EQ(seen.find('\x1b'), std::string::npos) << seen;
    // The expected text stops at the carriage return, because the terminal's own output processing
    // may put another one before the newline.
    EXPECT_NE(seen.find("MAP\\x1B]0;PWN\\x07.DAT\r"), std::string::npos) << seen;
}

TEST_F(PrinterDeviceTest, StaysOpenFromTheFirstByteToTheEnd) {
    const fs::path path = dir_ / "out.prn";
    PrinterDevice printer{path.string()};
    ASSERT_EQ(printer.write("one "), ErrorCode::None);
    // A rename leaves an open descriptor on the same file. Had the printer reopened its path for
    // the second write, out.prn would exist again and moved.prn would lack "two".
    fs::rename(path, dir_ / "moved.prn");
    ASSERT_EQ(printer.write("two"), ErrorCode::None);
    EXPECT_EQ(contents(dir_ / "moved.prn"), "one two");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PrinterDeviceTest, FailuresGiveTheirErrorCodes) {
    PrinterDevice missingDirectory{(dir_ / "no-such-dir" / "lpt1").string()};
    EXPECT_EQ(missingDirectory.write("x"), ErrorCode::DeviceUnavailable);

    // On Linux /dev/full opens normally and then fails each write with "no space left", which
    // stands for a printer out of paper.
    PrinterDevice full{"/dev/full"};
    EXPECT_EQ(full.write("x"), ErrorCode::OutOfPaper);

    // A pipe nobody reads cannot be opened, and opening it does not wait for a reader.
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PrinterDevice unread{fifo.string()};
    EXPECT_EQ(unread.write("x"), ErrorCode::DeviceUnavailable);
}

TEST_F(PrinterDeviceTest, APipeWhoseReaderHasGoneGivesADeviceError) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer. The reader must be there first, or the
    // printer could not open the FIFO.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    PrinterDevice printer{fifo.string()};
    EXPECT_EQ(printer.write("x"), ErrorCode::None);
    ::close(reader);
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process.
    // Ignored, it lets the write fail with an error the printer can report.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(printer.write("y"), ErrorCode::DeviceIoError);
    std::signal(SIGPIPE, previous);
}

// A printer that stops taking bytes: a FIFO whose reader never reads, more bytes than it holds.
TEST_F(PrinterDeviceTest, APrinterThatTakesNoByteForTheTimeoutGivesDeviceTimeout) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // 1 MiB is well above the 64 KiB a Linux pipe holds by default, so the write fills the pipe
    // and then has to wait.
    const std::string page(1 << 20, 'x');

    PrinterDevice printer{fifo.string(), std::chrono::milliseconds{200}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printer.write(page), ErrorCode::DeviceTimeout);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds{200});
    // The upper bound is loose to allow for a busy machine; it only shows that the wait ends.
    EXPECT_LT(waited, std::chrono::seconds{5});

    // The run must end: the wait stops when the wake descriptor says so, long before the
    // timeout.
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    bool stop = false;
    // The FIFO is still full from the first printer. With an hour's timeout, only the wake
    // descriptor can end this write in reasonable time.
    PrinterDevice stalled{fifo.string(), std::chrono::hours{1}};
    stalled.setInterruption({wake[0], [&] { stop = true; }, [&] { return stop; }});
    // Sends the literal's terminating zero byte. It is in the pipe before the write starts, so
    // wake[0] is already readable when the printer begins to wait.
    ASSERT_EQ(::write(wake[1], "", 1), 1);
    EXPECT_EQ(stalled.write(page), ErrorCode::DeviceTimeout);
    // Shows that the first callback ran; the second then reports the stop, and the write gives the
    // same code as a real timeout.
    EXPECT_TRUE(stop);
    for (const int fd : {reader, wake[0], wake[1]}) {
        ::close(fd);
    }
}

TEST(PrinterDeviceTimeout, ComesFromTheEnvironmentElseTenSeconds) {
    using std::chrono::milliseconds;
    // Seconds, with fractions allowed. Empty, zero, negative, not a number, too large or followed
    // by other text all give the ten-second default.
    const struct {
        const char* value;
        milliseconds timeout;
    } cases[] = {{"3", milliseconds{3000}},    {"0.25", milliseconds{250}},
                 {"", milliseconds{10000}},    {"0", milliseconds{10000}},
                 {"-1", milliseconds{10000}},  {"5s", milliseconds{10000}},
                 {"nan", milliseconds{10000}}, {"1e9", milliseconds{10000}}};
    for (const auto& c : cases) {
        ::setenv("GRIDWARD_PRINTER_TIMEOUT", c.value, 1);
        EXPECT_EQ(PrinterDevice::timeoutFromEnvironment(), c.timeout) << c.value;
    }
    ::unsetenv("GRIDWARD_PRINTER_TIMEOUT");
    EXPECT_EQ(PrinterDevice::timeoutFromEnvironment(), milliseconds{10000});
}

// Unlike fresh.prn above, a missing path under /dev is not created. Given the rights, creating it
// would leave an ordinary file there that swallows the printout.
TEST_F(PrinterDeviceTest, TheMissingDefaultDeviceIsNotCreated) {
    PrinterDevice printer{"/dev/gridward-no-such-printer"};
    EXPECT_EQ(printer.write("x"), ErrorCode::DeviceUnavailable);
    EXPECT_FALSE(fs::exists("/dev/gridward-no-such-printer"));
}

TEST(PrinterDevicePath, ComesFromTheEnvironmentElseTheSystemsPrinter) {
    const ScopedEnv printer{"GRIDWARD_PRINTER", "/tmp/printer.out"};
    EXPECT_EQ(PrinterDevice::pathFromEnvironment(), "/tmp/printer.out");
    printer.set("");
    // Set but empty and not set at all give the same empty path, the one that stands for the
    // system's printer.
    EXPECT_EQ(PrinterDevice::pathFromEnvironment(), "");
    printer.set(nullptr);
    EXPECT_EQ(PrinterDevice::pathFromEnvironment(), "");
}

// Without a spooler to ask (no lpstat on the PATH) the system's printer is /dev/lp0.
TEST(PrinterDevicePath, WithoutASpoolerTheSystemsPrinterIsLp0) {
    if (fs::exists("/dev/lp0")) {
        GTEST_SKIP() << "this machine has a /dev/lp0, which would be printed on";
    }
    TempDir empty;
    // A PATH of one empty directory means that no lpstat can be found.
    const ScopedEnv path{"PATH", empty.path().c_str()};
    PrinterDevice printer{""};
    EXPECT_EQ(printer.write("x"), ErrorCode::DeviceUnavailable);
    // The failure was already reported by write, so ending the job does not report it again.
    EXPECT_EQ(printer.endJob(), ErrorCode::None);
}

} // namespace
} // namespace gridward
