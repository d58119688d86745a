/*
 * Checks which part of a catalogue description a typed query matches. Each case runs matchedWords
 * and compares the words found, or nothing, with the expected span.
 */
#include "catalogue/DescriptionMatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gridward {
namespace {

TEST(DescriptionMatch, WordsInTurnAnyCaseTheLastMayBeBegun) {
    struct Case {
        const char* description;
        const char* query;
        std::optional<std::string> span;
    };
    // Blanks, commas and slashes part the words, so "E / W" finds E/W. A word that is only begun
    // counts whole: "red/b" gives Red/Blue. The span still ends at a word, so "wall n" stops
    // before the S.
    const Case cases[] = {
        {"Hangar,   N/S,   Red", "hangar", "Hangar"},
        {"Runway,   E/W,   Red/Blue", "runway e/w", "Runway,   E/W"},
        {"Runway,   E/W,   Red/Blue", "RUNWAY  E / W", "Runway,   E/W"},
        {"Runway,   E/W,   Red/Blue", "blue", "Blue"},
        {"Runway,   E/W,   Red/Blue", "red/b", "Red/Blue"},
        {"Balloon,  Red, at 300'", "300", "300"},
        {"Runway,   N/S,   Red/Blue", "runway e/w", std::nullopt},
        {"Runway,   E/W,   Red/Blue", "e/w runway", std::nullopt}, // out of turn
        {"Building, Small Red/White", "all", std::nullopt},        // inside a word
        {"Wall,     N/S,   Red", "wall n", "Wall,     N"},
        {"Wall,     N/S,   Red", "wa n", std::nullopt},  // only the last may be begun
        {"Wall,     N/S,   Red", " , / ", std::nullopt}, // no word
        {"", "wall", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> got = matchedWords(c.description, c.query);
        // The spans are written with the blanks of the description, but matchedWords returns
        // single ones: "Runway,   E/W" is compared as "Runway, E/W".
        const std::optional<std::string> want =
            c.span ? std::optional{withSingleBlanks(*c.span)} : std::nullopt;
        EXPECT_EQ(got, want) << c.description << " / " << c.query;
    }
}

} // namespace
} // namespace gridward
