#pragma once

#include <string>

namespace gridward {

// A map file of n records whose codes run through scheme 1's catalogue, x = i and
// y = 2i (mod 256). n = 190 gives the longest list the editor takes: a file of 570
// bytes with no code 0. True when written.
bool writeBenchMap(const std::string& path, int records);

// A 256-byte text file of 16 lines of 15 characters, for the editors we compare with.
bool writeBenchText(const std::string& path);

// A fresh directory under $TMPDIR (or /tmp), removed with what it holds when it goes.
class BenchDirectory {
  public:
    BenchDirectory();
    ~BenchDirectory();
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

} // namespace gridward
