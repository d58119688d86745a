/*
 * Turns the words of a catalogue description into typed facts, and strips a description down to
 * the words that do not depend on the colour scheme. Both jobs split the text and compare whole
 * words, case included, with the constant tables below; a few flags are plain substring tests
 * instead. The first word decides the kind, and without a known kind nothing else is read. No
 * state is kept between calls.
 */
#include "plan/ObjectDescription.h"

#include <algorithm>
#include <array>

namespace gridward {

namespace {

struct KindWord {
    std::string_view word;
    ObjectKind kind;
};

constexpr std::array<KindWord, 10> KindWords{{
    {"Building", ObjectKind::Building},
    {"Hangar", ObjectKind::Hangar},
    {"Gate", ObjectKind::Gate},
    {"Wall", ObjectKind::Wall},
    {"Runway", ObjectKind::Runway},
    {"River", ObjectKind::River},
    {"Lake", ObjectKind::Lake},
    {"Mountain", ObjectKind::Mountain},
    {"Field", ObjectKind::Field},
    {"Balloon", ObjectKind::Balloon},
}};

struct DirectionWord {
    std::string_view word;
    int angle;
};

constexpr std::array<DirectionWord, 4> DirectionWords{{
    {"N/S", 0},
    {"SW/NE", 45},
    {"E/W", 90},
    {"NW/SE", 135},
}};

struct ColourWord {
    std::string_view word;
    ColourName colour;
};

constexpr std::array<ColourWord, 11> ColourWords{{
    {"Red", ColourName::Red},
    {"Blue", ColourName::Blue},
    {"Blu", ColourName::Blue},
    {"White", ColourName::White},
    {"Black", ColourName::Black},
    {"Blk", ColourName::Black},
    {"Grey", ColourName::Grey},
    {"Green", ColourName::Green},
    {"Grn", ColourName::Green},
    {"B", ColourName::Black}, // "B/G Stripes": black and grey
    {"G", ColourName::Grey},
}};

// Runs of separators give no empty words: "Hangar,   N/S, Red" split at blanks and commas gives
// Hangar, N/S and Red. The words are views into text, so they are valid only as long as its
// characters are.
std::vector<std::string_view> splitWords(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

std::optional<ColourName> colourOfWord(std::string_view word) {
    for (const ColourWord& colour : ColourWords) {
        if (colour.word == word) {
            return colour.colour;
        }
    }
    return std::nullopt;
}

// The colours after the kind's word: "on" names the ground with the colour right after it.
void readColours(std::string_view text, ObjectDescription& read) {
    // The slash separates here too, so "B/G Stripes" yields B and G, black then grey; the N and S
    // of "N/S" match no colour and fall away.
    const std::vector<std::string_view> words = splitWords(text, " ,/");
    bool groundNext = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::optional<ColourName> colour = colourOfWord(words[i]);
        // Dk alone is no colour, so the pair is taken together; without the skip Blue would be
        // added as a second, plain blue.
        if (words[i] == "Dk" && i + 1 < words.size() && words[i + 1] == "Blue") {
            colour = ColourName::DarkBlue;
            ++i;
        }
        if (words[i] == "on") {
            groundNext = true;
            continue;
        }
        // Another word after "on" ends the wait: in "Balloon on Ground, Red" the word Ground
        // clears it, and Red counts as the object's colour.
        if (!colour) {
            groundNext = false;
        } else if (groundNext) {
            read.ground = colour;
            groundNext = false;
        } else {
            read.colours.push_back(*colour);
        }
    }
}

// A word that only says how an object looks in a scheme: a colour, "Dk" of "Dk Blue", and the
// Hercules scheme's "Edges Only" and stripes.
bool isLookWord(std::string_view word) {
    constexpr std::array<std::string_view, 5> LookWords{"Dk", "Edges", "Only", "Stripes", "Sripes"};
    return colourOfWord(word).has_value() ||
           std::find(LookWords.begin(), LookWords.end(), word) != LookWords.end();
}

// The words of one part of a description without its look words; "on" goes with the colour
// after it ("on Black"), not with "Ground".
std::string partWithoutLook(std::string_view part) {
    const std::vector<std::string_view> words = splitWords(part, " ");
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only a colour directly after "on" takes both words out: "Green on Black" leaves nothing,
        // while "on Ground" stays whole.
        if (words[i] == "on" && i + 1 < words.size() && colourOfWord(words[i + 1])) {
            ++i;
            continue;
        }
        std::string kept;
        // Pieces are tested one by one and the kept ones joined again, so "N/S" and "w/Roof" come
        // through unchanged and "B/G" vanishes.
        for (const std::string_view piece : splitWords(words[i], "/")) {
            if (!isLookWord(piece)) {
                kept += kept.empty() ? "" : "/";
                kept += piece;
            }
        }
        if (!kept.empty()) {
            out += out.empty() ? "" : " ";
            out += kept;
        }
    }
    return out;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::string briefDescription(std::string_view description) {
    std::string brief;
    for (const std::string_view part : splitWords(description, ",")) {
        const std::string kept = partWithoutLook(part);
        // A part left without words takes its comma with it.
        if (!kept.empty()) {
            brief += brief.empty() ? "" : ", ";
            brief += kept;
        }
    }
    return brief;
}

ObjectDescription readDescription(std::string_view description) {
    ObjectDescription read;
    const std::vector<std::string_view> words = splitWords(description, " ,");
    // front() below needs at least one word; text of blanks and commas alone ends here too.
    if (words.empty()) {
        return read;
    }
    for (const KindWord& kind : KindWords) {
        if (kind.word == words.front()) {
            read.kind = kind.kind;
        }
    }
    if (read.kind == ObjectKind::Unknown) {
        return read;
    }
    // No row of KindWords gives Wedge, so it is reached only from a description that starts with
    // Mountain.
    if (read.kind == ObjectKind::Mountain && contains(description, "Wedge")) {
        read.kind = ObjectKind::Wedge;
    }
    // The words were split without the slash, so "SW/NE" is still one word here. The last
    // direction named wins; with none the angle stays 0, as for N/S.
    for (const std::string_view word : words) {
        for (const DirectionWord& direction : DirectionWords) {
            if (direction.word == word) {
                read.angle = direction.angle;
            }
        }
    }
    readColours(description.substr(words.front().size()), read);
    read.edgesOnly = contains(description, "Edges Only");
    read.small = contains(description, "Small");
    read.large = contains(description, "Large");
    read.raised = contains(description, "Raised");
    read.roof = contains(description, "w/Roof");
    // The blanks keep an "at" inside a longer word from counting.
    read.aloft = contains(description, " at ");
    return read;
}

// The enum's value is the index, so the names must keep the order of ObjectKind, and Unknown must
// stay its last member because the array's size comes from it.
std::string_view kindName(ObjectKind kind) {
    constexpr std::array<std::string_view, static_cast<std::size_t>(ObjectKind::Unknown) + 1>
        Names = {"building", "hangar",   "gate",  "wall",  "runway",  "river",
                 "lake",     "mountain", "wedge", "field", "balloon", "unknown"};
    return Names[static_cast<std::size_t>(kind)];
}

// Tied to the order of ColourName in the same way, with Black as the last member.
std::string_view colourWord(ColourName colour) {
    constexpr std::array<std::string_view, static_cast<std::size_t>(ColourName::Black) + 1> Words =
        {"red", "blue", "dark blue", "green", "white", "grey", "black"};
    return Words[static_cast<std::size_t>(colour)];
}

} // namespace gridward
