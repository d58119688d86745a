#include "mapfile/FileAccess.h"

#include "base/ErrorTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace gridward {

int FileCalls::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int FileCalls::fstat(int fd, struct stat* info) {
    return ::fstat(fd, info);
}
int FileCalls::stat(const char* path, struct stat* info) {
    return ::stat(path, info);
}
int FileCalls::lstat(const char* path, struct stat* info) {
    return ::lstat(path, info);
}
ssize_t FileCalls::readlink(const char* path, char* buffer, std::size_t size) {
    return ::readlink(path, buffer, size);
}
int FileCalls::fcntl(int fd, int command, int argument) {
    return ::fcntl(fd, command, argument);
}
ssize_t FileCalls::pread(int fd, void* buffer, std::size_t size, off_t offset) {
    return ::pread(fd, buffer, size, offset);
}
ssize_t FileCalls::pwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
    return ::pwrite(fd, buffer, size, offset);
}
int FileCalls::ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int FileCalls::fsync(int fd) {
    return ::fsync(fd);
}
int FileCalls::close(int fd) {
    return ::close(fd);
}

FileCalls& systemFileCalls() {
    static FileCalls calls;
    return calls;
}

ErrorCode classifyErrno(int err, FileStep step, bool directoryMissing) {
    switch (err) {
    case ENOENT:
        return directoryMissing ? ErrorCode::PathNotFound : ErrorCode::FileNotFound;
    case ENOTDIR:
        return ErrorCode::PathNotFound;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return ErrorCode::BadFileName;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ErrorCode::PathFileAccessError;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN: // a lock held by another program
        return ErrorCode::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the file-size limit (ulimit -f): no room for the bytes either
        return ErrorCode::DiskFull;
    case EMFILE:
    case ENFILE:
        return ErrorCode::TooManyFiles;
    case ENXIO:
    case ENODEV:
        return ErrorCode::DeviceUnavailable;
    case ENOMEDIUM:
        return ErrorCode::DiskNotReady;
    case EMEDIUMTYPE:
        return ErrorCode::DiskMediaError;
    case EIO:
        return ErrorCode::DeviceIoError;
    default:
        return step == FileStep::OpenForUpdate ? ErrorCode::PathFileAccessError
                                               : ErrorCode::DeviceIoError;
    }
}

ErrorCode checkFileName(const std::string& name) {
    if (name.empty()) {
        return ErrorCode::BadFileNameOrNumber;
    }
    // A NUL would end the name early and open another file than the one named.
    if (name.find_first_of(std::string("*?\0", 3)) != std::string::npos) {
        return ErrorCode::BadFileName;
    }
    return ErrorCode::None;
}

