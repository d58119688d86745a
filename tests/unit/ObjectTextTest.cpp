// The text form of objects that Y copies and a paste on the list reads back.
#include "catalogue/ObjectText.h"
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

TEST(ObjectText, EveryCodeReadsBackInEverySchemeFromTheWordsOfAny) {
    for (int written = 1; written <= 3; ++written) {
        const ObjectCatalogue from = catalogueOf(written);
        for (int read = 1; read <= 3; ++read) {
            const ObjectCatalogue to = catalogueOf(read);
            // Every code, in pastes of at most the list's capacity.
            for (const int first : {1, 129}) {
                std::string text;
                std::vector<MapObject> objects;
                for (int code = first; code < first + 128 && code <= 255; ++code) {
                    const MapObject object{float(code), float(code), float((7 * code) % 256)};
                    objects.push_back(object);
                    text += objectLine(from, object) + "\n";
                }
                const auto back = objectsOfLines(to, text);
                ASSERT_TRUE(back) << written << " " << read;
                EXPECT_EQ(*back, objects);
            }
        }
    }
}

TEST(ObjectText, LinesAreTheToolsTextForm) {
    const ObjectCatalogue catalogue = catalogueOf(1);
    EXPECT_EQ(objectLine(catalogue, {21, 10.5f, 20}), "9 Runway, N/S, Red/Blue: X 10, Y 20");
    EXPECT_EQ(objectLine(catalogue, {200, 1, 2}), "0 unknown code 200: X 1, Y 2");
    EXPECT_EQ(objectLine(catalogue, EmptyEntry), "0 unknown code 255: X 0, Y 0");
}

TEST(ObjectText, AnythingElseReadsAsNoObjects) {
    const ObjectCatalogue catalogue = catalogueOf(1);
    for (const char* text :
         {"", "\n\n", "9 Runway, N/S, Red/Blue: X 10, Y 20 extra",
          "9 Runway, E/W, Red/Blue: X 10, Y 20", "9 Runway: X 10, Y 20",
          "32 Runway, N/S, Red/Blue: X 10, Y 20", "0 unknown code 21: X 1, Y 1",
          "0 unknown code 0: X 1, Y 1", "9 Runway, N/S, Red/Blue: X 256, Y 20",
          "9 Runway, N/S, Red/Blue: X -1, Y 20", "9 Runway, N/S, Red/Blue X 1, Y 2", "S",
          "9 Runway, N/S, Red/Blue: X 1, Y 2\nQ"}) {
        EXPECT_FALSE(objectsOfLines(catalogue, text)) << text;
    }
    // Blanks are taken as the tool writes them or as the catalogue spaces them.
    const auto spaced = objectsOfLines(catalogue, "9 Runway,   N/S,   Red/Blue: X 1, Y 2\r\n");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->front(), (MapObject{21, 1, 2}));
    // Lines ended by CR alone, as a terminal pastes them.
    const auto returns = objectsOfLines(catalogue, "5 Hangar, N/S, Red: X 1, Y 2\r1 Building, "
                                                   "Red House w/Roof: X 3, Y 4\r");
    ASSERT_TRUE(returns);
    EXPECT_EQ(*returns, (std::vector<MapObject>{{17, 1, 2}, {3, 3, 4}}));
}

} // namespace
} // namespace gridward
