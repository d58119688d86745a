/*
 * Fills an ObjectCatalogue from one of three built-in tables and answers lookups by object code.
 * Loading numbers the pairs from 1 in table order and records the way from code to number and from
 * number to code and description; number 0 stands for a code that is not listed. A lookup rounds a
 * float code to a byte, takes its number, and for a description goes on to that number's slot.
 * Loading sets only the listed codes, so the zeros for all others come from clearCodeTable, which
 * catalogueOf calls first.
 */
#include "catalogue/Catalogue.h"

#include "base/Rounding.h"

#include <cmath>

namespace gridward {

namespace {

// One pair of a built-in table; code 0 ends the table.
struct CatalogueEntry {
    // Used directly as an index into numberOfCode, so it has to stay within a byte.
    int code;
    std::string_view description;
};

using CatalogueTable = std::array<CatalogueEntry, 32>;

// The three tables list the same codes in the same order; only the colours named differ.
// Runs of blanks line the words up in columns on screen. Object number n is the n-th pair.
// clang-format off

// CGA/EGA display with the RGB setting.
constexpr CatalogueTable Scheme1Table{{
    {3, "Building, Red House w/Roof"},
    {5, "Building, Red Blockhouse"},
    {55, "Building, Small Red/White"},
    {63, "Building, Large Red/White"},
    {17, "Hangar,   N/S,   Red"},
    {61, "Gate,     N/S,   Red"},
    {11, "Wall,     N/S,   Black/White"},
    {57, "Wall,     N/S,   Red"},
    {21, "Runway,   N/S,   Red/Blue"},
    {23, "Runway,   SW/NE, Red/Blue"},
    {25, "Runway,   E/W,   Red/Blue"},
    {27, "Runway,   NW/SE, Red/Blue"},
    {43, "Runway,   N/S,   Black"},
    {45, "Runway,   SW/NE, Black"},
    {47, "Runway,   E/W,   Black"},
    {49, "Runway,   NW/SE, Black"},
    {35, "River,    N/S,   Blue/White"},
    {37, "River,    SW/NE, Blue/White"},
    {39, "River,    E/W,   Blue/White"},
    {41, "River,    NW/SE, Blue/White"},
    {29, "Lake,     Blue/White Hexagon"},
    {65, "Mountain, Small White Pyramid"},
    {31, "Mountain, Large White Pyramid"},
    {33, "Mountain, E/W Red/Black Wedge"},
    {9, "Field,    Red/Blue on Black"},
    {13, "Field,    Red/Black on Blue"},
    {53, "Field,    Red/Blue on White"},
    {59, "Field,    Blue/White"},
    {15, "Field,    Dk Blue/Red, Raised"},
    {1, "Balloon,  Red, at 300'"},
    {67, "Balloon,  Red, on Ground"},
    {0, ""},
}};

// EGA display with the new palette.
constexpr CatalogueTable Scheme2Table{{
    {3, "Building, Blue House w/Roof"},
    {5, "Building, Green Blockhouse"},
    {55, "Building, Small White"},
    {63, "Building, Large White"},
    {17, "Hangar,   N/S,   Blue/White"},
    {61, "Gate,     N/S,   Blue/White"},
    {11, "Wall,     N/S,   Black/White"},
    {57, "Wall,     N/S,   Blue/White"},
    {21, "Runway,   N/S,   Blue/Green"},
    {23, "Runway,   SW/NE, Blue/Green"},
    {25, "Runway,   E/W,   Blue/Green"},
    {27, "Runway,   NW/SE, Blue/Green"},
    {43, "Runway,   N/S,   Black"},
    {45, "Runway,   SW/NE, Black"},
    {47, "Runway,   E/W,   Black"},
    {49, "Runway,   NW/SE, Black"},
    {35, "River,    N/S,   Blue/Black"},
    {37, "River,    SW/NE, Blue/Black"},
    {39, "River,    E/W,   Blue/Black"},
    {41, "River,    NW/SE, Blue/Black"},
    {29, "Lake,     Blue/Black Hexagon"},
    {65, "Mountain, Small White Pyramid"},
    {31, "Mountain, Large White Pyramid"},
    {33, "Mountain, E/W Green Wedge"},
    {9, "Field,    Blue/Green on Black"},
    {13, "Field,    Blue/Black on Green"},
    {53, "Field,    Blue/Green on White"},
    {59, "Field,    Blue/Black"},
    {15, "Field,    Blu/Grn/Blk, Raised"},
    {1, "Balloon,  Green, at 300'"},
    {67, "Balloon,  Green, on Ground"},
    {0, ""},
}};

// Monochrome Hercules display.
constexpr CatalogueTable Scheme3Table{{
    {3, "Building, Grey House w/Roof"},
    {5, "Building, Grey Blockhouse"},
    {55, "Building, Small Grey/White"},
    {63, "Building, Large Grey/White"},
    {17, "Hangar,   N/S,   Grey"},
    {61, "Gate,     N/S,   Grey"},
    {11, "Wall,     N/S,   Black/White"},
    {57, "Wall,     N/S,   Grey"},
    {21, "Runway,   N/S,   Black/White"},
    {23, "Runway,   SW/NE, Black/White"},
    {25, "Runway,   E/W,   Black/White"},
    {27, "Runway,   NW/SE, Black/White"},
    {43, "Runway,   N/S,   Black"},
    {45, "Runway,   SW/NE, Black"},
    {47, "Runway,   E/W,   Black"},
    {49, "Runway,   NW/SE, Black"},
    {35, "River,    N/S,   Edges Only"},
    {37, "River,    SW/NE, Edges Only"},
    {39, "River,    E/W,   Edges Only"},
    {41, "River,    NW/SE, Edges Only"},
    {29, "Lake,     Edges Only Hexagon"},
    {65, "Mountain, Small White Pyramid"},
    {31, "Mountain, Large White Pyramid"},
    {33, "Mountain, E/W Black/Grey Wedge"},
    {9, "Field,    Black/Grey Sripes"},
    {13, "Field,    Black/White on Grey"},
    {53, "Field,    Grey/White Stripes"},
    {59, "Field,    Grey/White"},
    {15, "Field,    B/G Stripes, Raised"},
    {1, "Balloon,  Grey, at 300'"},
    {67, "Balloon,  Grey, on Ground"},
    {0, ""},
}};

// clang-format on

// A table fits the catalogue when its end marker comes within the capacity and every code
// before it is a byte.
constexpr bool fitsCatalogue(const CatalogueTable& table) {
    // At the end marker i equals the number of pairs before it, 31 in each of the tables above. A
    // table without a marker runs through the loop and fails.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].code == 0) {
            return i <= static_cast<std::size_t>(CatalogueCapacity);
        }
        if (table[i].code < 0 || table[i].code > 255) {
            return false;
        }
    }
    return false;
}
// Checked at compile time, which lets loadCatalogue index its arrays without testing bounds.
// Adding pairs beyond the capacity stops the build here.
static_assert(fitsCatalogue(Scheme1Table) && fitsCatalogue(Scheme2Table) &&
              fitsCatalogue(Scheme3Table));

