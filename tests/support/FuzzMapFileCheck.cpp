// The fuzz check of reading and saving map files.
#include "support/FuzzByteReader.h"
#include "support/FuzzChecks.h"

#include "app/Program.h"
#include "base/FieldTemplate.h"
#include "base/NumberReader.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/ObjectListScreen.h"
#include "editor/PrintMapList.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"
#include "support/SessionChecks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace gridward {

namespace {

// The records of an existing map file opened for reading only: nothing is created or
// opened for writing (53 for a missing file).
ErrorCode readForReadingOnly(const std::string& name, ObjectList& list) {
    FileHandle file;
    if (const ErrorCode code = openForReading(name, systemFileCalls(), file);
        code != ErrorCode::None) {
        return code;
    }
    std::array<unsigned char, MapReadLimit> bytes{};
    std::size_t got = 0;
    // got may be less than the buffer holds; only that many bytes are decoded below, so the zeros
    // that fill the rest of the array are not taken for records.
    if (const ErrorCode code = file.readAt(0, bytes, got); code != ErrorCode::None) {
        return code;
    }
    // Closing is a checked step of its own, so an error from it is returned before the list is
    // touched.
    if (const ErrorCode code = file.close(); code != ErrorCode::None) {
        return code;
    }
    decodeMapBytes(std::span(bytes.data(), got), list);
    return ErrorCode::None;
}

// The first bytes of a file (at most limit) and its length.
bool readPrefix(const std::string& path, std::size_t limit, Bytes& bytes, off_t& length) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    length = info.st_size;
    // The buffer is as long as the bytes that must be there: with a limit of 4096, a file of 6000
    // bytes gives 4096 bytes and a length of 6000, and one of 10 bytes gives 10.
    bytes.assign(std::min<std::size_t>(limit, static_cast<std::size_t>(length)), 0);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    // A short read counts as a failure, and so does an error, since -1 equals no buffer size.
    return n == static_cast<ssize_t>(bytes.size());
}

constexpr MapObject Untouched{-1, -2, -3}; // a slot value no file can give

// Compares the count, then each entry, then the slots behind them. The caller must fill the list
// with Untouched before reading, or the last loop reports slots that the read left alone. Entries
// count from 1 and the vector from 0, hence i - 1.
std::string compareRead(const ObjectList& list, const std::vector<MapObject>& expected) {
    if (list.count != static_cast<int>(expected.size())) {
        return "read " + std::to_string(list.count) + " entries instead of " +
               std::to_string(expected.size());
    }
    for (int i = 1; i <= list.count; ++i) {
        if (!(list.entry(i) == expected[static_cast<std::size_t>(i - 1)])) {
            return "entry " + std::to_string(i) + " was read wrong";
        }
    }
    for (int i = list.count + 1; i <= ListCapacity; ++i) {
        if (!(list.entry(i) == Untouched)) {
            return "reading changed slot " + std::to_string(i) + " past the count";
        }
    }
    return {};
}

// The value an entry should have after a save and a reread: through a byte and back to a float.
float roundedToByte(float value) {
    return float(byteOfValue(value));
}

} // namespace

