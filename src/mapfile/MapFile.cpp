#include "mapfile/MapFile.h"

#include "base/ErrorTable.h"
#include "base/Rounding.h"
#include "mapfile/FileAccess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace gridward {

namespace {

constexpr std::size_t RecordSize = 3;
constexpr std::size_t ReadLimit = MapReadLimit;
static_assert(ReadLimit == ListCapacity * RecordSize);

using MapBlock = std::array<unsigned char, MapFileLength>;

// Records from the start up to the first code 0 or the end of bytes; a short
// last record counts with its missing bytes as 0.
void storeRecords(std::span<const unsigned char> bytes, ObjectList& list) {
    int count = 0;
    for (std::size_t offset = 0; offset < bytes.size() && count < ListCapacity;
         offset += RecordSize) {
        std::array<unsigned char, RecordSize> record{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    std::min(RecordSize, bytes.size() - offset), record.begin());
        if (record[0] == 0) {
            break;
        }
        ++count;
        list.entry(count) = MapObject{static_cast<float>(record[0]), static_cast<float>(record[1]),
                                      static_cast<float>(record[2])};
    }
    list.count = count;
}

// The first entries records, then zeros up to offset 255.
MapBlock encodeEntries(const ObjectList& list, int entries) {
    MapBlock block{};
    for (int i = 1; i <= entries; ++i) {
        const MapObject& object = list.entry(i);
        const std::size_t offset = static_cast<std::size_t>(i - 1) * RecordSize;
        block[offset] = toByte(object.code);
        block[offset + 1] = toByte(object.x);
        block[offset + 2] = toByte(object.y);
    }
    return block;
}

// What a save overwrites, so a failed save can put it back.
struct EarlierContents {
    MapBlock bytes{};
    std::size_t size = 0;    // bytes of the file's first 256 there were
    std::int64_t length = 0; // the file's length
};

// Best effort: the first failure is what the save reports, so these results are not.
void putBack(FileHandle& file, const EarlierContents& earlier) {
    if (file.isReadOnly()) {
        return; // nothing was written
    }
    (void)file.writeAt(0, std::span(earlier.bytes.data(), earlier.size));
    if (earlier.length < MapFileLength) {
        (void)file.truncate(earlier.length);
    }
    (void)file.sync();
}

} // namespace

void decodeMapBytes(std::span<const unsigned char> bytes, ObjectList& list) {
    storeRecords(bytes, list);
}

std::array<unsigned char, MapFileLength> encodeMapBytes(const ObjectList& list) {
    return encodeEntries(list, std::clamp(list.count, 0, FileEntryLimit));
}

namespace {

// Reads the records of an opened file into the list; the list is filled only
// when the read and the close succeeded.
int readRecords(FileHandle& file, ObjectList& list) {
    std::array<unsigned char, ReadLimit> bytes{};
    std::size_t got = 0;
    if (int code = file.readAt(0, bytes, got)) {
        return code;
    }
    if (int code = file.close()) {
        return code;
    }
    storeRecords(std::span(bytes.data(), got), list);
    return Err::None;
}

} // namespace

int readMapFile(const std::string& name, ObjectList& list, FileCalls& calls) {
    FileHandle file;
    if (int code = openForUpdate(name, calls, file)) {
        return code;
    }
    return readRecords(file, list);
}

int readExistingMapFile(const std::string& name, ObjectList& list, FileCalls& calls) {
    FileHandle file;
    if (int code = openForReading(name, calls, file)) {
        return code;
    }
    return readRecords(file, list);
}

int readExistingMapFile(const std::string& name, ObjectList& list) {
    return readExistingMapFile(name, list, systemFileCalls());
}

int readMapFile(const std::string& name, ObjectList& list) {
    return readMapFile(name, list, systemFileCalls());
}

WriteResult writeMapFile(const std::string& name, const ObjectList& list, FileCalls& calls) {
    const int entries = std::clamp(list.count, 0, FileEntryLimit);
    FileHandle file;
    if (int code = openForUpdate(name, calls, file)) {
        return {code, 0};
    }
    EarlierContents earlier;
    earlier.length = file.length();
    if (int code = file.readAt(0, earlier.bytes, earlier.size)) {
        return {code, 0};
    }
    const MapBlock block = encodeEntries(list, entries);
    int code = file.writeAt(0, block);
    if (code == Err::None) {
        code = file.sync();
    }
    if (code != Err::None) {
        putBack(file, earlier);
        return {code, 0};
    }
    if (int closeCode = file.close()) {
        return {closeCode, 0};
    }
    return {Err::None, entries};
}

WriteResult writeMapFile(const std::string& name, const ObjectList& list) {
    return writeMapFile(name, list, systemFileCalls());
}

int probeMapFile(const std::string& name, FileCalls& calls) {
    FileHandle file;
    if (int code = openForReading(name, calls, file)) {
        return code;
    }
    return file.close();
}

int probeMapFile(const std::string& name) {
    return probeMapFile(name, systemFileCalls());
}

} // namespace gridward
