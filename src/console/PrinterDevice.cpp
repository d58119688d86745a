#include "console/PrinterDevice.h"

#include "base/ErrorTable.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace gridward {

namespace {

constexpr const char* DefaultPrinter = "/dev/lp0";

// A missing device node is not made into a plain file; any other missing path is created.
bool mayCreate(const std::string& path) {
    return !path.starts_with("/dev/");
}

int openForAppending(const std::string& path) {
    // Opened without blocking, so a device that is not there or not ready cannot hang the
    // editor here; the writes then block as usual.
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (mayCreate(path)) {
        flags |= O_CREAT;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) {
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    return fd;
}

int writeErrorCode(int error) {
    switch (error) {
    case ENOSPC:
        return Err::OutOfPaper;
    case ETIMEDOUT:
    case EAGAIN:
        return Err::DeviceTimeout;
    case EIO:
        return Err::DeviceFault;
    default:
        return Err::DeviceIoError;
    }
}

} // namespace

PrinterDevice::PrinterDevice(std::string path) : path_(std::move(path)) {}

PrinterDevice::~PrinterDevice() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string PrinterDevice::pathFromEnvironment() {
    const char* path = std::getenv("GRIDWARD_PRINTER");
    return path != nullptr && *path != '\0' ? std::string{path} : std::string{DefaultPrinter};
}

int PrinterDevice::write(std::string_view bytes) {
    if (bytes.empty()) {
        return Err::None;
    }
    if (fd_ < 0) {
        fd_ = openForAppending(path_);
        if (fd_ < 0) {
            return Err::DeviceUnavailable;
        }
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return writeErrorCode(errno);
        }
        if (written == 0) {
            return Err::DeviceIoError; // the device takes nothing and says no more
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Err::None;
}

} // namespace gridward
