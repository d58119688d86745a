/*
 * Loads the object catalogue for display schemes 1 to 3 and checks the tables it fills: code to
 * object number, object number to code and description, and the status title. Most tests begin
 * from startedCatalogue, which runs clearCodeTable before any load, because loading does not reset
 * codes it has no entry for. Codes and their order are shared by the schemes, whereas descriptions
 * and the title's tag differ. Lookups by a map's float value go through rounding, and object
 * number 0 stands for no object.
 */
#include "catalogue/Catalogue.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>

namespace gridward {
namespace {

// The object codes in object number order, the same in every scheme.
constexpr std::array<int, 31> ListedCodes{3,  5,  55, 63, 17, 61, 11, 57, 21, 23, 25,
                                          27, 43, 45, 47, 49, 35, 37, 39, 41, 29, 65,
                                          31, 33, 9,  13, 53, 59, 15, 1,  67};

// Goes through scheme 1 even when another is wanted, so schemes 2 and 3 are tested as loads over
// an already filled catalogue. A leftover 99 in the code table would show that clearing had missed
// a slot.
ObjectCatalogue startedCatalogue(int scheme) {
    ObjectCatalogue catalogue;
    catalogue.numberOfCode.fill(99); // what clearCodeTable must wipe
    clearCodeTable(catalogue);
    loadCatalogue(catalogue, 1);
    if (scheme != 1) {
        loadCatalogue(catalogue, scheme);
    }
    return catalogue;
}

class CatalogueScheme : public ::testing::TestWithParam<int> {};

TEST_P(CatalogueScheme, KeepsTheInvariantsOfEveryLoad) {
    const ObjectCatalogue catalogue = startedCatalogue(GetParam());
    // An assertion that stops the test here, since the loop below uses the count to index
    // ListedCodes.
    ASSERT_EQ(catalogue.entryCount, 31);
    // Slot 0 is the "no object" entry: code 255 and an empty description. Real objects start at 1.
    EXPECT_EQ(catalogue.codeOfNumber[0], 255);
    EXPECT_TRUE(catalogue.descriptionOfNumber[0].empty());

    std::set<int> listed;
    for (int n = 1; n <= catalogue.entryCount; ++n) {
        const auto slot = static_cast<std::size_t>(n);
        const int code = catalogue.codeOfNumber[slot];
        // Object numbers count from 1 and the array from 0, so number 1 is compared with
        // ListedCodes[0], code 3, and number 31 with ListedCodes[30], code 67.
        EXPECT_EQ(code, ListedCodes[slot - 1]) << "object number " << n;
        // The two tables must be inverses: following a number to its code and back has to give the
        // same number.
        EXPECT_EQ(catalogue.numberOfCode[static_cast<std::size_t>(code)], n);
        EXPECT_FALSE(catalogue.descriptionOfNumber[slot].empty());
        EXPECT_LE(catalogue.descriptionOfNumber[slot].size(), 30u) << "object number " << n;
        listed.insert(code);
    }
    // The codes not collected above must give 0 in the raw table and through both lookups.
    for (int code = 0; code < 256; ++code) {
        if (listed.count(code) == 0) {
            EXPECT_EQ(catalogue.numberOfCode[static_cast<std::size_t>(code)], 0) << code;
            EXPECT_EQ(objectNumberOf(catalogue, static_cast<float>(code)), 0) << code;
            EXPECT_TRUE(descriptionOf(catalogue, static_cast<float>(code)).empty()) << code;
        }
    }
    // Spot check on the list itself: 255 belongs only to slot 0, which the loop over object
    // numbers skips.
    for (int code : {0, 2, 7, 19, 51, 68, 255}) {
        EXPECT_EQ(listed.count(code), 0u) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSchemes, CatalogueScheme, ::testing::Values(1, 2, 3));

struct DescriptionCase {
    int scheme;
    int number;
    std::string description;
};

TEST(Catalogue, DescriptionsAreTheSystemsTextsExactly) {
    // A selection from each scheme, compared character for character, including the runs of spaces
    // that pad the columns.
    const DescriptionCase cases[] = {
        {1, 1, "Building, Red House w/Roof"},      {1, 5, "Hangar,   N/S,   Red"},
        {1, 10, "Runway,   SW/NE, Red/Blue"},      {1, 24, "Mountain, E/W Red/Black Wedge"},
        {1, 29, "Field,    Dk Blue/Red, Raised"},  {1, 30, "Balloon,  Red, at 300'"},
        {1, 31, "Balloon,  Red, on Ground"},       {2, 1, "Building, Blue House w/Roof"},
        {2, 3, "Building, Small White"},           {2, 17, "River,    N/S,   Blue/Black"},
        {2, 24, "Mountain, E/W Green Wedge"},      {2, 29, "Field,    Blu/Grn/Blk, Raised"},
        {2, 31, "Balloon,  Green, on Ground"},     {3, 1, "Building, Grey House w/Roof"},
        {3, 7, "Wall,     N/S,   Black/White"},    {3, 21, "Lake,     Edges Only Hexagon"},
        {3, 24, "Mountain, E/W Black/Grey Wedge"}, {3, 25, "Field,    Black/Grey Sripes"},
        {3, 27, "Field,    Grey/White Stripes"},   {3, 29, "Field,    B/G Stripes, Raised"},
        {3, 30, "Balloon,  Grey, at 300'"},
    };
    for (const DescriptionCase& c : cases) {
        const ObjectCatalogue catalogue = startedCatalogue(c.scheme);
        EXPECT_EQ(catalogue.descriptionOfNumber[static_cast<std::size_t>(c.number)], c.description)
            << "scheme " << c.scheme << ", object number " << c.number;
    }
    EXPECT_EQ(startedCatalogue(3).descriptionOfNumber[24].size(), 30u);
}

TEST(Catalogue, OnlyTheSchemeThreeWedgeIsThirtyCharactersLong) {
    for (int scheme = 1; scheme <= 3; ++scheme) {
        const ObjectCatalogue catalogue = startedCatalogue(scheme);
        for (int n = 1; n <= 31; ++n) {
            const bool longest = scheme == 3 && n == 24;
            // Comparing two booleans tests both directions: number 24 of scheme 3 must have 30
            // characters, and no other description may.
            EXPECT_EQ(catalogue.descriptionOfNumber[static_cast<std::size_t>(n)].size() == 30,
                      longest)
                << "scheme " << scheme << ", object number " << n;
        }
    }
}

TEST(Catalogue, ReloadingSchemeOneGivesTheSchemeOneCatalogue) {
    const ObjectCatalogue fresh = startedCatalogue(1);
    ObjectCatalogue catalogue = startedCatalogue(3);
    // The code tables already agree before the reload, because a change of scheme replaces only
    // texts.
    EXPECT_EQ(catalogue.numberOfCode, fresh.numberOfCode);
    EXPECT_EQ(catalogue.codeOfNumber, fresh.codeOfNumber);
    loadCatalogue(catalogue, 1);
    EXPECT_EQ(catalogue.entryCount, fresh.entryCount);
    EXPECT_EQ(catalogue.numberOfCode, fresh.numberOfCode);
    EXPECT_EQ(catalogue.codeOfNumber, fresh.codeOfNumber);
    EXPECT_EQ(catalogue.descriptionOfNumber, fresh.descriptionOfNumber);
    EXPECT_EQ(catalogue.statusTitle, fresh.statusTitle);
}

TEST(Catalogue, LoadingLeavesCodesOutsideTheTableAsTheyWere) {
    // The code table is cleared once at start-up, never by a load.
    ObjectCatalogue catalogue;
    clearCodeTable(catalogue);
    // Code 200 is not in ListedCodes, so the 7 planted here survives a load and disappears only
    // with clearCodeTable.
    catalogue.numberOfCode[200] = 7;
    loadCatalogue(catalogue, 2);
    EXPECT_EQ(catalogue.numberOfCode[200], 7);
    clearCodeTable(catalogue);
    EXPECT_EQ(catalogue.numberOfCode[200], 0);
    // Code 3 is a listed one, object number 1 after the load, and clearing wipes it as well.
    EXPECT_EQ(catalogue.numberOfCode[3], 0);
}

TEST(Catalogue, StatusTitleEndsInTheTagOfTheScheme) {
    const std::string head = " GRIDWARD - A.00.00 -- Type H for Help.       [";
    EXPECT_EQ(startedCatalogue(1).statusTitle,
              " GRIDWARD - A.00.00 -- Type H for Help.       [CGA]");
    EXPECT_EQ(startedCatalogue(1).statusTitle.size(), 51u);
    EXPECT_EQ(startedCatalogue(2).statusTitle, head + "EGA]");
    EXPECT_EQ(startedCatalogue(3).statusTitle, head + "HGA]");
}

TEST(Catalogue, SchemeNumberOutsideTheRangeLoadsSchemeOne) {
    const ObjectCatalogue schemeOne = startedCatalogue(1);
    for (int scheme : {0, 4, -1, 1000}) {
        // Starting from scheme 3 makes the fallback visible: a load that ignored the bad number
        // would leave scheme 3's texts and title in place.
        ObjectCatalogue catalogue = startedCatalogue(3);
        loadCatalogue(catalogue, scheme);
        EXPECT_EQ(catalogue.descriptionOfNumber, schemeOne.descriptionOfNumber) << scheme;
        EXPECT_EQ(catalogue.statusTitle, schemeOne.statusTitle) << scheme;
        EXPECT_EQ(displayScheme(scheme).tag, "CGA") << scheme;
    }
}

TEST(Catalogue, SchemesHaveTheirTagsAndLongNames) {
    EXPECT_EQ(displayScheme(1).tag, "CGA");
    EXPECT_EQ(displayScheme(1).longName, "CGA/EGA Display with RGB setting");
    EXPECT_EQ(displayScheme(2).tag, "EGA");
    EXPECT_EQ(displayScheme(2).longName, "EGA Display with New Palette setting");
    EXPECT_EQ(displayScheme(3).tag, "HGA");
    EXPECT_EQ(displayScheme(3).longName, "Monochrome Hercules Display");
}

TEST(Catalogue, MapValuesAreRoundedToTheirCode) {
    const ObjectCatalogue catalogue = startedCatalogue(1);
    struct Case {
        float code;
        int number;
    };
    // Rounding examples: 2.6 and 3.4 become code 3, object number 1; 0.6 becomes code 1, object
    // number 30; 2.5 becomes 2 and 67.5 becomes 68, neither of them listed.
    const float inf = std::numeric_limits<float>::infinity();
    // Ties go to the even code: 2.5, 4.5 and 66.5 would be listed codes if rounded away.
    const Case cases[] = {
        {3.0f, 1},  {67.0f, 31}, {3.4f, 1},          {2.6f, 1},   {2.5f, 0},  {4.5f, 0},
        {66.5f, 0}, {67.5f, 0},  {0.5f, 0},          {0.6f, 30},  {1.5f, 0},  {-0.4f, 0},
        {-3.0f, 0}, {255.0f, 0}, {258.0f, 0},        {259.0f, 0}, {1e30f, 0}, {-1e30f, 0},
        {inf, 0},   {-inf, 0},   {std::nanf(""), 0},
    };
    // Values outside the code range must give 0 rather than wrap: 259 cut down to a byte would be
    // 3, a listed code. Infinities and NaN give 0 too.
    for (const Case& c : cases) {
        EXPECT_EQ(objectNumberOf(catalogue, c.code), c.number) << c.code;
    }
    EXPECT_EQ(descriptionOf(catalogue, 3.0f), "Building, Red House w/Roof");
    EXPECT_EQ(descriptionOf(catalogue, 67.0f), "Balloon,  Red, on Ground");
    EXPECT_EQ(descriptionOf(catalogue, 2.6f), "Building, Red House w/Roof");
    EXPECT_TRUE(descriptionOf(catalogue, std::nanf("")).empty());
    EXPECT_TRUE(descriptionOf(catalogue, 255.0f).empty());
}

} // namespace
} // namespace gridward
