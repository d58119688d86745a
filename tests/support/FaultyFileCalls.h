#pragma once

#include "mapfile/FileAccess.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace gridward {

// The kinds of call that FileCalls makes.
enum class CallKind {
    Open,
    Fstat,
    Stat,
    Lstat,
    Readlink,
    Fcntl,
    Pread,
    Pwrite,
    Ftruncate,
    Fsync,
    Close
};

inline constexpr std::array<CallKind, 11> AllCallKinds{
    CallKind::Open,      CallKind::Fstat, CallKind::Stat,  CallKind::Lstat,
    CallKind::Readlink,  CallKind::Fcntl, CallKind::Pread, CallKind::Pwrite,
    CallKind::Ftruncate, CallKind::Fsync, CallKind::Close};

std::string_view callKindName(CallKind kind);

// The real system calls, with chosen calls made to fail. Calls are counted per
// kind, so a test can first run an operation cleanly, read the counts, and then
// fail each of its calls in turn.
class FaultyFileCalls : public FileCalls {
  public:
    // The nth call (from 1) of kind fails with err without being made; a failing
    // close still closes the descriptor, as close() does.
    void failCall(CallKind kind, int nth, int err);
    // The nth pwrite (from 1) stores only the first bytes of what it is given.
    void shortenWrite(int nth, std::size_t bytes);
    // Calls of kind made since the start or the last reset().
    int calls(CallKind kind) const;
    // Every planned failure and short write has happened.
    bool allFired() const;
    // Forgets the planned failures and the counts.
    void reset();

    int open(const char* path, int flags, mode_t mode) override;
    int fstat(int fd, struct stat* info) override;
    int stat(const char* path, struct stat* info) override;
    int lstat(const char* path, struct stat* info) override;
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override;
    int fcntl(int fd, int command, int argument) override;
    ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override;
    ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override;
    int ftruncate(int fd, off_t length) override;
    int fsync(int fd) override;
    int close(int fd) override;

  private:
    struct Fault {
        CallKind kind;
        int nth;
        int err;                    // errno of a failure; 0 for a short write
        std::size_t shortBytes = 0; // bytes a short write stores
        bool fired = false;
    };

    // Counts a call of kind and gives the fault planned for it, if any.
    Fault* countCall(CallKind kind);

    std::vector<Fault> faults_;
    std::array<int, AllCallKinds.size()> counts_{};
};

} // namespace gridward
