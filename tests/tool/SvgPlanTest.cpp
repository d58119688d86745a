#include "tools/SvgPlan.h"
#include "tools/SvgParts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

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
        const SvgLook look = svgLookOf(c.description);
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.angle, c.angle);
        EXPECT_EQ(look.fills, c.colours);
        EXPECT_EQ(look.groundFill, c.ground);
    }
    EXPECT_TRUE(svgLookOf("Lake,     Edges Only Hexagon").edgesOnly);
    EXPECT_TRUE(svgLookOf("Balloon,  Red, at 300'").aloft);
    EXPECT_FALSE(svgLookOf("Balloon,  Red, on Ground").aloft);
    EXPECT_TRUE(svgLookOf("Field,    Dk Blue/Red, Raised").raised);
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
    // Well-formed UTF-8 of characters XML 1.0 cannot hold: U+FFFE and U+FFFF.
    EXPECT_EQ(xmlEscaped("a\xEF\xBF\xBE"
                         "b\xEF\xBF\xBF"),
              "a\uFFFDb\uFFFD");
    EXPECT_EQ(xmlEscaped("\xEF\xBF\xBC\xF0\x9F\x9B\xA9"), "\uFFFC\U0001F6E9");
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
    EXPECT_NE(svg.find("translate(54 317) rotate(45)"), std::string::npos);
    EXPECT_NE(svg.find("data-entry=\"2\" data-code=\"7\" data-kind=\"unknown\""),
              std::string::npos);
    EXPECT_NE(svg.find("translate(309 62)\">"), std::string::npos);
    EXPECT_NE(svg.find(">?</text>"), std::string::npos);
    EXPECT_NE(svg.find("translate(154 267)\">"), std::string::npos);
    // A number with room is centred on its place, without a leader.
    EXPECT_NE(svg.find("class=\"label\" data-entry=\"3\" x=\"154\" y=\"268.9\">3</text>"),
              std::string::npos);
    EXPECT_EQ(svg.find("class=\"leader\""), std::string::npos);
    // The axes end at 255, the last coordinate.
    EXPECT_NE(svg.find(">255</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">256</text>"), std::string::npos);
    EXPECT_NE(svg.find("X to the right, Y upwards"), std::string::npos);
    // The legend names the kinds present, each once.
    EXPECT_EQ(occurrences(svg, "class=\"legend-entry\""), 3u);
    EXPECT_NE(svg.find(">unknown</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">balloon</text>"), std::string::npos);
}

// Objects on the square's edge: their symbols (the longest reaches 20 units from its
// place) stay inside the frame, and the axes' numbers stand outside it, so no symbol
// covers a number, the heading, the legend or the caption.
TEST(SvgPlanTest, SymbolsOnTheSquaresEdgeStayInsideTheFrame) {
    ObjectList list;
    const std::array<std::array<float, 2>, 8> edge = {
        {{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 0}, {0, 128}, {255, 128}, {128, 255}}};
    list.count = static_cast<int>(edge.size());
    for (int i = 1; i <= list.count; ++i) {
        // Rivers: the symbol that reaches farthest.
        list.entry(i) = MapObject{35, edge[i - 1][0], edge[i - 1][1]};
    }
    const std::string svg = renderSvgPlan(list, catalogueOf(1), "EDGE.DAT", "CGA");
    // The element around a place in the text, and the number of one of its attributes.
    auto elementAt = [&svg](std::size_t at) {
        const std::size_t open = svg.rfind('<', at);
        return std::string_view(svg).substr(open, svg.find('>', at) - open);
    };
    auto attribute = [](std::string_view element, std::string_view name) {
        std::string key(1, ' '); // appended: a literal in front warns falsely in Release
        key += name;
        key += "=\"";
        const std::size_t at = element.find(key);
        return at == std::string_view::npos
                   ? -1.0
                   : std::stod(std::string(element.substr(at + name.size() + 3)));
    };
    const std::size_t frameAt = svg.find("class=\"frame\"");
    ASSERT_NE(frameAt, std::string::npos);
    const std::string_view frame = elementAt(frameAt);
    const double left = attribute(frame, "x"), top = attribute(frame, "y");
    const double right = left + attribute(frame, "width");
    const double bottom = top + attribute(frame, "height");
    constexpr double Reach = 20;
    int places = 0;
    for (std::size_t at = svg.find("translate("); at != std::string::npos;
         at = svg.find("translate(", at + 1)) {
        char* end = nullptr;
        const double x = std::strtod(svg.c_str() + at + 10, &end);
        const double y = std::strtod(end, nullptr);
        if (x > right) {
            continue; // the legend's samples
        }
        ++places;
        EXPECT_GE(x - Reach, left) << elementAt(at);
        EXPECT_LE(x + Reach, right) << elementAt(at);
        EXPECT_GE(y - Reach, top) << elementAt(at);
        EXPECT_LE(y + Reach, bottom) << elementAt(at);
    }
    EXPECT_EQ(places, list.count);
    // The numbers of the axes' ends: below the frame and left of it.
    int numbers = 0;
    for (std::string_view end : {">0</text>", ">255</text>"}) {
        for (std::size_t at = svg.find(end); at != std::string::npos; at = svg.find(end, at + 1)) {
            const std::string_view number = elementAt(at);
            if (number.find("font-size=\"5\"") == std::string_view::npos) {
                continue; // the table's coordinates
            }
            ++numbers;
            if (number.find("text-anchor=\"middle\"") != std::string_view::npos) {
                EXPECT_GT(attribute(number, "y") - 5, bottom) << number;
            } else {
                EXPECT_LT(attribute(number, "x"), left) << number;
            }
        }
    }
    EXPECT_EQ(numbers, 4);
}

TEST(SvgPlanTest, TableListsEveryEntryWithItsDescriptionAndPlace) {
    ObjectList list;
    list.count = 50;
    for (int i = 1; i <= list.count; ++i) {
        list.entry(i) = MapObject{17, static_cast<float>(i), 200};
    }
    list.entry(2) = MapObject{7, 9, 8};
    std::string svg = renderSvgPlan(list, catalogueOf(2), "MAP.DAT", "EGA");
    EXPECT_EQ(occurrences(svg, "<g class=\"entry\""), 50u);
    EXPECT_NE(svg.find("data-entry=\"1\"><text class=\"number\" x=\"451\" y=\"60\">1</text>"
                       "<text class=\"description\" x=\"454\" y=\"60\">Hangar, N/S, Blue/White"
                       "</text><text class=\"coordinate\" x=\"547\" y=\"60\">1</text>"
                       "<text class=\"coordinate\" x=\"559\" y=\"60\">200</text>"),
              std::string::npos);
    EXPECT_NE(svg.find(">unknown code 7</text>"), std::string::npos);
    // 45 rows fill a column; entry 46 heads the second, and the page grows to hold it.
    EXPECT_NE(svg.find("data-entry=\"46\"><text class=\"number\" x=\"575\" y=\"60\">46<"),
              std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 695 371\""), std::string::npos);
}

std::vector<LabelAnchor> anchorsAt(const std::vector<std::array<double, 2>>& points) {
    std::vector<LabelAnchor> anchors;
    for (std::size_t i = 0; i < points.size(); ++i) {
        anchors.push_back({points[i][0], points[i][1], 0, i + 1 >= 10 ? 2 : 1});
    }
    return anchors;
}

// Boxes as placeLabels measures them: no two may share any area.
bool anyOverlap(const std::vector<LabelAnchor>& anchors, const std::vector<LabelPlace>& places) {
    for (std::size_t a = 0; a < places.size(); ++a) {
        for (std::size_t b = a + 1; b < places.size(); ++b) {
            double w = (anchors[a].digits + anchors[b].digits) * 3.9 / 2 + 1.6;
            if (std::fabs(places[a].x - places[b].x) < w &&
                std::fabs(places[a].y - places[b].y) < 5.8) {
                ADD_FAILURE() << "numbers " << a + 1 << " and " << b + 1 << " overlap";
                return true;
            }
        }
    }
    return false;
}

TEST(SvgPlanTest, NumbersInCrowdedPlacesMoveApartWithLeaders) {
    std::vector<std::array<double, 2>> crowd(30, {132, 150}); // thirty objects on one place
    crowd.push_back({140, 150});                              // and one beside them
    crowd.push_back({40, 330});                               // near the frame's corner
    auto anchors = anchorsAt(crowd);
    auto places = placeLabels(anchors);
    ASSERT_EQ(places.size(), anchors.size());
    EXPECT_FALSE(anyOverlap(anchors, places));
    EXPECT_FALSE(places[0].led); // the first keeps its place
    EXPECT_EQ(places[0].x, 132);
    for (std::size_t i = 1; i < 31; ++i) {
        EXPECT_TRUE(places[i].led) << i;
        // The leader ends on the edge of the number's box, between its place and the box.
        EXPECT_LE(std::fabs(places[i].leaderEndX - places[i].x), 2 * 3.9 / 2 + 0.8 + 1e-9);
        EXPECT_LE(std::fabs(places[i].leaderEndY - places[i].y), 2.9 + 1e-9);
    }
    for (const LabelPlace& place : places) { // inside the frame
        EXPECT_GE(place.x, 32);
        EXPECT_LE(place.x, 32 + 299);
        EXPECT_GE(place.y, 40);
        EXPECT_LE(place.y, 40 + 299);
    }
    // Apart, nothing moves.
    auto apart = anchorsAt({{50, 60}, {80, 60}, {50, 90}});
    for (const LabelPlace& place : placeLabels(apart)) {
        EXPECT_FALSE(place.led);
    }
}

} // namespace
} // namespace gridward
