#pragma once

#include <string>
#include <string_view>

namespace gridward {

// The printer: the path in GRIDWARD_PRINTER, else /dev/lp0. Opened for appending
// by the first byte (a regular file is created when missing), kept open to the end.
class PrinterDevice {
  public:
    explicit PrinterDevice(std::string path);
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    static std::string pathFromEnvironment();

    // 0, or 68 (cannot open), 27 (ENOSPC), 24 (ETIMEDOUT/EAGAIN), 25 (EIO), 57 (other).
    int write(std::string_view bytes);

  private:
    std::string path_;
    int fd_ = -1;
};

} // namespace gridward
