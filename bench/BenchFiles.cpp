/*
 * Makes the input files the benchmarks load and a temporary directory to hold them; each writer
 * builds the whole content in memory, writes it in one go and reports success only after a flush.
 */
#include "BenchFiles.h"

#include "catalogue/Catalogue.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gridward {

bool writeBenchMap(const std::string& path, int records) {
    const ObjectCatalogue catalogue = catalogueOf(1);
    std::string bytes;
    for (int i = 1; i <= records; ++i) {
        const int number = 1 + (i - 1) % catalogue.entryCount;
        bytes += static_cast<char>(catalogue.codeOfNumber[std::size_t(number)]);
        bytes += static_cast<char>(i % 256);
        // Both values wrap to fit one byte: record 190 gets x = 190 and y = 380 % 256 = 124.
        bytes += static_cast<char>((2 * i) % 256);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out.flush());
}

bool writeBenchText(const std::string& path) {
    std::string text;
    for (int line = 0; line < 16; ++line) {
        for (int i = 0; i < 15; ++i) {
            text += static_cast<char>('A' + (line + i) % 26);
        }
        text += '\n';
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

BenchDirectory::BenchDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/gridward-bench-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy; on
    // failure path_ stays empty and the destructor removes nothing.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) {
        path_ = name.data();
    }
}

BenchDirectory::~BenchDirectory() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

} // namespace gridward
