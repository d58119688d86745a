#pragma once

#include "mapfile/ObjectList.h"

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gridward {

// Which file a name or descriptor stands for, so an output never overwrites an input.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file open on fd; none for pipes, devices and failures.
std::optional<FileIdentity> regularFileIdentity(int fd);

// An input of gridward-map, read as a stream: a named file or the standard input.
class InputStream {
  public:
    InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    ~InputStream();

    int fd() const { return fd_; }

  private:
    friend int openInput(const std::string& name, int standardInput, InputStream& input);
    int fd_ = -1;
    bool owned_ = false; // opened here, so closed here; standard input stays open
};

// Opens name for reading; "-" is standardInput. Pipes, FIFOs, /dev/stdin and process
// substitutions are read like files; a directory gives EISDIR. Returns 0 or an errno.
[[nodiscard]] int openInput(const std::string& name, int standardInput, InputStream& input);

// Reads from fd to the end of the stream or up to limit bytes, whichever comes first,
// appending to bytes. Interrupted reads are resumed. Returns 0 or an errno.
[[nodiscard]] int readUpTo(int fd, std::size_t limit, std::string& bytes);

// Reads a map from name ("-": standardInput) as far as the list can hold, and adds the
// identity of a regular file to inputs; rawBytes, when given, gets the bytes read. Returns ""
// or the words of the failure.
[[nodiscard]] std::string readMapInput(const std::string& name, int standardInput, ObjectList& list,
                                       std::vector<FileIdentity>& inputs,
                                       std::string* rawBytes = nullptr);

// How messages name a file: "standard input" or "standard output" for "-".
std::string inputName(const std::string& name);
std::string outputName(const std::string& name);

// The system's words for an errno.
std::string systemWords(int error);

} // namespace gridward
