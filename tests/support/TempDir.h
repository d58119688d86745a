#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gridward {

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds when the
// object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of name inside the directory.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

using Bytes = std::vector<unsigned char>;

// Replaces the file at path with bytes; fails the running test when it cannot.
void writeFileBytes(const std::string& path, const Bytes& bytes);
// The whole file at path; fails the running test when it cannot be read.
Bytes readFileBytes(const std::string& path);
// Descriptors this process has open, to catch a file left open.
std::size_t openDescriptorCount();

} // namespace gridward
