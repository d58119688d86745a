#pragma once

#include "base/ErrorTable.h"
#include "terminal/Interruption.h"

#include <chrono>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace gridward {

// The printer: the path in GRIDWARD_PRINTER, else /dev/lp0. Opened for appending
// by the first byte (a regular file is created when missing), kept open to the end.
// Written without blocking: a printer that takes no byte for the timeout fails the write.
class PrinterDevice {
  public:
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout DefaultTimeout{10'000};

    explicit PrinterDevice(std::string path, Timeout timeout = DefaultTimeout);
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    static std::string pathFromEnvironment();
    // GRIDWARD_PRINTER_TIMEOUT in seconds (a positive number), else 10 s.
    static Timeout timeoutFromEnvironment();

    // A wait for the printer also ends when the run must end; the write then fails with 24.
    void setInterruption(Interruption interruption) { interruption_ = std::move(interruption); }

    // 0, or 68 (cannot open), 27 (ENOSPC, EFBIG), 24 (no byte taken for the timeout,
    // ETIMEDOUT), 25 (EIO), 57 (other).
    ErrorCode write(std::string_view bytes);
    // The printer, once opened, is a terminal (GRIDWARD_PRINTER=/dev/tty): what it printed
    // stands over whatever a screen showed there.
    bool isTerminal() const { return fd_ >= 0 && ::isatty(fd_) == 1; }

  private:
    // Waits until the printer may take bytes again, up to deadline; false when it did not.
    bool waitWritable(std::chrono::steady_clock::time_point deadline);

    std::string path_;
    Timeout timeout_;
    Interruption interruption_;
    int fd_ = -1;
};

} // namespace gridward
