#include "tools/ToolOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace gridward {

namespace {

constexpr std::string_view InputIsOutput = "input file is output file";

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isInput(const struct stat& info, std::span<const FileIdentity> inputs) {
    return std::find(inputs.begin(), inputs.end(), FileIdentity{info.st_dev, info.st_ino}) !=
           inputs.end();
}

std::string wordsOf(int error) {
    return error == 0 ? std::string() : systemWords(error);
}

// A device or FIFO: written as it is, never created or truncated.
std::string writeToDevice(const std::string& name, std::string_view bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return systemWords(errno);
    }
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return wordsOf(error);
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link leads to, so the link stays a link; else name itself. A link
// to a file that does not exist yet leads to where that file is to be created, as a
// shell's redirection would create it.
std::string finalPath(const std::string& name) {
    std::string path = name;
    for (int hops = 0; hops < 40; ++hops) { // the system's own limit on links in a row
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::array<char, PATH_MAX> resolved{};
        if (::realpath(path.c_str(), resolved.data()) != nullptr) {
            return std::string(resolved.data());
        }
        const ssize_t n = ::readlink(path.c_str(), resolved.data(), resolved.size() - 1);
        if (n <= 0) {
            return path;
        }
        const std::string target(resolved.data(), static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : directoryOf(path) + "/" + target;
    }
    return path; // a loop of links: the rename fails on it and says so
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Copies the bytes of the file at path from offset on to fd.
int copyTail(const std::string& path, off_t offset, int fd) {
    const int from = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (from < 0) {
        return errno;
    }
    std::array<char, 65536> chunk{};
    int error = 0;
    for (;;) {
        const ssize_t n = ::pread(from, chunk.data(), chunk.size(), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        if ((error = writeAll(fd, std::string_view(chunk.data(), static_cast<std::size_t>(n))))) {
            break;
        }
        offset += n;
    }
    ::close(from);
    return error;
}

// Fills the temporary file; returns 0 or an errno.
int fillTemporary(int fd, std::string_view bytes, const std::string& path,
                  const struct stat* earlier, bool keepTail) {
    const mode_t mode = earlier ? (earlier->st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0) {
        return errno;
    }
    if (earlier && ::geteuid() == 0) {
        (void)!::fchown(fd, earlier->st_uid, earlier->st_gid); // best effort, as cp -p
    }
    if (int error = writeAll(fd, bytes)) {
        return error;
    }
    if (keepTail && earlier && earlier->st_size > static_cast<off_t>(bytes.size())) {
        if (int error = copyTail(path, static_cast<off_t>(bytes.size()), fd)) {
            return error;
        }
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

// A file with other names, or whose folder takes no new file or lets no one replace it,
// though the file itself may be written: its bytes rewritten in place, as the editor saves, and cut
// to the new length unless the bytes past it are kept. An input is never rewritten: that was
// refused before.
std::string rewriteInPlace(const std::string& path, std::string_view bytes, bool keepTail) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return systemWords(errno);
    }
    int error = writeAll(fd, bytes);
    if (error == 0 && !keepTail && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return wordsOf(error);
}

// The temporary file of an output being written, removed when a signal that ends the tool
// (SIGTERM, SIGINT, SIGHUP) arrives meanwhile; the tool then dies of that signal. Signal
// state only: the path is copied before it is armed, and the handler only unlinks.
std::array<char, PATH_MAX> pendingTemporary{};
volatile std::sig_atomic_t temporaryArmed = 0;

void removeTemporaryAndDie(int signal) {
    if (temporaryArmed != 0) {
        ::unlink(pendingTemporary.data());
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// While it lives, the ending signals remove the temporary file named by arm() first (those
// the tool was started ignoring, as a background job ignores SIGINT, stay ignored).
class TemporaryFileGuard {
  public:
    TemporaryFileGuard() {
        struct sigaction action {};
        action.sa_handler = removeTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
            ::sigaction(EndingSignals[i], &action, &saved_[i]);
            if (saved_[i].sa_handler == SIG_IGN) {
                ::sigaction(EndingSignals[i], &saved_[i], nullptr); // ignored it stays
            }
        }
    }
    ~TemporaryFileGuard() {
        temporaryArmed = 0;
        for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
            ::sigaction(EndingSignals[i], &saved_[i], nullptr);
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    void arm(const std::string& path) {
        if (path.size() < pendingTemporary.size()) {
            std::memcpy(pendingTemporary.data(), path.c_str(), path.size() + 1);
            temporaryArmed = 1;
        }
    }
    void disarm() { temporaryArmed = 0; }

  private:
    static constexpr std::array<int, 3> EndingSignals{SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, 3> saved_{};
};

// A regular file or a missing one: a temporary file beside it, renamed into place.
std::string replaceFile(const std::string& name, std::string_view bytes, const struct stat* earlier,
                        bool keepTail) {
    const std::string path = finalPath(name);
    // Renaming ignores the file's own permissions, so a file that refuses writing is kept.
    if (earlier && ::access(path.c_str(), W_OK) != 0) {
        return systemWords(errno);
    }
    // A file with more than one name keeps them all: a rename would part it from the others.
    if (earlier && earlier->st_nlink > 1) {
        return rewriteInPlace(path, bytes, keepTail);
    }
    const std::size_t slash = path.rfind('/');
    // ".NAME.XXXXXX", with NAME cut short where the whole would be too long for a name,
    // so any name the output may have gets its temporary file.
    constexpr std::string_view Suffix = ".XXXXXX";
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = directoryOf(path) + "/." +
                            base.substr(0, NAME_MAX - 1 - Suffix.size()) + std::string(Suffix);
    TemporaryFileGuard guard;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) {
        guard.arm(temporary);
    }
    if (fd < 0 && earlier && (errno == EACCES || errno == EPERM)) {
        return rewriteInPlace(path, bytes, keepTail);
    }
    if (fd < 0) {
        return systemWords(errno);
    }
    int error = fillTemporary(fd, bytes, path, earlier, keepTail);
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    guard.disarm();
    // A sticky folder lets no one replace another owner's file, though it may be written.
    if (earlier && (error == EPERM || error == EACCES)) {
        return rewriteInPlace(path, bytes, keepTail);
    }
    return wordsOf(error);
}

// The open standard descriptor that name stands for, or -1: "-" is the standard output.
int standardDescriptorOf(const std::string& name, const struct stat* target,
                         const ToolStreams& streams) {
    if (name == "-") {
        return streams.out;
    }
    for (int fd : {streams.out, streams.err}) {
        struct stat info {};
        if (target && ::fstat(fd, &info) == 0 && sameFile(*target, info)) {
            return fd;
        }
    }
    return -1;
}

} // namespace

std::string refusedOutput(const std::string& name, int standardOutput,
                          std::span<const FileIdentity> inputs) {
    struct stat info {};
    const bool known =
        name == "-" ? ::fstat(standardOutput, &info) == 0 : ::stat(name.c_str(), &info) == 0;
    return known && isInput(info, inputs) ? std::string(InputIsOutput) : std::string();
}

std::string writeOutput(const std::string& name, std::string_view bytes, const ToolStreams& streams,
                        std::span<const FileIdentity> inputs, bool keepTail) {
    struct stat target {};
    bool exists = false;
    if (name != "-") {
        if (::stat(name.c_str(), &target) == 0) {
            exists = true;
        } else if (errno != ENOENT) {
            return systemWords(errno);
        }
    }
    if (const int fd = standardDescriptorOf(name, exists ? &target : nullptr, streams); fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            return systemWords(errno);
        }
        if (isInput(info, inputs)) {
            return std::string(InputIsOutput);
        }
        return wordsOf(writeAll(fd, bytes));
    }
    if (exists && isInput(target, inputs)) {
        return std::string(InputIsOutput);
    }
    if (exists && S_ISDIR(target.st_mode)) {
        return systemWords(EISDIR);
    }
    if (exists && !S_ISREG(target.st_mode)) {
        return writeToDevice(name, bytes);
    }
    return replaceFile(name, bytes, exists ? &target : nullptr, keepTail);
}

MapInPlace::~MapInPlace() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string MapInPlace::open(const std::string& name, std::size_t limit, std::string& bytes,
                             bool onlyRead) {
    // Not blocking: a FIFO is refused below, never waited on.
    fd_ = ::open(name.c_str(), (onlyRead ? O_RDONLY : O_RDWR) | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        return systemWords(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return "not a regular file: a map is edited in its file";
    }
    earlierLength_ = info.st_size;
    if (int error = readUpTo(fd_, limit, earlier_)) {
        return systemWords(error);
    }
    bytes = earlier_;
    return "";
}

std::string MapInPlace::write(std::string_view head) {
    std::size_t done = 0;
    int error = 0;
    while (done < head.size()) {
        const ssize_t n = ::pwrite(fd_, head.data() + done, head.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += std::size_t(n);
    }
    if (error == 0) {
        return "";
    }
    // Best effort: what was there before, and the length.
    (void)!::pwrite(fd_, earlier_.data(), std::min(earlier_.size(), head.size()), 0);
    (void)!::ftruncate(fd_, earlierLength_);
    return systemWords(error);
}

FileSystemSyncs::~FileSystemSyncs() {
    for (const auto& [device, fd] : open_) {
        ::close(fd);
    }
}

void FileSystemSyncs::note(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return;
    }
    for (const auto& [device, kept] : open_) {
        if (device == info.st_dev) {
            return;
        }
    }
    if (const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); kept >= 0) {
        open_.emplace_back(info.st_dev, kept);
    }
}

std::string FileSystemSyncs::syncAll() {
    std::string words;
    for (const auto& [device, fd] : open_) {
        if (::syncfs(fd) != 0 && words.empty()) {
            words = systemWords(errno);
        }
        ::close(fd);
    }
    open_.clear();
    return words;
}

} // namespace gridward