// The order counts: scheme n is element n - 1, and it must describe the table that builtInTable
// picks for the same n.
constexpr std::array<DisplayScheme, 3> Schemes{{
    {"CGA", "CGA/EGA Display with RGB setting"},
    {"EGA", "EGA Display with New Palette setting"},
    {"HGA", "Monochrome Hercules Display"},
}};

// Numbers outside 1 to 3 take the default branch, matching the fallback in displayScheme, so the
// table and the tag agree. The reference is to a constant and never dangles.
const CatalogueTable& builtInTable(int scheme) {
    switch (scheme) {
    case 2:
        return Scheme2Table;
    case 3:
        return Scheme3Table;
    default:
        return Scheme1Table;
    }
}

constexpr std::string_view TitleText = " GRIDWARD - A.00.00 -- Type H for Help.";
constexpr std::string_view TagOpening = "       [";

} // namespace

// Schemes are numbered from 1, so number 3 reads element 2. The range test comes first because 0
// or a negative number would turn into a huge index after the cast.
const DisplayScheme& displayScheme(int number) {
    if (number < 1 || number > static_cast<int>(Schemes.size())) {
        return Schemes[0];
    }
    return Schemes[static_cast<std::size_t>(number - 1)];
}

// Gives every code the number 0, whose description loadCatalogue leaves empty.
void clearCodeTable(ObjectCatalogue& catalogue) {
    catalogue.numberOfCode.fill(0);
}

