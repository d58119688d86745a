#pragma once

#include "base/WriteAll.h"
#include "tools/ToolInput.h"
#include "tools/ToolStreams.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridward {

// "input file is output file" when the output called name ("-": standardOutput) is
// one of inputs, else "". For a check before a long read; writeOutput checks again.
[[nodiscard]] std::string refusedOutput(const std::string& name, int standardOutput,
                                        std::span<const FileIdentity> inputs);

// Writes bytes to the output called name, never destroying an input:
// - "-", or a name for the file that the standard output already is (/dev/stdout), is
//   written to streams.out as it stands: appended, never reopened or truncated; the same
//   for the standard error's file (/dev/stderr) and streams.err;
// - a device or FIFO is opened and written as it is;
// - a regular file, or a missing one, is written to a temporary file beside it that is
//   renamed into place only when complete and synced; the file's mode is kept. With
//   keepTail, the bytes of the earlier file past the new bytes are kept after them.
// An output that is one of inputs is refused before anything is written.
// Returns "" or the words of the failure.
[[nodiscard]] std::string writeOutput(const std::string& name, std::string_view bytes,
                                      const ToolStreams& streams,
                                      std::span<const FileIdentity> inputs, bool keepTail = false);

// A map file that a batch edit rewrites in place, as the editor saves: the file keeps its
// inode, mode, owner, links and the bytes past those written. Only a regular file is opened
// (a FIFO or device never is). Closed when it goes.
class MapInPlace {
  public:
    MapInPlace() = default;
    MapInPlace(const MapInPlace&) = delete;
    MapInPlace& operator=(const MapInPlace&) = delete;
    ~MapInPlace();

    // Opens name for reading and, unless onlyRead, writing, and reads up to limit bytes into
    // bytes. Returns "" or the words of the failure.
    [[nodiscard]] std::string open(const std::string& name, std::size_t limit, std::string& bytes,
                                   bool onlyRead = false);
    // Writes head over the file's first bytes; when that fails, puts back the bytes and the
    // length it had. Returns "" or the words of the failure.
    [[nodiscard]] std::string write(std::string_view head);
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
    std::string earlier_;     // the bytes read, which a failed write puts back
    off_t earlierLength_ = 0; // the file's length when opened
};

// The file systems that a batch has written to, each synced once at the end (one sync of
// each rather than one of every file, as a batch of thousands of maps needs).
class FileSystemSyncs {
  public:
    FileSystemSyncs() = default;
    FileSystemSyncs(const FileSystemSyncs&) = delete;
    FileSystemSyncs& operator=(const FileSystemSyncs&) = delete;
    ~FileSystemSyncs();

    // Notes the file system of the open file fd.
    void note(int fd);
    // Syncs every file system noted; returns "" or the words of the first failure.
    [[nodiscard]] std::string syncAll();

  private:
    std::vector<std::pair<dev_t, int>> open_; // a descriptor on each file system noted
};

} // namespace gridward
