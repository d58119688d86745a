/*
 * Counts calls by kind and makes planned ones fail or fall short. Each override first gives its
 * kind to countCall, which raises that kind's counter and looks for a fault planned for the new
 * number; without one, the call goes on to FileCalls. Plans are matched against the running
 * counts, so a clean first run has to be followed by reset() before its calls are planned to fail
 * by number.
 */
#include "support/FaultyFileCalls.h"

#include <algorithm>
#include <cerrno>

namespace gridward {

std::string_view callKindName(CallKind kind) {
    switch (kind) {
    case CallKind::Open:
        return "open";
    case CallKind::Fstat:
        return "fstat";
    case CallKind::Stat:
        return "stat";
    case CallKind::Lstat:
        return "lstat";
    case CallKind::Readlink:
        return "readlink";
    case CallKind::Fcntl:
        return "fcntl";
    case CallKind::Pread:
        return "pread";
    case CallKind::Pwrite:
        return "pwrite";
    case CallKind::Ftruncate:
        return "ftruncate";
    case CallKind::Fsync:
        return "fsync";
    case CallKind::Close:
        return "close";
    }
    // Reached just for a value outside the enumerators; having no default label lets a compiler
    // warn about a kind left without a name.
    return "?";
}

void FaultyFileCalls::failCall(CallKind kind, int nth, int err) {
    faults_.push_back({kind, nth, err});
}

void FaultyFileCalls::shortenWrite(int nth, std::size_t bytes) {
    faults_.push_back({CallKind::Pwrite, nth, 0, bytes});
}

int FaultyFileCalls::calls(CallKind kind) const {
    return counts_[static_cast<std::size_t>(kind)];
}

bool FaultyFileCalls::allFired() const {
    // True for an empty plan, and false while a planned number has not been reached.
    return std::all_of(faults_.begin(), faults_.end(), [](const Fault& f) { return f.fired; });
}

void FaultyFileCalls::reset() {
    faults_.clear();
    counts_ = {};
}

FaultyFileCalls::Fault* FaultyFileCalls::countCall(CallKind kind) {
    // Raised before the search, so the first call is number 1 and a plan for 0 never matches.
    // Failed calls count too: with pwrite 2 planned to fail, calls 1 and 3 still go through.
    const int nth = ++counts_[static_cast<std::size_t>(kind)];
    for (Fault& fault : faults_) {
        if (fault.kind == kind && fault.nth == nth) {
            fault.fired = true;
            // The first match wins, so a second plan for the same kind and number never fires. The
            // pointer leads into faults_, so adding a plan or calling reset() can invalidate it.
            return &fault;
        }
    }
    return nullptr;
}

namespace {

// The -1 return of a failed call, with errno set.
int failWith(int err) {
    errno = err;
    return -1;
}

} // namespace

int FaultyFileCalls::open(const char* path, int flags, mode_t mode) {
    if (const Fault* fault = countCall(CallKind::Open)) {
        return failWith(fault->err);
    }
    return FileCalls::open(path, flags, mode);
}

int FaultyFileCalls::fstat(int fd, struct stat* info) {
    if (const Fault* fault = countCall(CallKind::Fstat)) {
        return failWith(fault->err);
    }
    return FileCalls::fstat(fd, info);
}

int FaultyFileCalls::stat(const char* path, struct stat* info) {
    if (const Fault* fault = countCall(CallKind::Stat)) {
        return failWith(fault->err);
    }
    return FileCalls::stat(path, info);
}

int FaultyFileCalls::lstat(const char* path, struct stat* info) {
    if (const Fault* fault = countCall(CallKind::Lstat)) {
        return failWith(fault->err);
    }
    return FileCalls::lstat(path, info);
}

ssize_t FaultyFileCalls::readlink(const char* path, char* buffer, std::size_t size) {
    if (const Fault* fault = countCall(CallKind::Readlink)) {
        return failWith(fault->err);
    }
    return FileCalls::readlink(path, buffer, size);
}

int FaultyFileCalls::fcntl(int fd, int command, int argument) {
    if (const Fault* fault = countCall(CallKind::Fcntl)) {
        return failWith(fault->err);
    }
    return FileCalls::fcntl(fd, command, argument);
}

ssize_t FaultyFileCalls::pread(int fd, void* buffer, std::size_t size, off_t offset) {
    if (const Fault* fault = countCall(CallKind::Pread)) {
        return failWith(fault->err);
    }
    return FileCalls::pread(fd, buffer, size, offset);
}

ssize_t FaultyFileCalls::pwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
    if (const Fault* fault = countCall(CallKind::Pwrite)) {
        // An err of 0 marks a short write. The smaller size is used: a plan of 10 bytes cuts a
        // write of 256 to 10 but leaves one of 3 whole.
        if (fault->err != 0) {
            return failWith(fault->err);
        }
        return FileCalls::pwrite(fd, buffer, std::min(size, fault->shortBytes), offset);
    }
    return FileCalls::pwrite(fd, buffer, size, offset);
}

int FaultyFileCalls::ftruncate(int fd, off_t length) {
    if (const Fault* fault = countCall(CallKind::Ftruncate)) {
        return failWith(fault->err);
    }
    return FileCalls::ftruncate(fd, length);
}

int FaultyFileCalls::fsync(int fd) {
    if (const Fault* fault = countCall(CallKind::Fsync)) {
        return failWith(fault->err);
    }
    return FileCalls::fsync(fd);
}

int FaultyFileCalls::close(int fd) {
    const Fault* fault = countCall(CallKind::Close);
    // The real close comes first so that the descriptor is released even when failure is planned;
    // failWith follows because the real call may set errno itself.
    const int result = FileCalls::close(fd);
    return fault != nullptr ? failWith(fault->err) : result;
}

} // namespace gridward
