#pragma once

// Files for tests, fuzzers and the random key stream alike, so nothing here uses GoogleTest:
// each call says whether it worked and the caller reports it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gridward {

// A fresh directory, removed with all it holds when the object goes: under
// $GRIDWARD_SCRATCH when it is set, else $TMPDIR (or /tmp). path() is empty when the
// directory cannot be made, and then file() is empty too, so nothing lands elsewhere.
class TempDir {
  public:
    // Memory puts the directory on /dev/shm when there is one, for runs that write and
    // sync many files (the fuzzers, the random key stream).
    enum class Place { Temp, Memory };

    explicit TempDir(Place place = Place::Temp);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of name inside the directory.
    std::string file(const std::string& name) const {
        return path_.empty() ? std::string{} : path_ + "/" + name;
    }

  private:
    std::string path_;
};

using Bytes = std::vector<unsigned char>;

// The whole file at path; nothing when it cannot be opened or read.
std::optional<Bytes> readFileBytes(const std::string& path);
// The whole file at path as text; nothing when it cannot be opened or read.
std::optional<std::string> readFileText(const std::string& path);
// Replaces the file at path with bytes (creating it, mode 0644); true when all are written.
[[nodiscard]] bool writeFileBytes(const std::string& path, const Bytes& bytes);
// Descriptors this process has open, to catch a file left open.
std::size_t openDescriptorCount();

} // namespace gridward
