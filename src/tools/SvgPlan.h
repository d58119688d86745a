#pragma once

#include "catalogue/Catalogue.h"
#include "mapfile/ObjectList.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// Text made safe for SVG content and attributes: markup characters escaped, bytes
// that are not UTF-8 or are control characters replaced by U+FFFD.
std::string xmlEscaped(std::string_view text);

// An entry number to place: its object's place on the page, how far below it the number
// is wanted (0: centred on it), and how many digits it has.
struct LabelAnchor {
    double x = 0;
    double y = 0;
    double preferredDrop = 0;
    int digits = 1;
};

// Where an entry number is drawn: the centre of its box, and, when it had to move from
// where it was wanted, the point of the box's edge that a leader line from its place meets.
struct LabelPlace {
    double x = 0;
    double y = 0;
    bool led = false;
    double leaderEndX = 0;
    double leaderEndY = 0;
};

// Places the numbers in order, each where it is wanted or, when that would cover a
// number placed before it or another object's place, at the nearest free spot around it
// inside the plan square. No two boxes overlap while a free spot is within reach.
std::vector<LabelPlace> placeLabels(const std::vector<LabelAnchor>& anchors);

// A plan of the map: the 256 x 256 square with X to the right and Y upwards, one
// <g class="object"> per entry with its symbol, the entry numbers over them, a legend,
// and a table of the entries; the title shows fileName as given (its base name).
std::string renderSvgPlan(const ObjectList& list, const ObjectCatalogue& catalogue,
                          std::string_view fileName, std::string_view schemeTag);

} // namespace gridward