// Reads the file in two ways, saves the list over it, compares the raw bytes and the length, then
// reads the result back. Each stage relies on the one before, so the first failure ends the check
// with its description.
std::string checkMapFileInput(FuzzInput input) {
    ByteReader in(input);
    // Bit 0 asks for the stretch of zeros and bit 1 for fractional edits before the save. An empty
    // input gives flags of 0, which tests an empty file with neither.
    const std::uint8_t flags = in.byte();
    // A sparse stretch of zeros after the bytes, up to about 268 MB.
    const std::uint64_t hole = (flags & 1) != 0 ? std::uint64_t(in.word()) * 4099 : 0;
    const FuzzInput contents = in.rest();
    TempDir dir(TempDir::Place::Memory);
    const std::string path = dir.file("MAP.DAT");
    // truncate() lengthens the file here, and the added part reads as zeros without being written.
    if (dir.path().empty() || !writeFileBytes(path, Bytes(contents.begin(), contents.end())) ||
        (hole > 0 && ::truncate(path.c_str(), off_t(contents.size() + hole)) != 0)) {
        return "cannot set up the map file";
    }
    const std::uint64_t length = contents.size() + hole;
    constexpr std::size_t Prefix = 4096; // all that reading can look at, and more
    // The start of the file as it should read, built from the input and not from the disk. With 10
    // bytes of contents and a hole of 4099, the length is 4109 and the prefix is those 10 bytes
    // and 4086 zeros.
    Bytes prefix(contents.begin(), contents.begin() + std::min(contents.size(), Prefix));
    prefix.resize(std::min<std::uint64_t>(length, Prefix), 0);

    // Counted after the set-up and before the first read, so that the comparison at the end covers
    // just the calls under test.
    const std::size_t descriptors = openDescriptorCount();
    ObjectList list;
    list.entries.fill(Untouched);
    if (const ErrorCode code = readMapFile(path, list); code != ErrorCode::None) {
        return "reading a regular file failed with code " + std::to_string(errorNumber(code));
    }
    if (std::string failure = compareRead(list, recordsOf(prefix)); !failure.empty()) {
        return failure;
    }
    // Opened for reading only, as a program that only looks would, it gives the same list.
    ObjectList looked;
    // A fresh list, so that nothing left by the first read can hide an entry this one misses.
    looked.entries.fill(Untouched);
    if (const ErrorCode code = readForReadingOnly(path, looked); code != ErrorCode::None) {
        return "reading an existing file for reading only failed with code " +
               std::to_string(errorNumber(code));
    }
    if (std::string failure = compareRead(looked, recordsOf(prefix)); !failure.empty()) {
        return "reading for reading only: " + failure;
    }
    if (probeMapFile(path) != ErrorCode::None) {
        return "the existence test failed on a regular file";
    }

    // Fractions, as edits give them, on some entries: a save rounds them ties to even.
    if ((flags & 2) != 0) {
        for (int i = 1; i <= list.count; ++i) {
            MapObject& entry = list.entry(i);
            // The clamps keep edited values within a byte's range. Entry 3 gains 0.75 in x and
            // loses 0.5 in y, but an x of 255 and a y of 0 stay as they are; entry 4 is not
            // changed at all.
            entry.x = std::min(255.0f, entry.x + 0.25f * float(i % 4));
            entry.y = std::max(0.0f, entry.y - 0.5f * float(i % 2));
        }
    }
    const WriteResult written = writeMapFile(path, list);
    // A list longer than FileEntryLimit still has to save without an error, with the count of
    // written entries stopping at the limit.
    if (written.error != ErrorCode::None ||
        written.written != std::min(list.count, FileEntryLimit)) {
        return "saving gave code " + std::to_string(errorNumber(written.error)) + " and " +
               std::to_string(written.written) + " entries";
    }
    Bytes after;
    off_t afterLength = 0;
    if (!readPrefix(path, Prefix, after, afterLength)) {
        return "cannot read the saved file";
    }
    // A save may lengthen a short file to MapFileLength but must not cut a longer one.
    if (static_cast<std::uint64_t>(afterLength) != std::max<std::uint64_t>(length, MapFileLength)) {
        return "a save made the file " + std::to_string(afterLength) + " bytes long";
    }
    // The expected bytes are the old start of the file, extended with zeros if short, with the
    // saved block laid over its front. Whatever lies behind the block must survive the save. Past
    // the prefix, only the file's length is checked.
    Bytes expected = prefix;
    expected.resize(std::max<std::size_t>(expected.size(), MapFileLength), 0);
    const Bytes block = savedBlock(list);
    std::copy(block.begin(), block.end(), expected.begin());
    if (after != expected) {
        return "the saved file does not hold the first 85 entries, zeros and the earlier tail";
    }

    ObjectList again;
    again.entries.fill(Untouched);
    if (readMapFile(path, again) != ErrorCode::None) {
        return "the saved file does not read";
    }
    // Built from the edited list, rounded as a save rounds it, and without the entries past the
    // limit, which the file does not hold.
    std::vector<MapObject> saved;
    for (int i = 1; i <= std::min(list.count, FileEntryLimit); ++i) {
        const MapObject& entry = list.entry(i);
        saved.push_back(
            {roundedToByte(entry.code), roundedToByte(entry.x), roundedToByte(entry.y)});
    }
    if (std::string failure = compareRead(again, saved); !failure.empty()) {
        return "reading the saved file back: " + failure;
    }
    if (openDescriptorCount() != descriptors) {
        return "a file was left open";
    }
    return {};
}

} // namespace gridward