namespace {

// Every open: no blocking on a FIFO or device, never a controlling terminal,
// and the descriptor does not pass to the command interpreter.
constexpr int CommonOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t NewFileMode = 0666; // before the umask

bool refusesWriteAccess(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

// The directory part of name, or "" when the name has none.
std::string directoryOf(const std::string& name) {
    std::string path = name;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool directoryOfNameMissing(const std::string& name, FileCalls& calls) {
    const std::string directory = directoryOf(name);
    if (directory.empty()) {
        return false;
    }
    struct stat info {};
    if (calls.stat(directory.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    return !S_ISDIR(info.st_mode);
}

// The kernel's limit on symbolic links followed in one name.
constexpr int SymlinkHops = 40;

// The name a dangling symbolic link leads to, followed link by link; the name itself
// when it is no link. A relative target is taken from the link's own directory.
std::string finalTarget(const std::string& name, FileCalls& calls) {
    std::string path = name;
    for (int hop = 0; hop < SymlinkHops; ++hop) {
        struct stat info {};
        if (calls.lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = calls.readlink(path.c_str(), target.data(), target.size());
        if (n <= 0) {
            break;
        }
        target.resize(static_cast<std::size_t>(n));
        const std::string directory = directoryOf(path);
        path = target.front() == '/' || directory.empty() ? target : directory + "/" + target;
    }
    return path;
}

// A name that does not exist: is a directory on its way missing? A symbolic link into a
// missing directory counts, so it is "Path not found." at once, not a file to create.
bool directoryMissing(const std::string& name, FileCalls& calls) {
    return directoryOfNameMissing(name, calls) ||
           directoryOfNameMissing(finalTarget(name, calls), calls);
}

// The code of an open (or of the type check before it) of name that failed with err.
ErrorCode openFailure(int err, FileStep step, const std::string& name, FileCalls& calls) {
    if (err == ENOENT) {
        return classifyErrno(err, step, directoryMissing(name, calls));
    }
    return classifyErrno(err, step);
}

// Looks at what name is before anything opens it: opening a device can do things (a
// serial line changes its modes, /dev/ptmx makes a pseudo-terminal) and a FIFO can block.
// 0 for a regular file, and for a name that does not exist, with missing set; else the code.
ErrorCode checkNameType(const std::string& name, FileStep step, FileCalls& calls, bool& missing) {
    missing = false;
    struct stat info {};
    if (calls.stat(name.c_str(), &info) != 0) {
        missing = errno == ENOENT;
        return missing ? ErrorCode::None : openFailure(errno, step, name, calls);
    }
    if (S_ISDIR(info.st_mode)) {
        return ErrorCode::PathFileAccessError;
    }
    return S_ISREG(info.st_mode) ? ErrorCode::None : ErrorCode::BadFileMode;
}

} // namespace

FileHandle::FileHandle(FileCalls& calls, int fd, std::int64_t length, int refusedWrite)
    : calls_(&calls), fd_(fd), length_(length), refusedWrite_(refusedWrite) {}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : calls_(other.calls_), fd_(std::exchange(other.fd_, -1)), length_(other.length_),
      refusedWrite_(other.refusedWrite_) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // A handle given up without close() has no one to report to: its close is best effort.
        [[maybe_unused]] const ErrorCode ignored = close();
        calls_ = other.calls_;
        fd_ = std::exchange(other.fd_, -1);
        length_ = other.length_;
        refusedWrite_ = other.refusedWrite_;
    }
    return *this;
}

FileHandle::~FileHandle() {
    [[maybe_unused]] const ErrorCode ignored = close(); // best effort, as above
}

ErrorCode FileHandle::readAt(std::int64_t offset, std::span<unsigned char> buffer,
                             std::size_t& got) {
    got = 0;
    if (!isOpen()) {
        return ErrorCode::BadFileNameOrNumber;
    }
    while (got < buffer.size()) {
        const ssize_t n =
            calls_->pread(fd_, buffer.data() + got, buffer.size() - got,
                          static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (n < 0) {
            return classifyErrno(errno, FileStep::Read);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return ErrorCode::None;
}

ErrorCode FileHandle::writeAt(std::int64_t offset, std::span<const unsigned char> bytes) {
    if (!isOpen()) {
        return ErrorCode::BadFileNameOrNumber;
    }
    if (isReadOnly()) {
        return classifyErrno(refusedWrite_, FileStep::Write);
    }
    const ssize_t n = calls_->pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
        return classifyErrno(errno, FileStep::Write);
    }
    return static_cast<std::size_t>(n) < bytes.size() ? ErrorCode::DiskFull : ErrorCode::None;
}

ErrorCode FileHandle::truncate(std::int64_t length) {
    if (!isOpen()) {
        return ErrorCode::BadFileNameOrNumber;
    }
    if (isReadOnly()) {
        return classifyErrno(refusedWrite_, FileStep::Truncate);
    }
    if (calls_->ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        return classifyErrno(errno, FileStep::Truncate);
    }
    return ErrorCode::None;
}

ErrorCode FileHandle::sync() {
    if (!isOpen()) {
        return ErrorCode::BadFileNameOrNumber;
    }
    if (calls_->fsync(fd_) != 0) {
        return classifyErrno(errno, FileStep::Sync);
    }
    return ErrorCode::None;
}

ErrorCode FileHandle::checkNamedBy(const std::string& name, bool& same) const {
    same = false;
    if (!isOpen()) {
        return ErrorCode::BadFileNameOrNumber;
    }
    // A look at the name, as opening for update makes: its failures are classified alike.
    struct stat opened {};
    if (calls_->fstat(fd_, &opened) != 0) {
        return classifyErrno(errno, FileStep::OpenForUpdate);
    }
    struct stat named {};
    if (calls_->stat(name.c_str(), &named) != 0) {
        if (errno == ENOENT) {
            return ErrorCode::None; // the name has gone: it is not this file's any more
        }
        return classifyErrno(errno, FileStep::OpenForUpdate);
    }
    same = opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    return ErrorCode::None;
}

ErrorCode FileHandle::close() {
    if (!isOpen()) {
        return ErrorCode::None;
    }
    // The descriptor is gone after close() whatever it reports, so it is never closed twice.
    if (calls_->close(std::exchange(fd_, -1)) != 0) {
        return classifyErrno(errno, FileStep::Close);
    }
    return ErrorCode::None;
}

// Takes over fd, just opened, and keeps it only when it is a regular file,
// switched back to blocking transfers.
ErrorCode FileHandle::adopt(FileCalls& calls, int fd, FileStep step, int refusedWrite,
                            FileHandle& file) {
    FileHandle opened(calls, fd, 0, refusedWrite);
    struct stat info {};
    if (calls.fstat(fd, &info) != 0) {
        return classifyErrno(errno, step);
    }
    if (S_ISDIR(info.st_mode)) {
        return ErrorCode::PathFileAccessError;
    }
    if (!S_ISREG(info.st_mode)) {
        return ErrorCode::BadFileMode;
    }
    const int flags = calls.fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        return classifyErrno(errno, step);
    }
    if ((flags & O_NONBLOCK) != 0 && calls.fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return classifyErrno(errno, step);
    }
    opened.length_ = static_cast<std::int64_t>(info.st_size);
    file = std::move(opened);
    return ErrorCode::None;
}

ErrorCode openForReading(const std::string& name, FileCalls& calls, FileHandle& file) {
    file = FileHandle{}; // a handle opened before is given up (closed, best effort)
    if (const ErrorCode code = checkFileName(name); code != ErrorCode::None) {
        return code;
    }
    bool missing = false;
    if (const ErrorCode code = checkNameType(name, FileStep::OpenForReading, calls, missing);
        code != ErrorCode::None) {
        return code;
    }
    if (missing) {
        return openFailure(ENOENT, FileStep::OpenForReading, name, calls);
    }
    const int fd = calls.open(name.c_str(), O_RDONLY | CommonOpenFlags, 0);
    if (fd < 0) {
        return openFailure(errno, FileStep::OpenForReading, name, calls);
    }
    return FileHandle::adopt(calls, fd, FileStep::OpenForReading, 0, file);
}

ErrorCode openForUpdate(const std::string& name, FileCalls& calls, FileHandle& file) {
    bool missing = false;
    return openForUpdate(name, calls, file, Create::IfMissing, missing);
}

ErrorCode openForUpdate(const std::string& name, FileCalls& calls, FileHandle& file, Create create,
                        bool& missing) {
    file = FileHandle{};
    missing = false;
    if (const ErrorCode code = checkFileName(name); code != ErrorCode::None) {
        return code;
    }
    if (const ErrorCode code = checkNameType(name, FileStep::OpenForUpdate, calls, missing);
        code != ErrorCode::None) {
        return code;
    }
    if (missing && create == Create::Never) {
        return openFailure(ENOENT, FileStep::OpenForUpdate, name, calls);
    }
    const int createFlag = create == Create::IfMissing ? O_CREAT : 0;
    const int fd = calls.open(name.c_str(), O_RDWR | createFlag | CommonOpenFlags, NewFileMode);
    if (fd >= 0) {
        return FileHandle::adopt(calls, fd, FileStep::OpenForUpdate, 0, file);
    }
    const int refusal = errno;
    if (!refusesWriteAccess(refusal)) {
        missing = refusal == ENOENT && create == Create::Never; // gone since the look at it
        return openFailure(refusal, FileStep::OpenForUpdate, name, calls);
    }
    const int readOnlyFd = calls.open(name.c_str(), O_RDONLY | CommonOpenFlags, 0);
    if (readOnlyFd < 0) {
        // Not there to be read either (say, a new file in a directory that refuses
        // writing): the refusal is what the user needs to hear about.
        return classifyErrno(refusal, FileStep::OpenForUpdate);
    }
    return FileHandle::adopt(calls, readOnlyFd, FileStep::OpenForUpdate, refusal, file);
}

} // namespace gridward
