#pragma once

#include "mapfile/ObjectList.h"

#include <initializer_list>

namespace gridward {

// A list of these entries, numbered from 1 in order, the window and bar on entry 1.
inline ObjectList listOf(std::initializer_list<MapObject> entries) {
    ObjectList list;
    for (const MapObject& entry : entries) {
        list.entry(++list.count) = entry;
    }
    return list;
}

} // namespace gridward
