#include "terminal/PrinterDevice.h"

#include "base/ErrorTable.h"
#include "base/TerminalText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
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
    // Opened and written without blocking, so a device that is not there, not ready or
    // stalled cannot hang the editor.
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (mayCreate(path)) {
        flags |= O_CREAT;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? -1 : fd;
}

ErrorCode writeErrorCode(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG: // a printer file past the file-size limit: no more room, like paper
        return ErrorCode::OutOfPaper;
    case ETIMEDOUT:
        return ErrorCode::DeviceTimeout;
    case EIO:
        return ErrorCode::DeviceFault;
    default:
        return ErrorCode::DeviceIoError;
    }
}

} // namespace

PrinterDevice::PrinterDevice(std::string path, Timeout timeout)
    : path_(std::move(path)), timeout_(timeout) {}

PrinterDevice::~PrinterDevice() {
    if (job_.pid >= 0) {
        (void)endJob();
    } else if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string PrinterDevice::pathFromEnvironment() {
    const char* path = std::getenv("GRIDWARD_PRINTER");
    return path != nullptr ? std::string{path} : std::string{};
}

bool PrinterDevice::open() {
    if (path_.empty() && spoolerHasDefault(timeout_, interruption_)) {
        if (!startSpoolerJob(job_)) {
            return false;
        }
        fd_ = job_.input;
        return true;
    }
    fd_ = openForAppending(path_.empty() ? std::string{DefaultPrinter} : path_);
    return fd_ >= 0;
}

ErrorCode PrinterDevice::endJob() {
    if (job_.pid < 0) {
        return ErrorCode::None;
    }
    fd_ = -1; // the job's input, which finishing closes
    return finishSpoolerJob(job_, timeout_, interruption_);
}

PrinterDevice::Timeout PrinterDevice::timeoutFromEnvironment() {
    const char* text = std::getenv("GRIDWARD_PRINTER_TIMEOUT");
    if (text == nullptr || *text == '\0') {
        return DefaultTimeout;
    }
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // At most a day: anything longer is as good as for ever, and stays in range.
    if (*end != '\0' || !(seconds > 0) || seconds > 86400) {
        return DefaultTimeout;
    }
    return Timeout{static_cast<Timeout::rep>(std::ceil(seconds * 1000))};
}

bool PrinterDevice::waitWritable(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        if (interruption_.stopRequested && interruption_.stopRequested()) {
            return false;
        }
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {interruption_.wakeFd, POLLIN, 0}};
        const nfds_t count = interruption_.wakeFd >= 0 ? 2 : 1;
        // Rounded up, so a wait never ends a little before the deadline and spins.
        const int ready = ::poll(fds, count, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno != EINTR) {
            return true; // the write says what is wrong
        }
        if (count == 2 && fds[1].revents != 0 && interruption_.drainWake) {
            interruption_.drainWake();
        }
        if (fds[0].revents != 0) {
            return true; // room again, or an error that the next write reports
        }
    }
}

ErrorCode PrinterDevice::write(std::string_view bytes) {
    if (bytes.empty()) {
        return ErrorCode::None;
    }
    if (fd_ < 0 && !open()) {
        return ErrorCode::DeviceUnavailable;
    }
    // A printer that is a terminal gets no control sequence from a map's or a file's name.
    const std::string shown = isTerminal() ? terminalSafeLines(bytes) : std::string{};
    const ErrorCode code = writeAll(shown.empty() ? bytes : std::string_view{shown});
    if (code != ErrorCode::None && job_.pid >= 0) {
        // A spooler that stops reading has refused the job: its own answer says why.
        const ErrorCode refused = endJob();
        return refused != ErrorCode::None ? refused : code;
    }
    return code;
}

ErrorCode PrinterDevice::writeAll(std::string_view bytes) {
    // The timeout runs from the last byte the printer took.
    auto deadline = std::chrono::steady_clock::now() + timeout_;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!waitWritable(deadline)) {
                    return ErrorCode::DeviceTimeout;
                }
                continue;
            }
            return writeErrorCode(errno);
        }
        if (written == 0) {
            return ErrorCode::DeviceIoError; // the device takes nothing and says no more
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        deadline = std::chrono::steady_clock::now() + timeout_;
    }
    return ErrorCode::None;
}

} // namespace gridward
