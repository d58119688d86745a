/*
 * Chooses where each number label of the plan goes, greedily and in the order of the anchors. A
 * label takes the first candidate offset whose box meets no label placed before it, stays in the
 * frame and covers no other object's place. Labels already placed never move, so the order of the
 * anchors affects the result. A label that had to leave its wanted spot also gets the end point of
 * a line leading back to its anchor.
 */
#include "tools/SvgParts.h"
#include "tools/SvgPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace gridward {

namespace {

// A label's box on the page.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

Box labelBox(double x, double y, int digits) {
    const double halfWidth = LabelDigitWidth * digits / 2 + 0.8;
    return Box{x - halfWidth, y - LabelHalfHeight, x + halfWidth, y + LabelHalfHeight};
}

// The comparisons are strict, so boxes that only share an edge do not overlap.
bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Numbers stay inside the plan's frame.
bool insidePlan(const Box& box) {
    return box.left >= PlanLeft && box.right <= PlanLeft + FrameSize && box.top >= PlanTop &&
           box.bottom <= PlanTop + FrameSize;
}

// Offsets to try around the wanted spot, nearest first: rings of growing radius, each
// walked from straight above, with more steps on the wider rings.
const std::vector<std::array<double, 2>>& candidateOffsets() {
    // Built once, at the first call. The zero offset leads the list, so the wanted spot itself is
    // tried before any ring.
    static const std::vector<std::array<double, 2>> offsets = [] {
        constexpr double Pi = 3.14159265358979323846;
        std::vector<std::array<double, 2>> out{{0, 0}};
        for (double radius = 6.5; radius <= 90; radius *= 1.18) {
            // Keeps neighbours on a ring roughly 4.5 apart: radius 6.5 has a circumference of
            // about 40.8, which gives 9 steps. The rings are flattened to 0.8 of their height, so
            // the first try on that ring lies 5.2 above the wanted spot.
            const int steps = std::max(8, static_cast<int>(2 * Pi * radius / 4.5));
            for (int k = 0; k < steps; ++k) {
                const double angle = -Pi / 2 + 2 * Pi * k / steps;
                out.push_back({radius * std::cos(angle), radius * std::sin(angle) * 0.8});
            }
        }
        return out;
    }();
    return offsets;
}

// Whether a box would cover the place of another object than its own.
bool coversOtherPlace(const Box& box, const std::vector<LabelAnchor>& anchors, std::size_t own) {
    for (std::size_t j = 0; j < anchors.size(); ++j) {
        const double dx = anchors[j].x - anchors[own].x;
        const double dy = anchors[j].y - anchors[own].y;
        // Anchors less than 1 apart count as one place, so objects standing together do not block
        // each other's labels.
        if (j != own && dx * dx + dy * dy >= 1 &&
            overlaps(box, Box{anchors[j].x - 1.2, anchors[j].y - 1.2, anchors[j].x + 1.2,
                              anchors[j].y + 1.2})) {
            return true;
        }
    }
    return false;
}

// The point of the box's edge on the way from (x, y) to its centre.
std::array<double, 2> edgeTowards(const Box& box, double x, double y) {
    const double cx = (box.left + box.right) / 2;
    const double cy = (box.top + box.bottom) / 2;
    const double dx = cx - x;
    const double dy = cy - y;
    const double halfWidth = (box.right - box.left) / 2;
    const double halfHeight = (box.bottom - box.top) / 2;
    // The smaller ratio belongs to the side the line crosses first; 1e9 rules out a side it runs
    // parallel to. For a box 10 by 4 centred on (0, 0) and the point (20, 4), the ratios are 0.25
    // and 0.5, which gives (5, 1). The cap at 1 returns the point itself when it lies inside the
    // box.
    const double scale = std::min(dx == 0 ? 1e9 : halfWidth / std::fabs(dx),
                                  dy == 0 ? 1e9 : halfHeight / std::fabs(dy));
    return {cx - dx * std::min(scale, 1.0), cy - dy * std::min(scale, 1.0)};
}

} // namespace

std::vector<LabelPlace> placeLabels(const std::vector<LabelAnchor>& anchors) {
    std::vector<LabelPlace> places;
    std::vector<Box> placed;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const LabelAnchor& anchor = anchors[i];
        const double wantedY = anchor.y + anchor.preferredDrop;
        std::optional<std::array<double, 2>> chosen;
        for (const auto& offset : candidateOffsets()) {
            const Box box = labelBox(anchor.x + offset[0], wantedY + offset[1], anchor.digits);
            const bool free = std::none_of(placed.begin(), placed.end(), [&box](const Box& other) {
                return overlaps(box, other);
            });
            if (free && insidePlan(box) && !coversOtherPlace(box, anchors, i)) {
                chosen = offset;
                break;
            }
        }
        // When no candidate fits, the label stays at its wanted spot despite the overlap and gets
        // no line, so every anchor has a place at its own index.
        const std::array<double, 2> offset = chosen.value_or(std::array<double, 2>{0, 0});
        LabelPlace place{anchor.x + offset[0], wantedY + offset[1]};
        const Box box = labelBox(place.x, place.y, anchor.digits);
        // An exact comparison works here, as the zero offset is stored as literal zeros and not
        // computed.
        if (offset[0] != 0 || offset[1] != 0) {
            const auto end = edgeTowards(box, anchor.x, anchor.y);
            place.led = true;
            place.leaderEndX = end[0];
            place.leaderEndY = end[1];
        }
        // A label that found no free spot is recorded too, so later ones still keep clear of it.
        placed.push_back(box);
        places.push_back(place);
    }
    return places;
}

} // namespace gridward
