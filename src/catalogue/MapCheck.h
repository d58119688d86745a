#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace gridward {

struct ObjectCatalogue;
struct ObjectList;

// A problem of one entry of a map, as V and gridward-map check name it.
struct EntryProblem {
    int entry = 0;       // the entry's number
    std::string message; // "code C8 is not an object of the catalogue."
};

// Every problem of the list's entries, in entry order (an entry may have several):
// - a code the catalogue does not list;
// - the same object at the same X and Y as an earlier entry;
// - an entry past 85, which a save drops;
// - a coordinate that a save rounds;
// - an empty entry before the last object;
// - a code that a save writes but that reads back otherwise (0 ends the list).
std::vector<EntryProblem> checkMapList(const ObjectList& list, const ObjectCatalogue& catalogue);

// The problems of a map file's bytes that are the file's, not an entry's: shorter than a
// map, a code 0 that ends the list with objects after it, bytes past the entries.
std::vector<std::string> checkMapBytes(std::span<const unsigned char> bytes);

} // namespace gridward
