#pragma once

// The parts of the SVG plan that its pieces share (private to tools/): the page's geometry,
// the drawing primitives, and how an object is drawn, read from its description.

#include "plan/ObjectDescription.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// The page: the plan square in its frame, the legend to its right and the table of
// entries beside the legend. One unit is one map unit; the square spans 0 to 255. The
// frame leaves room around the square for the symbols of objects on its edge (the
// longest reaches 20 units from its place), so none runs over the axes' numbers, the
// heading, the legend or the caption.
inline constexpr double PlanLeft = 32; // the frame's left and top edges
inline constexpr double PlanTop = 40;
inline constexpr double PlanSize = 255;
inline constexpr double Bleed = 22;
inline constexpr double FrameSize = PlanSize + 2 * Bleed;
inline constexpr double GridStep = 32;
inline constexpr double LegendLeft = PlanLeft + FrameSize + 16;
inline constexpr double TableLeft = LegendLeft + 96;
inline constexpr double TableColumnWidth = 124; // one column of entries, with the gap after it
inline constexpr double TableRowHeight = 5.2;
inline constexpr double TableFirstRow = PlanTop + 20; // baseline of the first entry row
inline constexpr int TableRowsPerColumn = 45;         // rows that fit beside the plan square
inline constexpr double PageHeight = PlanTop + FrameSize + 32;
inline constexpr double PixelsPerUnit = 3;

// Entry numbers: bold text of 5.5 px (the .label style), boxed for placing so no two overlap.
inline constexpr double LabelDigitWidth = 3.9;
inline constexpr double LabelHalfHeight = 2.9;
inline constexpr double LabelBaselineDrop = 1.9; // from the box's centre to the text's baseline

inline constexpr std::string_view Outline = "#333333";
inline constexpr std::string_view Paper = "#ffffff";
inline constexpr std::string_view Grass = "#eef3e4";
inline constexpr std::string_view Margin = "#f8faf4"; // the frame around the square, off the map

// How an object is drawn: what its description says, with its colours as SVG colour values.
struct SvgLook : ObjectDescription {
    std::vector<std::string> fills; // the colours named, in order
    std::string groundFill;         // the ground's colour (a field's); empty if none
};

SvgLook svgLookOf(std::string_view description);

// Numbers in the picture: at most two decimals, no trailing zeros.
std::string num(double value);
std::string rect(double x, double y, double w, double h, std::string_view fill,
                 std::string_view extra = {});
std::string line(double x1, double y1, double x2, double y2, std::string_view stroke, double width,
                 std::string_view extra = {});

// The symbol of an object around its place, long side north-south (the caller turns it).
std::string symbolOf(const SvgLook& look);
// How much a kind's symbol is shrunk to fit a legend row.
double legendScale(ObjectKind kind);

// A map place on the page.
double screenX(double x);
double screenY(double y);

} // namespace gridward
