#include "tools/SvgPlan.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

constexpr std::string_view Red = "#c62828";
constexpr std::string_view Blue = "#1e56c8";
constexpr std::string_view White = "#ffffff";
constexpr std::string_view Black = "#1b1b1b";
constexpr std::string_view Grey = "#8e8e8e";
constexpr std::string_view Green = "#2e8540";
constexpr std::string_view DarkBlue = "#14266b";

TEST(SvgPlanTest, DescriptionsGiveKindDirectionAndColours) {
    struct Case {
        std::string_view description;
        ObjectKind kind;
        int angle;
        std::vector<std::string> colours;
        std::string_view ground;
    };
    using S = std::string;
    for (const Case& c : {
             Case{"Runway,   N/S,   Red/Blue", ObjectKind::Runway, 0, {S(Red), S(Blue)}, ""},
             Case{"Runway,   SW/NE, Black", ObjectKind::Runway, 45, {S(Black)}, ""},
             Case{"River,    E/W,   Blue/Black", ObjectKind::River, 90, {S(Blue), S(Black)}, ""},
             Case{
                 "Runway,   NW/SE, Black/White", ObjectKind::Runway, 135, {S(Black), S(White)}, ""},
             Case{"Mountain, E/W Red/Black Wedge", ObjectKind::Wedge, 90, {S(Red), S(Black)}, ""},
             Case{"Mountain, Large White Pyramid", ObjectKind::Mountain, 0, {S(White)}, ""},
             Case{"Field,    Red/Blue on Black", ObjectKind::Field, 0, {S(Red), S(Blue)}, Black},
             Case{"Field,    Dk Blue/Red, Raised", ObjectKind::Field, 0, {S(DarkBlue), S(Red)}, ""},
             Case{"Field,    Blu/Grn/Blk, Raised",
                  ObjectKind::Field,
                  0,
                  {S(Blue), S(Green), S(Black)},
                  ""},
             Case{"Field,    B/G Stripes, Raised", ObjectKind::Field, 0, {S(Black), S(Grey)}, ""},
             Case{"Building, Grey House w/Roof", ObjectKind::Building, 0, {S(Grey)}, ""},
             Case{"Balloon,  Green, on Ground", ObjectKind::Balloon, 0, {S(Green)}, ""},
             Case{"Lake,     Edges Only Hexagon", ObjectKind::Lake, 0, {}, ""},
             Case{"", ObjectKind::Unknown, 0, {}, ""},
         }) {
        SCOPED_TRACE(c.description);
        ObjectLook look = lookOf(c.description);
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.angle, c.angle);
        EXPECT_EQ(look.colours, c.colours);
        EXPECT_EQ(look.ground, c.ground);
    }
    EXPECT_TRUE(lookOf("Lake,     Edges Only Hexagon").edgesOnly);
    EXPECT_TRUE(lookOf("Balloon,  Red, at 300'").aloft);
    EXPECT_FALSE(lookOf("Balloon,  Red, on Ground").aloft);
    EXPECT_TRUE(lookOf("Field,    Dk Blue/Red, Raised").raised);
}

TEST(SvgPlanTest, EscapesMarkupAndReplacesBytesXmlCannotHold) {
    EXPECT_EQ(xmlEscaped("a<b>&\"c\"'d'"), "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;");
    EXPECT_EQ(xmlEscaped("Stra\xC3\x9F"
                         "e"),
              "Stra\xC3\x9F"
              "e");
    EXPECT_EQ(xmlEscaped("x\x01y\tz\x7F"), "x\uFFFDy\uFFFDz\uFFFD");
    EXPECT_EQ(xmlEscaped("bad\xC3"), "bad\uFFFD");
    EXPECT_EQ(xmlEscaped("\xFF\xE2\x82"), "\uFFFD\uFFFD\uFFFD");
    // Overlong forms, surrogates and code points above U+10FFFF are not UTF-8 either.
    EXPECT_EQ(xmlEscaped("a\xC0\xAF"), "a\uFFFD\uFFFD");
    EXPECT_EQ(xmlEscaped("\xC1\xBF"), "\uFFFD\uFFFD");
    EXPECT_EQ(xmlEscaped("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(xmlEscaped("\xF5\x80\x80\x80"), "\uFFFD\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(xmlEscaped("\xEF\xBF\xBD"), "\uFFFD");
}

ObjectCatalogue catalogueOf(int scheme) {
    ObjectCatalogue catalogue;
    clearCodeTable(catalogue);
    loadCatalogue(catalogue, scheme);
    return catalogue;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(SvgPlanTest, DrawsEveryEntryAtItsPlaceTurnedAndNumbered) {
    ObjectList list;
    list.count = 3;
    list.entry(1) = MapObject{23, 0, 0};    // runway SW/NE at the bottom left corner
    list.entry(2) = MapObject{7, 255, 255}; // a code outside the catalogue, top right
    list.entry(3) = MapObject{29, 100, 50}; // lake
    std::string svg = renderSvgPlan(list, catalogueOf(1), "M<&>.DAT", "CGA");

    EXPECT_EQ(occurrences(svg, "<g class=\"object\""), 3u);
    EXPECT_NE(svg.find("<title>M&lt;&amp;&gt;.DAT [CGA]</title>"), std::string::npos);
    EXPECT_EQ(svg.find("M<&"), std::string::npos);
    // Y upwards: map (0, 0) is the bottom left corner of the square, (255, 255) near the top.
    EXPECT_NE(svg.find("data-entry=\"1\" data-code=\"23\" data-kind=\"runway\""),
              std::string::npos);
    EXPECT_NE(svg.find("translate(32 296) rotate(45)"), std::string::npos);
    EXPECT_NE(svg.find("data-entry=\"2\" data-code=\"7\" data-kind=\"unknown\""),
              std::string::npos);
    EXPECT_NE(svg.find("translate(287 41)\">"), std::string::npos);
    EXPECT_NE(svg.find(">?</text>"), std::string::npos);
    EXPECT_NE(svg.find("translate(132 246)\">"), std::string::npos);
    EXPECT_NE(svg.find("class=\"label\" x=\"132\" y=\"247.8\">3</text>"), std::string::npos);
    EXPECT_NE(svg.find("X to the right, Y upwards"), std::string::npos);
    // The legend names the kinds present, each once.
    EXPECT_EQ(occurrences(svg, "class=\"legend-entry\""), 3u);
    EXPECT_NE(svg.find(">unknown</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">balloon</text>"), std::string::npos);
}

} // namespace
} // namespace gridward
