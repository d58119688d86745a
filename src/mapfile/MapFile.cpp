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

void note(FileSnapshot& seen, std::int64_t length, std::span<const unsigned char> bytes) {
    seen.known = true;
    seen.length = length;
    seen.headSize = std::min(bytes.size(), seen.head.size());
    std::copy_n(bytes.begin(), seen.headSize, seen.head.begin());
}

bool unchangedSince(const FileSnapshot& seen, const EarlierContents& now) {
    return seen.length == now.length && seen.headSize == now.size &&
           std::equal(now.bytes.begin(), now.bytes.begin() + static_cast<std::ptrdiff_t>(now.size),
                      seen.head.begin());
}

} // namespace

void decodeMapBytes(std::span<const unsigned char> bytes, ObjectList& list) {
    storeRecords(bytes, list);
}

std::array<unsigned char, MapFileLength> encodeMapBytes(const ObjectList& list) {
    return encodeEntries(list, std::clamp(list.count, 0, FileEntryLimit));
}

namespace {

// Reads the records of an opened file into the list and notes what it held; the list is
// filled only when the read and the close succeeded.
ErrorCode readRecords(FileHandle& file, ObjectList& list, FileSnapshot* seen) {
    std::array<unsigned char, ReadLimit> bytes{};
    std::size_t got = 0;
    if (const ErrorCode code = file.readAt(0, bytes, got); code != ErrorCode::None) {
        return code;
    }
    const std::int64_t length = file.length();
    if (const ErrorCode code = file.close(); code != ErrorCode::None) {
        return code;
    }
    storeRecords(std::span(bytes.data(), got), list);
    if (seen != nullptr) {
        note(*seen, length, std::span(bytes.data(), got));
    }
    return ErrorCode::None;
}

} // namespace

ErrorCode readMapFile(const std::string& name, ObjectList& list, FileCalls& calls,
                      FileSnapshot* seen) {
    FileHandle file;
    if (const ErrorCode code = openForUpdate(name, calls, file); code != ErrorCode::None) {
        return code;
    }
    return readRecords(file, list, seen);
}

WriteResult writeMapFile(const std::string& name, const ObjectList& list, FileCalls& calls,
                         FileSnapshot* seen, SaveCheck check) {
    FileSnapshot unused;
    FileSnapshot& noted = seen != nullptr ? *seen : unused;
    const int entries = std::clamp(list.count, 0, FileEntryLimit);
    // A file that was read is not made again when it has gone: that is a change too.
    const bool checking = check == SaveCheck::UnlessChanged && noted.known;
    FileHandle file;
    bool missing = false;
    if (const ErrorCode code =
            openForUpdate(name, calls, file, checking ? Create::Never : Create::IfMissing, missing);
        code != ErrorCode::None) {
        if (missing && code == ErrorCode::FileNotFound) {
            return {ErrorCode::None, 0, true};
        }
        return {code, 0};
    }
    EarlierContents earlier;
    earlier.length = file.length();
    if (const ErrorCode code = file.readAt(0, earlier.bytes, earlier.size);
        code != ErrorCode::None) {
        return {code, 0};
    }
    if (checking && !unchangedSince(noted, earlier)) {
        return {ErrorCode::None, 0, true};
    }
    const MapBlock block = encodeEntries(list, entries);
    ErrorCode code = file.writeAt(0, block);
    if (code == ErrorCode::None) {
        code = file.sync();
    }
    // Another file put in its place meanwhile (renamed over it) holds the name now: this
    // save reached nobody's map, and the name's file is another program's change.
    bool stillNamed = false;
    if (code == ErrorCode::None) {
        code = file.checkNamedBy(name, stillNamed);
    }
    if (code != ErrorCode::None) {
        putBack(file, earlier);
        return {code, 0};
    }
    if (!stillNamed) {
        putBack(file, earlier); // the bytes go back wherever this file now is
        return {ErrorCode::None, 0, true};
    }
    // The new bytes are on disk whatever the close gives.
    note(noted, std::max<std::int64_t>(earlier.length, MapFileLength), block);
    if (const ErrorCode closeCode = file.close(); closeCode != ErrorCode::None) {
        return {closeCode, 0};
    }
    return {ErrorCode::None, entries};
}

ErrorCode probeMapFile(const std::string& name, FileCalls& calls) {
    FileHandle file;
    if (const ErrorCode code = openForReading(name, calls, file); code != ErrorCode::None) {
        return code;
    }
    return file.close();
}

} // namespace gridward
