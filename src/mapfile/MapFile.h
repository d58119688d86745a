#pragma once

#include "mapfile/ObjectList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace gridward {

class FileCalls; // mapfile/FileAccess.h: the system calls, replaceable in tests

inline constexpr int MapFileLength = 256; // bytes written by a save

// The most bytes a read takes: the records the list can hold. Later bytes are never read.
inline constexpr std::size_t MapReadLimit = ListCapacity * 3;

// The records of a map file's bytes, up to the first code 0 or the end of bytes (at
// most 190), into list.entries[1..count]; a short last record counts with its missing
// bytes as 0. For readers that get the bytes some other way than from a file.
void decodeMapBytes(std::span<const unsigned char> bytes, ObjectList& list);

// The 256 bytes a save writes: the first min(count, 85) entries, then zeros.
std::array<unsigned char, MapFileLength> encodeMapBytes(const ObjectList& list);

struct WriteResult {
    int error = 0;        // 0 or the code of the first failure
    int written = 0;      // entries written, min(count, 85); 0 after a failure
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

// Reads records up to the first code 0 or the end of the file (at most 190)
// into list.entries[1..count]. Returns 0 or an error code.
int readMapFile(const std::string& name, ObjectList& list, FileCalls& calls);
int readMapFile(const std::string& name, ObjectList& list);
// The same, noting in seen what the file held.
int readMapFile(const std::string& name, ObjectList& list, FileCalls& calls, FileSnapshot& seen);

// The same records from an existing file opened for reading only: nothing is
// created or opened for writing (53 for a missing file). For tools that only look.
int readExistingMapFile(const std::string& name, ObjectList& list, FileCalls& calls);
int readExistingMapFile(const std::string& name, ObjectList& list);

// Writes the first min(count, 85) entries and zeros up to offset 255 in place,
// syncs, and puts the earlier bytes back when a write or the sync fails.
WriteResult writeMapFile(const std::string& name, const ObjectList& list, FileCalls& calls);
WriteResult writeMapFile(const std::string& name, const ObjectList& list);
// The same, but with UnlessChanged and a known snapshot, a file that is no longer what
// seen holds (other bytes, another length, or gone) is not touched: the result says
// changed. After a good save seen holds what the file holds now.
WriteResult writeMapFile(const std::string& name, const ObjectList& list, FileCalls& calls,
                         FileSnapshot& seen, SaveCheck check);

// The existence test of opening: opens the file for reading and closes it.
// Returns 0 when it exists and opens, 53 when it does not exist, else the code.
int probeMapFile(const std::string& name, FileCalls& calls);
int probeMapFile(const std::string& name);

} // namespace gridward