// Can be called again on a loaded catalogue to change the scheme: the count restarts at 0, so the
// pairs get the same numbers as before and only the descriptions and the title differ.
void loadCatalogue(ObjectCatalogue& catalogue, int scheme) {
    const CatalogueTable& table = builtInTable(scheme);
    catalogue.entryCount = 0;
    catalogue.descriptionOfNumber[0] = {};
    // No table lists 255, so in a catalogue that was cleared first this code leads back to number
    // 0.
    catalogue.codeOfNumber[0] = 255;
    // numberOfCode is not cleared here: every table lists the same codes, so each load
    // sets the same entries again.
    for (const CatalogueEntry& entry : table) {
        if (entry.code == 0) {
            break;
        }
        // Incremented before use, which keeps slot 0 free: code 3 becomes number 1, code 5 number
        // 2, and code 67, the last pair, number 31.
        const int number = ++catalogue.entryCount;
        const auto slot = static_cast<std::size_t>(number);
        catalogue.numberOfCode[static_cast<std::size_t>(entry.code)] = number;
        catalogue.descriptionOfNumber[slot] = entry.description;
        catalogue.codeOfNumber[slot] = entry.code;
    }

    // A scheme number outside 1..3 loads the scheme 1 table and so shows its tag.
    const std::string_view tag = displayScheme(scheme).tag;
    catalogue.statusTitle.clear();
    // The extra 1 is for the closing bracket.
    catalogue.statusTitle.reserve(TitleText.size() + TagOpening.size() + tag.size() + 1);
    catalogue.statusTitle.append(TitleText).append(TagOpening).append(tag).append("]");
}

ObjectCatalogue catalogueOf(int scheme) {
    ObjectCatalogue catalogue;
    // Has to come before the load, which would otherwise have its entries wiped.
    clearCodeTable(catalogue);
    loadCatalogue(catalogue, scheme);
    return catalogue;
}

int objectNumberOf(const ObjectCatalogue& catalogue, float code) {
    // Checked before rounding, so the rounding never meets a value it cannot hold.
    if (!std::isfinite(code) || code < -1.0f || code > 256.0f) {
        return 0;
    }
    const long rounded = roundHalfEven(code);
    // The first test is wider than a byte so that -0.4 and 255.4 can still round to 0 and 255.
    // What rounds just outside is caught here: -0.6 gives -1, and 255.5, a tie, goes to the even
    // 256.
    if (rounded < 0 || rounded > 255) {
        return 0;
    }
    return catalogue.numberOfCode[static_cast<std::size_t>(rounded)];
}

std::string_view descriptionOf(const ObjectCatalogue& catalogue, float code) {
    const int number = objectNumberOf(catalogue, code);
    // Numbers set by loadCatalogue lie between 0 and entryCount, which the compile-time check
    // keeps within the capacity; this test guards the index if the code table was filled in
    // another way. An unlisted code passes it and gets the empty text of slot 0.
    if (number < 0 || number > CatalogueCapacity) {
        return {};
    }
    return catalogue.descriptionOfNumber[static_cast<std::size_t>(number)];
}

} // namespace gridward
