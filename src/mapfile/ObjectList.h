#pragma once

#include <array>

namespace gridward {

inline constexpr int ListCapacity = 190;  // entries the list can hold
inline constexpr int WindowRows = 20;     // list rows of the list window
inline constexpr int FileEntryLimit = 85; // entries a map file holds; later ones are never saved
inline constexpr int EmptyCode = 255;     // object code of an empty entry

// One scenery object. Values read from a file are whole numbers; edited
// coordinates may carry a fraction, which is kept until a save rounds it.
struct MapObject {
    float code = EmptyCode;
    float x = 0;
    float y = 0;

    bool operator==(const MapObject&) const = default;
};

inline constexpr MapObject EmptyEntry{EmptyCode, 0, 0};

// The map being edited, with the window position over it.
struct ObjectList {
    std::array<MapObject, ListCapacity + 1> entries{}; // numbered 1 to 190; slot 0 unused
    int count = 0;                                     // entries 1..count are in use
    int top = 1;                                       // entry shown on the first list row
    int cursor = 1;                                    // entry under the cursor bar
    bool modified = false;                             // changed since loaded or last saved

    MapObject& entry(int number) { return entries[static_cast<std::size_t>(number)]; }
    const MapObject& entry(int number) const { return entries[static_cast<std::size_t>(number)]; }
};

// The single-entry clipboard; it lives for the whole run, across map files.
using Clipboard = MapObject;

} // namespace gridward
