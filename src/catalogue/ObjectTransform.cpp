#include "catalogue/ObjectTransform.h"

#include "catalogue/Catalogue.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace gridward {

namespace {

// The four directions the descriptions name, by angle: 0 N/S, 1 SW/NE, 2 E/W, 3 NW/SE
// (steps of 45 degrees clockwise from north).
constexpr std::array<std::string_view, 4> DirectionWords = {"N/S", "SW/NE", "E/W", "NW/SE"};

// A description read for its direction: the step, or -1, and the words without it.
struct Pointing {
    int step = -1;
    std::string rest; // the description with the direction taken out, blanks run together
};

Pointing pointingOf(std::string_view description) {
    Pointing pointing;
    std::size_t at = 0;
    while (at < description.size()) {
        const std::size_t end = std::min(description.find(' ', at), description.size());
        std::string_view word = description.substr(at, end - at);
        at = end + 1;
        if (word.empty()) {
            continue;
        }
        const bool comma = word.ends_with(',');
        const std::string_view bare = comma ? word.substr(0, word.size() - 1) : word;
        for (std::size_t step = 0; step < DirectionWords.size(); ++step) {
            if (bare == DirectionWords[step] && pointing.step < 0) {
                pointing.step = int(step);
                word = comma ? std::string_view(",") : std::string_view();
            }
        }
        if (!word.empty()) {
            pointing.rest.append(pointing.rest.empty() ? 0 : 1, ' ').append(word);
        }
    }
    return pointing;
}

// By code byte: the step of the object's direction (-1 when it has none) and, by step, the
// code of the same object pointing that way (0 when the catalogue has none). All three
// schemes list the same objects, so scheme 1's words decide.
struct TurnTable {
    std::array<int, 256> step{};
    std::array<std::array<int, 4>, 256> codeByStep{};
};

TurnTable makeTurnTable() {
    TurnTable table;
    table.step.fill(-1);
    const ObjectCatalogue catalogue = catalogueOf(1);
    std::array<Pointing, CatalogueCapacity + 1> pointings{};
    for (int n = 1; n <= catalogue.entryCount; ++n) {
        pointings[std::size_t(n)] = pointingOf(catalogue.descriptionOfNumber[std::size_t(n)]);
    }
    for (int n = 1; n <= catalogue.entryCount; ++n) {
        const auto code = std::size_t(catalogue.codeOfNumber[std::size_t(n)]);
        const Pointing& own = pointings[std::size_t(n)];
        table.step[code] = own.step;
        for (int m = 1; m <= catalogue.entryCount && own.step >= 0; ++m) {
            const Pointing& other = pointings[std::size_t(m)];
            if (other.step >= 0 && other.rest == own.rest) {
                table.codeByStep[code][std::size_t(other.step)] =
                    catalogue.codeOfNumber[std::size_t(m)];
            }
        }
    }
    return table;
}

// A line's direction after the turn, in steps of 45 degrees (a line has no head: 4 is 0).
int turnedStep(int step, Turn turn) {
    switch (turn) {
    case Turn::MirrorX:
    case Turn::MirrorY:
        return (4 - step) % 4;
    case Turn::Quarter:
    case Turn::ThreeQuarters:
        return (step + 2) % 4;
    case Turn::Half:
        break;
    }
    return step;
}

} // namespace

std::optional<int> turnedCode(int code, Turn turn) {
    static const TurnTable Table = makeTurnTable(); // built once, never changed
    if (code < 0 || code > 255 || Table.step[std::size_t(code)] < 0) {
        return code;
    }
    const int step = turnedStep(Table.step[std::size_t(code)], turn);
    const int turned = Table.codeByStep[std::size_t(code)][std::size_t(step)];
    return turned != 0 ? std::optional<int>(turned) : std::nullopt;
}

MapObject turnedPlace(const MapObject& object, Turn turn) {
    constexpr float Far = 255; // the far edge: a place p goes to Far - p
    MapObject out = object;
    switch (turn) {
    case Turn::MirrorX:
        out.x = Far - object.x;
        break;
    case Turn::MirrorY:
        out.y = Far - object.y;
        break;
    case Turn::Quarter:
        out.x = object.y;
        out.y = Far - object.x;
        break;
    case Turn::Half:
        out.x = Far - object.x;
        out.y = Far - object.y;
        break;
    case Turn::ThreeQuarters:
        out.x = Far - object.y;
        out.y = object.x;
        break;
    }
    return out;
}

namespace {

int halfDown(int doubled) {
    return doubled >= 0 ? doubled / 2 : -((1 - doubled) / 2);
}

int halfUp(int doubled) {
    return -halfDown(-doubled);
}

} // namespace

MapObject turnedPlace(const MapObject& object, Turn turn, TurnCentre centre) {
    const int x = int(object.x);
    const int y = int(object.y);
    const int sumX = centre.doubledX;
    const int sumY = centre.doubledY;
    MapObject out = object;
    switch (turn) {
    case Turn::MirrorX:
        out.x = float(sumX - x);
        break;
    case Turn::MirrorY:
        out.y = float(sumY - y);
        break;
    case Turn::Quarter:
        out.x = float(y + halfDown(sumX - sumY));
        out.y = float(halfDown(sumX + sumY) - x);
        break;
    case Turn::Half:
        out.x = float(sumX - x);
        out.y = float(sumY - y);
        break;
    case Turn::ThreeQuarters:
        out.x = float(halfUp(sumX + sumY) - y);
        out.y = float(x + halfUp(sumY - sumX));
        break;
    }
    return out;
}

} // namespace gridward
