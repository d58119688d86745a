/*
 * Checks the route from a map's objects to the coloured character plan shown beside the list. A
 * description gives a glyph and a colour, the catalogue's look table ties that look to the code a
 * map stores, drawPlan places the looks in a framed field, and planPaneField sizes the field for a
 * terminal. Picture cells count from 1 with the frame included, while fieldCellOf counts from 0
 * inside it, so the tests add 2 to get from one to the other.
 */
#include "plan/PlanPicture.h"
#include "catalogue/Catalogue.h"
#include "console/ColourRole.h"
#include "editor/PlanPane.h"
#include "plan/ObjectDescription.h"
#include "plan/ObjectLook.h"

#include "support/ListOf.h"

#include <gtest/gtest.h>

#include <string>

namespace gridward {
namespace {

// Columns run from 1 to columns(), frame included, so the text of a 44-column field is 46
// characters long. The cast to char suits the plain ASCII that frame, marks and glyphs use here.
std::string rowText(const PlanPicture& plan, int row) {
    std::string text;
    for (int col = 1; col <= plan.columns(); ++col) {
        text += static_cast<char>(plan.at(row, col).ch);
    }
    return text;
}

std::string columnText(const PlanPicture& plan, int col) {
    std::string text;
    for (int row = 1; row <= plan.rows(); ++row) {
        text += static_cast<char>(plan.at(row, col).ch);
    }
    return text;
}

TEST(ObjectLook, GlyphAndColoursComeFromTheDescription) {
    struct Case {
        std::string_view description;
        ObjectLook look;
    };
    // The first colour named, in its bright form: the ground a description names is not drawn.
    const Case cases[] = {
        {"Building, Red House w/Roof", {'#', 12}},
        {"Hangar,   N/S,   Blue/White", {'H', 9}},
        {"Gate,     N/S,   Grey", {'n', 7}},
        {"Wall,     N/S,   Black/White", {'|', 8}}, // black is dark grey, to show on black
        {"Runway,   N/S,   Red/Blue", {'|', 12}},
        {"Runway,   SW/NE, Blue/Green", {'/', 9}},
        {"Runway,   E/W,   Black", {'-', 8}},
        {"Runway,   NW/SE, Black/White", {'\\', 8}},
        {"River,    N/S,   Edges Only", {'~', 7}},
        {"Lake,     Blue/Black Hexagon", {'O', 9}},
        {"Mountain, Large White Pyramid", {'^', 15}},
        {"Mountain, E/W Green Wedge", {'A', 10}},
        {"Field,    Red/Black on Blue", {'%', 12}},
        {"Field,    Blu/Grn/Blk, Raised", {'%', 9}}, // short forms
        {"Field,    B/G Stripes, Raised", {'%', 8}}, // black and grey
        {"Field,    Grey/White Stripes", {'%', 7}},
        {"Balloon,  Red, on Ground", {'*', 12}},
        {"", {'?', 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookOfDescription(c.description), c.look) << c.description;
    }
}

// The look a plan draws a map value's code with: the catalogue's look table's.
std::optional<ObjectLook> lookOfCode(const ObjectCatalogue& catalogue, float code) {
    // The table is a named local, so whatever of() refers to is still there when the look is
    // copied out.
    const LookTable table = lookTableOf(catalogue);
    const std::optional<CodeLook>& found = table.of(code);
    return found ? std::optional<ObjectLook>(found->look) : std::nullopt;
}

TEST(ObjectLook, EveryCatalogueObjectHasAGlyphThatShowsAndIsNotTheBar) {
    for (int scheme = 1; scheme <= 3; ++scheme) {
        const ObjectCatalogue catalogue = catalogueOf(scheme);
        // Entry numbers start at 1. A number leads to its code and its description, and the look
        // is found by the code, the way a map value finds it.
        for (int n = 1; n <= catalogue.entryCount; ++n) {
            const auto look = lookOfCode(catalogue, float(catalogue.codeOfNumber[std::size_t(n)]));
            ASSERT_TRUE(look);
            const std::string_view description = catalogue.descriptionOfNumber[std::size_t(n)];
            // The question mark is the glyph of an unknown code, so a catalogue object showing it
            // would look like an error in the map.
            EXPECT_NE(look->glyph, '?') << description;
            EXPECT_NE(look->fg, 0) << description; // black would not show on the field
        }
    }
}

// The object without its look is the same in the three schemes: what diff names.
TEST(ObjectDescription, TheBriefDescriptionIsTheSameInEveryScheme) {
    // Scheme 1 is the reference the other two are compared with, number by number.
    const ObjectCatalogue cga = catalogueOf(1);
    for (int scheme = 2; scheme <= 3; ++scheme) {
        const ObjectCatalogue other = catalogueOf(scheme);
        for (int n = 1; n <= cga.entryCount; ++n) {
            EXPECT_EQ(briefDescription(other.descriptionOfNumber[std::size_t(n)]),
                      briefDescription(cga.descriptionOfNumber[std::size_t(n)]))
                << other.descriptionOfNumber[std::size_t(n)];
        }
    }
    // Runs of spaces shrink to one, and a part that held only colours goes together with its
    // comma.
    EXPECT_EQ(briefDescription("Hangar,   N/S,   Red"), "Hangar, N/S");
    EXPECT_EQ(briefDescription("Building, Red House w/Roof"), "Building, House w/Roof");
    EXPECT_EQ(briefDescription("Field,    Red/Black on Blue"), "Field");
    EXPECT_EQ(briefDescription("Field,    Dk Blue/Red, Raised"), "Field, Raised");
    // "on Ground" stays although "on Blue" above goes with its colours; likewise NW/SE below
    // survives, though it has the slash of a colour pair.
    EXPECT_EQ(briefDescription("Balloon,  Red, on Ground"), "Balloon, on Ground");
    EXPECT_EQ(briefDescription("River,    NW/SE, Edges Only"), "River, NW/SE");
}

// No look means that nothing is drawn, which is right for an empty entry. An unknown code still
// gets a grey question mark, so the object stays visible on the plan.
TEST(ObjectLook, EmptyEntriesHaveNoneAndUnknownCodesAQuestionMark) {
    const ObjectCatalogue catalogue = catalogueOf(1);
    EXPECT_FALSE(lookOfCode(catalogue, 255));
    EXPECT_FALSE(lookOfCode(catalogue, 0));
    for (const float code : {2.0f, 7.0f, 68.0f, 254.0f}) {
        EXPECT_EQ(lookOfCode(catalogue, code), (ObjectLook{'?', 7})) << code;
    }
}

TEST(PlanPicture, FrameCarriesTheMarksAndCornersTakeTheExtremes) {
    const ObjectList list = listOf({{3, 0, 0}, {5, 255, 255}, {17, 128, 128}, {61, 255, 0}});
    // The last two arguments are the field's columns and the current entry, 0 for none. 44 columns
    // make 22 rows, and the frame adds one cell on each side: 24 by 46.
    const PlanPicture plan = drawPlan(list, catalogueOf(1), 44, 0);
    ASSERT_EQ(plan.rows(), 24);
    ASSERT_EQ(plan.columns(), 46);
    EXPECT_EQ(rowText(plan, 1), "+" + std::string(44, '-') + "+");
    // Each mark starts or ends at the cell its coordinate falls in: 128 * 44 / 256 = 22, which is
    // picture column 24, where the 1 of 128 stands.
    EXPECT_EQ(rowText(plan, 24), "+0---------------------128----------------255+");
    EXPECT_EQ(columnText(plan, 1), "+255|||||||128||||||||0+");
    EXPECT_EQ(columnText(plan, 46), "+" + std::string(22, '|') + "+");
    EXPECT_EQ(plan.at(23, 2).ch, U'#');  // X 0, Y 0: bottom left
    EXPECT_EQ(plan.at(2, 45).ch, U'#');  // X 255, Y 255: top right
    // Rows count downwards while Y grows upwards: 128 * 22 / 256 = 11, field row 21 - 11 = 10,
    // picture row 12.
    EXPECT_EQ(plan.at(12, 24).ch, U'H'); // X 128, Y 128: the middle marks' cell
    EXPECT_EQ(plan.at(23, 45).ch, U'n');
    // The field is black as itself on every theme; the frame has the terminal's colours.
    EXPECT_EQ(plan.at(3, 3), (Cell{U' ', 7, ExactColour}));
    EXPECT_EQ(plan.at(23, 2), (Cell{U'#', 12, ExactColour}));
    EXPECT_EQ(plan.at(24, 2).bg, 0);
}

TEST(PlanPicture, LowerEntryWinsASharedCellAndTheCurrentEntryWinsAll) {
    // Three objects in one cell of a 22 x 44 field (X 10 and 11 in column 1, Y in row 21),
    // an empty entry last.
    const ObjectList list = listOf({{61, 11, 11}, {3, 10, 10}, {17, 10, 10}, {255, 10, 10}});
    const ObjectCatalogue catalogue = catalogueOf(1);
    // Field row 21 and column 1 are picture row 23 and column 3; only the current entry changes
    // between the calls.
    const auto at = [&](int current) { return drawPlan(list, catalogue, 44, current).at(23, 3); };
    constexpr std::uint8_t Ground = ExactColour;
    constexpr std::uint8_t Light = ExactColour + 7; // the current entry's, the one light cell
    // With no current entry the lowest number wins, here entry 1, the gate.
    EXPECT_EQ(at(0), (Cell{U'n', 12, Ground}));
    EXPECT_EQ(at(3), (Cell{U'H', 0, Light}));
    EXPECT_EQ(at(2), (Cell{U'#', 0, Light}));
    EXPECT_EQ(at(4), (Cell{U'n', 12, Ground})); // an empty entry has no glyph to win with
}

TEST(PlanPicture, EntriesBeyondTheFileBlinkAndPositionsAreTheSavedBytes) {
    ObjectList list;
    list.count = 86;
    for (int i = 1; i <= 86; ++i) {
        // Empty entries fill the list so that only the two set below can draw anything.
        list.entry(i) = MapObject{255, 0, 0};
    }
    list.entry(85) = MapObject{3, 12.5f, 0};    // saved as 12: column 2 of 44
    list.entry(86) = MapObject{3, 200, 200.5f}; // dropped by a save
    const ObjectCatalogue catalogue = catalogueOf(1);
    const PlanPicture plan = drawPlan(list, catalogue, 44, 0);
    EXPECT_EQ(plan.at(23, 2 + 12 * 44 / 256), (Cell{U'#', 12, ExactColour}));
    const FieldCell beyond = fieldCellOf(list.entry(86), 22, 44);
    EXPECT_EQ(beyond.row, 21 - 200 * 22 / 256);
    // Adding 16 to the colour makes the cell blink. Entry 86 has it and entry 85 does not, so 85
    // is the last entry a save keeps.
    EXPECT_EQ(plan.at(beyond.row + 2, beyond.column + 2), (Cell{U'#', 12 + 16, ExactColour}));
    // As the current entry it turns black on the light ground, and still blinks: 0 + 16.
    EXPECT_EQ(drawPlan(list, catalogue, 44, 86).at(beyond.row + 2, beyond.column + 2),
              (Cell{U'#', 16, ExactColour + 7}));
}

TEST(PlanPaneSize, FillsTheRoomRightOfTheListAndAlwaysFits) {
    // One column or one row short of 24 x 128 gives no field at all, rather than a smaller one.
    EXPECT_EQ(planPaneField({25, 127}).rows, 0);
    EXPECT_EQ(planPaneField({25, 127}).columns, 0);
    EXPECT_EQ(planPaneField({23, 200}).rows, 0);
    EXPECT_EQ(planPaneField({24, 128}).rows, 22);
    EXPECT_EQ(planPaneField({25, 160}).rows, 23);
    // Here the width is the limit: 50 rows would have room for a field of 48, but that needs 96
    // columns.
    EXPECT_EQ(planPaneField({50, 160}).rows, 38);
    for (int rows = 24; rows <= 130; ++rows) {
        for (int columns = 128; columns <= 400; ++columns) {
            const PlanField field = planPaneField({rows, columns});
            ASSERT_GE(field.rows, 22);
            ASSERT_EQ(field.columns, 2 * field.rows) << rows << " x " << columns;
            // The frame's right and bottom sides lie one cell beyond the field. One more field row
            // would move the right side by two and the bottom by one, which is what the last check
            // adds.
            const int rightSide = PlanPaneLeft + field.columns + 1;
            const int bottomSide = PlanPaneTop + field.rows + 1;
            ASSERT_LE(rightSide, columns) << rows << " x " << columns;
            ASSERT_LE(bottomSide, rows) << rows << " x " << columns;
            // No larger field would fit.
            ASSERT_TRUE(rightSide + 2 > columns - 1 || bottomSide + 1 > rows)
                << rows << " x " << columns;
        }
    }
}

} // namespace
} // namespace gridward
