#pragma once

#include "base/ErrorTable.h"
#include "mapfile/FileAccess.h"
#include "mapfile/ObjectList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace gridward {

inline constexpr int MapFileLength = 256; // bytes written by a save

// The most bytes a read takes: the records the list can hold. Later bytes are never read.
inline constexpr std::size_t MapReadLimit = ListCapacity * 3;

// The records of a map file's bytes, up to the first code 0 or the end of bytes (at
// most 190), into list.entries[1..count]; a short last record counts with its missing
// bytes as 0. For readers that get the bytes some other way than from a file.
void decodeMapBytes(std::span<const unsigned char> bytes, ObjectList& list);

// The 256 bytes a save writes: the first min(count, 85) entries, then zeros.
std::array<unsigned char, MapFileLength> encodeMapBytes(const ObjectList& list);

struct [[nodiscard]] WriteResult {
    ErrorCode error = ErrorCode::None; // the code of the first failure
    int written = 0;                   // entries written, min(count, 85); 0 after a failure
    bool changed = false; // nothing written: the file is not what was last read or written
};

// What a map file held when it was last read or written. A save overwrites only its
// first 256 bytes (and lengthens a shorter file), so a file of the same length and the
// same first bytes has lost nothing to anyone else if it is written now.
struct FileSnapshot {
    bool known = false;      // the file has been read or written
    std::int64_t length = 0; // its length then
    std::array<unsigned char, MapFileLength> head{};
    std::size_t headSize = 0; // bytes of head that the file had
};

// Whether a save first makes sure the file is the one last read or written.
enum class SaveCheck { UnlessChanged, Overwrite };

// Reads records up to the first code 0 or the end of the file (at most 190) into
// list.entries[1..count], the file opened for update (made when missing, as opening does);
// seen, when given, notes what the file held.
ErrorCode readMapFile(const std::string& name, ObjectList& list,
                      FileCalls& calls = systemFileCalls(), FileSnapshot* seen = nullptr);

// Writes the first min(count, 85) entries and zeros up to offset 255 in place, syncs, and
// puts the earlier bytes back when a write or the sync fails. With UnlessChanged and a
// known snapshot seen, a file that is no longer what seen holds (other bytes, another
// length, gone, or another file put in its place meanwhile) is not taken as saved: the
// result says changed. After a good save seen holds what the file holds now.
WriteResult writeMapFile(const std::string& name, const ObjectList& list,
                         FileCalls& calls = systemFileCalls(), FileSnapshot* seen = nullptr,
                         SaveCheck check = SaveCheck::Overwrite);

// The existence test of opening: opens the file for reading and closes it.
// None when it exists and opens, 53 when it does not exist, else the code.
ErrorCode probeMapFile(const std::string& name, FileCalls& calls = systemFileCalls());

} // namespace gridward
