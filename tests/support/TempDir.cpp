/*
 * Gives tests a temporary directory of their own and plain file helpers that report failure
 * through their results, not by exceptions for failed system calls. A TempDir creates its
 * directory when built and removes it with its contents when destroyed.
 */
#include "support/TempDir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace gridward {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// GRIDWARD_SCRATCH wins over the place asked for. Memory falls back to the disk choice when
// /dev/shm is missing or not writable.
std::string baseFolder(TempDir::Place place) {
    if (std::string scratch = environment("GRIDWARD_SCRATCH"); !scratch.empty()) {
        return scratch;
    }
    std::error_code ignored;
    if (place == TempDir::Place::Memory && std::filesystem::is_directory("/dev/shm", ignored) &&
        ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    const std::string tmp = environment("TMPDIR");
    return tmp.empty() ? "/tmp" : tmp;
}

} // namespace

TempDir::TempDir(Place place) {
    std::string pattern = baseFolder(place) + "/gridward-test-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so the path is taken from pattern afterwards.
    // On failure path_ is not set, and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

std::optional<Bytes> readFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    Bytes bytes;
    unsigned char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    // Zero means the end of the file and a negative value an error, so a partly read file is never
    // returned.
    if (n != 0) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readFileText(const std::string& path) {
    std::optional<Bytes> bytes = readFileBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // close can report a late write error, so its result counts too.
    return ::close(fd) == 0 && done == bytes.size();
}

// The count includes the descriptor that reads the directory itself, so compare two counts instead
// of relying on one. It is 0 if the directory cannot be opened.
std::size_t openDescriptorCount() {
    std::size_t count = 0;
    std::error_code ignored;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ignored);
         it != std::filesystem::directory_iterator(); it.increment(ignored)) {
        ++count;
    }
    return count;
}

} // namespace gridward
