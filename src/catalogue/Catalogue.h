#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gridward {

// A display setting of the game; the descriptions name its colours.
struct DisplayScheme {
    std::string_view tag;      // shown in statusTitle, e.g. "CGA"
    std::string_view longName; // shown in the footer of the object list screen
};

inline constexpr int CatalogueCapacity = 34; // object numbers 1..34 fit the tables

// The three schemes, numbered 1 to 3; any other number gives scheme 1.
const DisplayScheme& displayScheme(int number);

// The catalogue of the scheme in force, with the scheme state that goes with it.
struct ObjectCatalogue {
    int schemeCount = 3;   // schemes there are
    int currentScheme = 1; // scheme in use, 1..3
    int entryCount = 0;    // entries of the last loaded table
    // Object code of object number n; number 0 gives 255, the code of an empty entry.
    std::array<int, CatalogueCapacity + 1> codeOfNumber{};
    // Text of object number n; number 0 gives the empty text.
    std::array<std::string_view, CatalogueCapacity + 1> descriptionOfNumber{};
    std::array<int, 256> numberOfCode{}; // object number of each code; 0 = not in the catalogue
    std::string statusTitle;             // resting text of the status line
};

// Sets every entry of numberOfCode to 0; done once, at start-up.
void clearCodeTable(ObjectCatalogue& catalogue);

// Replaces the catalogue with the built-in table of a scheme and rebuilds statusTitle.
// Codes the table does not list keep their numberOfCode entry; currentScheme is left to
// the caller. A scheme number outside 1..3 loads scheme 1 and shows its tag, CGA.
void loadCatalogue(ObjectCatalogue& catalogue, int scheme);

// A fresh catalogue with only the table of one scheme loaded, for reading a map outside
// the editor (whose catalogue keeps the codes of the schemes loaded before).
ObjectCatalogue catalogueOf(int scheme);

// Object number of a map value's code (rounded ties to even); 0 when not listed,
// outside 0..255 or not finite.
int objectNumberOf(const ObjectCatalogue& catalogue, float code);

// Description of a map value's code; empty when not listed.
std::string_view descriptionOf(const ObjectCatalogue& catalogue, float code);

} // namespace gridward
