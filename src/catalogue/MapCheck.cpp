/*
 * Turns the state of a map into messages for a person. One check walks a loaded list, comparing
 * entries by their bytes; the other walks a file's raw bytes in records of three. They share no
 * state and change nothing they are given, so either can run without the other.
 */
#include "catalogue/MapCheck.h"

#include "base/FieldTemplate.h"
#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "mapfile/MapFile.h"
#include "mapfile/ObjectList.h"

#include <cstdio>

namespace gridward {

namespace {

// A value as the problem names it: whole, or with its fraction.
std::string valueText(float value) {
    // %g drops trailing zeros, so 12 gives "12" and 12.5 gives "12.5".
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

bool sameObjectAndPlace(const MapObject& a, const MapObject& b) {
    return toByte(a.code) == toByte(b.code) && toByte(a.x) == toByte(b.x) &&
           toByte(a.y) == toByte(b.y);
}

} // namespace

std::vector<EntryProblem> checkMapList(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::vector<EntryProblem> problems;
    // Found beforehand, since an empty entry is a problem only with an object after it; empty
    // entries at the end pass.
    int lastObject = 0;
    for (int i = 1; i <= list.count; ++i) {
        if (toByte(list.entry(i).code) != EmptyCode) {
            lastObject = i;
        }
    }
    for (int i = 1; i <= list.count; ++i) {
        const MapObject& entry = list.entry(i);
        const unsigned char code = toByte(entry.code);
        const auto add = [&](std::string message) { problems.push_back({i, std::move(message)}); };
        if (code == 0) {
            add("code 00 ends the list when the map is read back.");
        } else if (code == EmptyCode) {
            if (i < lastObject) {
                add("an empty entry before the last object.");
            }
        } else if (descriptionOf(catalogue, entry.code).empty()) {
            add("code " + hexByte(code) + " is not an object of the catalogue.");
        }
        if (code != EmptyCode) {
            // The search stops at the first match: with the same object at entries 2, 5 and 9,
            // both 5 and 9 name entry 2.
            for (int j = 1; j < i; ++j) {
                if (sameObjectAndPlace(list.entry(j), entry)) {
                    add("the same object at the same X and Y as entry " + std::to_string(j) + ".");
                    break;
                }
            }
        }
        if (i > FileEntryLimit) {
            add("past entry 85, which a save drops.");
        }
        for (const auto& [name, value] : {std::pair{"X", entry.x}, std::pair{"Y", entry.y}}) {
            // 10.5 fails the first test, as it rounds to 10; 300 is whole but fails the range
            // test. X and Y are judged apart, so one entry can get both messages.
            if (value != static_cast<float>(roundHalfEven(value)) || value < 0 || value > 255) {
                add(std::string(name) + " " + valueText(value) + " is saved as " +
                    std::to_string(toByte(value)) + ".");
            }
        }
    }
    return problems;
}

std::vector<std::string> checkMapBytes(std::span<const unsigned char> bytes) {
    std::vector<std::string> problems;
    if (bytes.size() < static_cast<std::size_t>(MapFileLength)) {
        problems.push_back("the file holds " + std::to_string(bytes.size()) +
                           " bytes, not a map's " + std::to_string(MapFileLength) + ".");
    }
    // The records up to the first code 0, as a read takes them.
    std::size_t end = 0;
    // end moves by whole records, so it stays the offset of a code: stopping at 6 means entry 3 (6
    // / 3 + 1).
    while (end + 2 < bytes.size() && end < MapReadLimit && bytes[end] != 0) {
        end += 3;
    }
    const std::size_t limit = std::min(bytes.size(), static_cast<std::size_t>(MapFileLength));
    if (end < limit && bytes[end] == 0) {
        for (std::size_t at = end + 3; at + 2 < limit; at += 3) {
            if (bytes[at] != 0) {
                problems.push_back("a code 0 ends the list at entry " +
                                   std::to_string(end / 3 + 1) +
                                   ", with objects after it that are never read.");
                // Returning here keeps the same leftover bytes from being told a second time
                // below.
                return problems;
            }
        }
        // Starts at end + 1, so the X and Y of the ending record count too; only the first such
        // offset is told.
        for (std::size_t at = end + 1; at < limit; ++at) {
            if (bytes[at] != 0) {
                problems.push_back("bytes past the entries at offset " + std::to_string(at) +
                                   ", which a save clears.");
                break;
            }
        }
    }
    return problems;
}

} // namespace gridward
