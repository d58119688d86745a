#pragma once

#include "base/ErrorTable.h"
#include "terminal/Interruption.h"
#include "terminal/PrintSpooler.h"

#include <chrono>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace gridward {

// The printer: the path in GRIDWARD_PRINTER; without one, the system's spooler (lp) where it
// has a default destination, else /dev/lp0. A path is opened for appending by the first byte
// (a regular file is created when missing) and kept open to the end; the spooler takes each
// printout as a job of its own, from its first byte to endJob. Written without blocking: a
// printer that takes no byte for the timeout fails the write.
class PrinterDevice {
  public:
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout DefaultTimeout{10'000};

    // An empty path: the spooler, else /dev/lp0, chosen at the first byte of each printout
    // until a device is open.
    explicit PrinterDevice(std::string path, Timeout timeout = DefaultTimeout);
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    static std::string pathFromEnvironment(); // GRIDWARD_PRINTER, empty when not set
    // GRIDWARD_PRINTER_TIMEOUT in seconds (a positive number), else 10 s.
    static Timeout timeoutFromEnvironment();

    // A wait for the printer also ends when the run must end; the write then fails with 24.
    void setInterruption(Interruption interruption) { interruption_ = std::move(interruption); }

    // 0, or 68 (cannot open), 27 (ENOSPC, EFBIG), 24 (no byte taken for the timeout,
    // ETIMEDOUT), 25 (EIO), 57 (other).
    ErrorCode write(std::string_view bytes);
    // The end of a printout: a spooler's job is handed over (0, 68 when the spooler refused
    // it, 24 when it did not answer in time); a device stays open (0).
    ErrorCode endJob();
    // The printer, once opened, is a terminal (GRIDWARD_PRINTER=/dev/tty): what it printed
    // stands over whatever a screen showed there.
    bool isTerminal() const { return fd_ >= 0 && ::isatty(fd_) == 1; }

  private:
    // Waits until the printer may take bytes again, up to deadline; false when it did not.
    bool waitWritable(std::chrono::steady_clock::time_point deadline);
    // Opens the printer for the first byte of a printout; false when it cannot be.
    bool open();
    ErrorCode writeAll(std::string_view bytes); // to the open printer

    std::string path_;
    Timeout timeout_;
    Interruption interruption_;
    int fd_ = -1;
    SpoolerJob job_; // the printout the spooler is taking, when pid >= 0; fd_ is its input
};

} // namespace gridward
