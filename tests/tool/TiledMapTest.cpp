/*
 * Checks that object lists survive a trip through Tiled's TMX and TMJ texts, and that texts no map
 * could hold are refused with an exact reason. Good data goes from sample() through tiledMapText,
 * has its format sniffed from the text alone, and comes back through objectListFromTiled. Bad data
 * is put together by tmxObject and tmxWith or written out as JSON. An empty reason in the
 * TiledImport means success.
 */
#include "tools/TiledMap.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

// Entries count from 1, so the count is raised before each one is stored. The empty entry sits
// between two real ones: if it were dropped on the way, entry 3 would move up and the count would
// be 2.
ObjectList sample() {
    ObjectList list;
    list.entry(++list.count) = MapObject{17, 150, 84};
    list.entry(++list.count) = MapObject{EmptyCode, 0, 0};
    list.entry(++list.count) = MapObject{29, 0, 255};
    return list;
}

TEST(TiledMapTest, BothFormatsReadBackWhatTheyWrite) {
    const ObjectCatalogue catalogue = catalogueOf(1);
    for (const TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
        SCOPED_TRACE(int(format));
        const std::string text = tiledMapText(sample(), catalogue, format, "MAP01.DAT");
        EXPECT_EQ(sniffTiledFormat(text), format);
        const TiledImport read = objectListFromTiled(text, format, catalogue);
        ASSERT_EQ(read.reason, "");
        ASSERT_EQ(read.list.count, 3);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(read.list.entry(i), sample().entry(i));
        }
    }
    // North up: Y 84 is Tiled's y 171; the type is the kind; the name the description.
    const std::string tmx = tiledMapText(sample(), catalogue, TiledFormat::Tmx, "M");
    EXPECT_NE(tmx.find(R"(name="Hangar, N/S, Red" type="hangar" x="150" y="171")"),
              std::string::npos)
        << tmx;
    EXPECT_EQ(sniffTiledFormat("index,object,code,x,y"), std::nullopt);
}

std::string tmxWith(const std::string& objects) {
    return R"(<?xml version="1.0"?><map><group><objectgroup>)" + objects +
           "</objectgroup></group></map>";
}

// The id and name are fixed, so a reason about such an object starts with "object 7 (Tower)". An
// empty code leaves out the whole properties element, not just the value.
std::string tmxObject(const std::string& attributes, const std::string& code) {
    return "<object id=\"7\" name=\"Tower\" " + attributes + ">" +
           (code.empty() ? ""
                         : "<properties><property name=\"code\" type=\"int\" value=\"" + code +
                               "\"/></properties>") +
           "<point/></object>";
}

TEST(TiledMapTest, ObjectsThatNoMapCanHoldAreRefusedByName) {
    const ObjectCatalogue catalogue = catalogueOf(1);
    struct Case {
        std::string text;
        TiledFormat format;
        std::string reason;
    };
    std::string crowd;
    // 85 objects still fit, so 86 is the smallest crowd that is refused.
    for (int i = 0; i < 86; ++i) {
        crowd += tmxObject(R"(x="1" y="1")", "3");
    }
    // The reasons give x and y as the text has them: Tiled's y 10 is reported as 10, not as the
    // map's 245. The unclosed TMX text is 18 bytes long, so byte 18 is its end. Object 4 has no
    // name, so its reason has no brackets.
    const std::vector<Case> cases = {
        {tmxWith(tmxObject(R"(x="300" y="10")", "17")), TiledFormat::Tmx,
         "object 7 (Tower): at x 300, y 10, outside the map (0-255)"},
        {tmxWith(tmxObject(R"(x="10" y="-1")", "17")), TiledFormat::Tmx,
         "object 7 (Tower): at x 10, y -1, outside the map (0-255)"},
        {tmxWith(tmxObject(R"(x="10" y="10")", "")), TiledFormat::Tmx,
         "object 7 (Tower): no code property"},
        {tmxWith(tmxObject(R"(x="10" y="10")", "200")), TiledFormat::Tmx,
         "object 7 (Tower): code 200 is no object's code"},
        {tmxWith(tmxObject(R"(x="10" y="10")", "tall")), TiledFormat::Tmx,
         "object 7 (Tower): its code is not a number"},
        {tmxWith(tmxObject(R"(x="ten" y="10")", "17")), TiledFormat::Tmx,
         "object 7 (Tower): x or y is not a number"},
        {tmxWith(crowd), TiledFormat::Tmx,
         "object 7 (Tower): more than 85 objects, which a map holds"},
        {"<map><objectgroup>", TiledFormat::Tmx,
         "not well-formed XML at byte 18: Start-end tags mismatch"},
        {"<svg/>", TiledFormat::Tmx, "not a Tiled map: no map element"},
        {R"({"layers":[{"type":"group","layers":[{"type":"objectgroup","objects":[
            {"id":3,"name":"Mast","x":10,"y":10,"properties":[{"name":"code","value":2}]}]}]}]})",
         TiledFormat::Tmj, "object 3 (Mast): code 2 is no object's code"},
        {R"({"layers":[{"type":"objectgroup","objects":[{"id":4,"x":"10","y":10,
            "properties":[{"name":"code","value":17}]}]}]})",
         TiledFormat::Tmj, "object 4: x or y is not a number"},
        {R"({"layers": [)", TiledFormat::Tmj, "not well-formed JSON"},
        {R"([1, 2])", TiledFormat::Tmj, "not a Tiled map: no layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        const TiledImport read = objectListFromTiled(c.text, c.format, catalogue);
        EXPECT_EQ(read.reason, c.reason);
        // A refused text gives no objects, not even the 85 of the crowd that came before the one
        // too many.
        EXPECT_EQ(read.list.count, 0);
    }
}

} // namespace
} // namespace gridward
