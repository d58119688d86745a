#pragma once

#include "base/ErrorTable.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace gridward {

// The system calls that map-file access makes. Each returns what the POSIX
// call returns and leaves errno as it does. Tests replace it to make a call fail.
class FileCalls {
  public:
    virtual ~FileCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual int fstat(int fd, struct stat* info);
    virtual int stat(const char* path, struct stat* info);
    virtual int lstat(const char* path, struct stat* info);
    virtual ssize_t readlink(const char* path, char* buffer, std::size_t size);
    virtual int fcntl(int fd, int command, int argument);
    virtual ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset);
    virtual ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset);
    virtual int ftruncate(int fd, off_t length);
    virtual int fsync(int fd);
    virtual int close(int fd);
};

// The real system calls; stateless.
FileCalls& systemFileCalls();

// The call that failed, as far as the error code depends on it.
enum class FileStep {
    OpenForReading,
    OpenForUpdate, // opening for reading and writing
    Read,
    Write,
    Sync,
    Truncate,
    Close,
};

// The error code of a failed call with errno err. ENOENT gives 53 unless
// directoryMissing, then 76; an unlisted errno gives 75 when opening for
// update, else 57.
ErrorCode classifyErrno(int err, FileStep step, bool directoryMissing = false);

// 52 for an empty name, 64 for a name no file can have (a wildcard or a NUL), else 0.
ErrorCode checkFileName(const std::string& name);

// Whether opening for update makes a missing file.
enum class Create { IfMissing, Never };

// An open map file; closes it when it goes out of scope. Every operation
// returns 0 or an error code.
class FileHandle {
  public:
    FileHandle() = default;
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    bool isOpen() const { return fd_ >= 0; }
    // Opened for reading only because write access was refused.
    bool isReadOnly() const { return refusedWrite_ != 0; }
    // The file's length when it was opened.
    std::int64_t length() const { return length_; }

    // Reads up to buffer.size() bytes from offset, fewer only at the end of the file.
    ErrorCode readAt(std::int64_t offset, std::span<unsigned char> buffer, std::size_t& got);
    // Writes all of bytes at offset; storing fewer is a failure (61).
    ErrorCode writeAt(std::int64_t offset, std::span<const unsigned char> bytes);
    ErrorCode truncate(std::int64_t length);
    ErrorCode sync();
    // Whether the name still refers to this file (the same device and inode), so that no
    // other program has put another file in its place since it was opened: same says it.
    ErrorCode checkNamedBy(const std::string& name, bool& same) const;
    // Closes the file; closing a closed handle does nothing and gives 0.
    ErrorCode close();

  private:
    friend ErrorCode openForReading(const std::string&, FileCalls&, FileHandle&);
    friend ErrorCode openForUpdate(const std::string&, FileCalls&, FileHandle&, Create, bool&);
    FileHandle(FileCalls& calls, int fd, std::int64_t length, int refusedWrite);
    static ErrorCode adopt(FileCalls& calls, int fd, FileStep step, int refusedWrite,
                           FileHandle& file);

    FileCalls* calls_ = nullptr;
    int fd_ = -1;
    std::int64_t length_ = 0;
    int refusedWrite_ = 0; // errno that refused write access, 0 when writable
};

// Opens an existing regular file for reading. The name's type is looked at before it is
// opened, so a FIFO, socket or device is never opened (54); a directory gives 75.
ErrorCode openForReading(const std::string& name, FileCalls& calls, FileHandle& file);

// Opens a regular file for reading and writing without shortening it, creating
// it when missing. The type is checked first as above. When write access is refused
// (EACCES, EPERM, EROFS) the file is opened for reading only, and its first write fails
// with that refusal's code.
ErrorCode openForUpdate(const std::string& name, FileCalls& calls, FileHandle& file);
// The same; with create Never a file that does not exist is not made: missing is set and
// the code is that of a missing file (53, or 76 when a directory has gone too).
ErrorCode openForUpdate(const std::string& name, FileCalls& calls, FileHandle& file, Create create,
                        bool& missing);

} // namespace gridward
