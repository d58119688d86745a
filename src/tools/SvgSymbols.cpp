/*
 * Turns object descriptions into small SVG fragments, held as plain strings. svgLookOf reads a
 * description and adds a hex string for each colour it names; symbolOf hands the resulting look to
 * the drawing function for its kind. Those functions append shapes in painting order, so a later
 * shape covers an earlier one. Shapes sit around the origin, which leaves scaling and moving to
 * the caller, for whom legendScale, screenX and screenY supply figures.
 */
#include "tools/SvgParts.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace gridward {

namespace {

constexpr std::string_view DarkBlue = "#14266b";

std::string svgColour(ColourName colour) {
    switch (colour) {
    case ColourName::Red:
        return "#c62828";
    case ColourName::Blue:
        return "#1e56c8";
    case ColourName::DarkBlue:
        return std::string(DarkBlue);
    case ColourName::Green:
        return "#2e8540";
    case ColourName::White:
        return "#ffffff";
    case ColourName::Grey:
        return "#8e8e8e";
    case ColourName::Black:
        return "#1b1b1b";
    }
    // Reached only by a value that no case names, which gets the same shade as Black.
    return "#1b1b1b";
}

// fills is read by position, and a description may name fewer colours than a symbol uses, so a
// missing place gets the caller's fallback.
std::string colourAt(const SvgLook& look, std::size_t i, std::string_view otherwise) {
    return i < look.fills.size() ? look.fills[i] : std::string(otherwise);
}

// With edgesOnly the answer is the SVG paint none, whatever the colours are. Colours read through
// colourAt or straight from fills are not affected by it.
std::string fillOf(const SvgLook& look, std::size_t i, std::string_view otherwise) {
    return look.edgesOnly ? std::string("none") : colourAt(look, i, otherwise);
}

std::string outlined(double width = 0.5) {
    return "stroke=\"" + std::string(Outline) + "\" stroke-width=\"" + num(width) + "\"";
}

// The symbols, drawn around the object's place with their long side north-south;
// the caller turns them to the object's direction.

std::string buildingSymbol(const SvgLook& look) {
    // small wins if both flags are set. Half the size is the distance to each edge: 14 gives h = 7
    // and a square from -7 to 7.
    double size = look.small ? 8 : look.large ? 14 : 10;
    double h = size / 2;
    std::string out = rect(-h, -h, size, size, fillOf(look, 0, Paper), outlined());
    if (look.fills.size() > 1) {
        out += rect(-h / 2, -h / 2, h, h, look.fills[1]);
    }
    if (look.roof) {
        out += line(-h, -h, h, h, Outline, 0.4) + line(-h, h, h, -h, Outline, 0.4);
    }
    return out;
}

std::string hangarSymbol(const SvgLook& look) {
    std::string out = rect(-6, -9, 12, 18, fillOf(look, 0, Paper), "rx=\"5\" " + outlined());
    std::string rib = colourAt(look, 1, Outline);
    // Ribs at these three places cut the 18-unit length into four bays of 4.5.
    for (double y : {-4.5, 0.0, 4.5}) {
        out += line(-6, y, 6, y, rib, 0.6);
    }
    return out;
}

std::string gateSymbol(const SvgLook& look) {
    std::string post = fillOf(look, 0, Paper);
    std::string out = line(0, -7, 0, 7, post, 1.6);
    if (look.fills.size() > 1) {
        // Dashes of 2 with gaps of 2 over the same line let the first colour show between them, so
        // the bar is banded.
        out += line(0, -7, 0, 7, look.fills[1], 1.6, "stroke-dasharray=\"2 2\"");
    }
    out += rect(-2, -11, 4, 4, post, outlined()) + rect(-2, 7, 4, 4, post, outlined());
    return out;
}

std::string wallSymbol(const SvgLook& look) {
    std::string out = rect(-1.5, -12, 3, 24, fillOf(look, 0, Paper), outlined(0.4));
    if (look.fills.size() > 1) {
        out += line(0, -12, 0, 12, look.fills[1], 2.2, "stroke-dasharray=\"3 3\"");
    }
    return out;
}

std::string runwaySymbol(const SvgLook& look) {
    std::string out = rect(-4, -16, 8, 32, fillOf(look, 0, Paper), outlined(0.4));
    // colourAt instead of fillOf keeps the markings painted when edgesOnly empties the surface.
    // The centre line ends at 13, short of the end bars at 15.
    out += line(0, -13, 0, 13, colourAt(look, 1, Paper), 0.9, "stroke-dasharray=\"3 2\"");
    out += line(-3, -15, 3, -15, colourAt(look, 1, Paper), 0.6) +
           line(-3, 15, 3, 15, colourAt(look, 1, Paper), 0.6);
    return out;
}

std::string riverSymbol(const SvgLook& look) {
    // The right bank is the left one moved 8 units to the right and traced backwards, so a change
    // to one curve's control points has to be made in the other to keep the width even.
    std::string out =
        "<path d=\"M -4 -20 C 4 -7 -12 7 -4 20 L 4 20 C -4 7 12 -7 4 -20 Z\" fill=\"" +
        fillOf(look, 0, Paper) + "\" " + outlined(look.edgesOnly ? 0.8 : 0.4) + "/>";
    if (look.fills.size() > 1 && !look.edgesOnly) {
        out += "<path d=\"M 0 -18 C 8 -7 -8 7 0 18\" fill=\"none\" stroke=\"" + look.fills[1] +
               "\" stroke-width=\"0.7\" stroke-dasharray=\"2 2\"/>";
    }
    return out;
}

std::string hexagon(double radius) {
    std::string points;
    // Corners at distance 1 from the centre, clockwise from the top because y grows downwards;
    // 0.866 is the cosine of 30 degrees. With radius 14 the second corner becomes 12.12,-7.
    constexpr std::array<std::array<double, 2>, 6> Unit = {
        {{0, -1}, {0.866, -0.5}, {0.866, 0.5}, {0, 1}, {-0.866, 0.5}, {-0.866, -0.5}}};
    for (const auto& p : Unit) {
        if (!points.empty()) {
            points += ' ';
        }
        points += num(p[0] * radius);
        points += ',';
        points += num(p[1] * radius);
    }
    return points;
}

std::string lakeSymbol(const SvgLook& look) {
    std::string out = "<polygon points=\"" + hexagon(14) + "\" fill=\"" + fillOf(look, 0, Paper) +
                      "\" " + outlined(look.edgesOnly ? 0.8 : 0.5) + "/>";
    if (look.fills.size() > 1 && !look.edgesOnly) {
        out += "<polygon points=\"" + hexagon(9) + "\" fill=\"none\" stroke=\"" + look.fills[1] +
               "\" stroke-width=\"0.7\" stroke-dasharray=\"2 2\"/>";
    }
    // Takes the place of the dashed ring skipped above, and needs no second colour.
    if (look.edgesOnly) {
        out += "<polygon points=\"" + hexagon(11) + "\" fill=\"none\" " + outlined(0.5) + "/>";
    }
    return out;
}

std::string mountainSymbol(const SvgLook& look) {
    // Only the corners are scaled, not the outline: a large mountain has its peak at -12.8 and its
    // base at 9.6.
    double s = look.large ? 1.6 : 1;
    auto point = [s](double x, double y) { return num(x * s) + "," + num(y * s); };
    std::string out = "<polygon points=\"" + point(0, -8) + " " + point(8, 6) + " " + point(-8, 6) +
                      "\" fill=\"" + fillOf(look, 0, Paper) + "\" " + outlined() + "/>";
    // Translucent black darkens whatever fill lies below, so the shaded side needs no colour of
    // its own.
    out += "<polygon points=\"" + point(0, -8) + " " + point(8, 6) + " " + point(1.5, 6) +
           "\" fill=\"#000000\" fill-opacity=\"0.18\"/>";
    return out;
}

std::string wedgeSymbol(const SvgLook& look) {
    // The halves carry no outline; the frame and middle line follow once both are painted, so
    // neither half covers a stroke.
    std::string out =
        rect(-6, -12, 6, 24, fillOf(look, 0, Paper)) + rect(0, -12, 6, 24, fillOf(look, 1, Paper));
    out += rect(-6, -12, 12, 24, "none", outlined()) + line(0, -12, 0, 12, Outline, 0.5);
    return out;
}

std::string fieldSymbol(const SvgLook& look) {
    std::vector<std::string> stripes = look.fills;
    std::string ground = look.groundFill;
    // Without a ground the first colour becomes it and leaves the stripes: Red and White give a
    // red field with white stripes. With a ground given, both are stripes.
    if (ground.empty()) {
        ground = stripes.empty() ? std::string(Paper) : stripes.front();
        if (!stripes.empty()) {
            stripes.erase(stripes.begin());
        }
    }
    std::string out;
    if (look.raised) {
        // Painted first and shifted by 1.5 both ways, so it shows only past the right and lower
        // edges.
        out += rect(-10.5, -6.5, 24, 16, "#000000", "fill-opacity=\"0.35\"");
    }
    out += rect(-12, -8, 24, 16, ground);
    // The emptiness test also keeps the remainder below from dividing by zero. Stripes start every
    // 4.4 units from -10, the last ending at 9.6, and two colours alternate.
    for (std::size_t i = 0; i < 5 && !stripes.empty(); ++i) {
        out += rect(-10 + 4.4 * static_cast<double>(i), -6.5, 2, 13, stripes[i % stripes.size()]);
    }
    out += rect(-12, -8, 24, 16, "none", outlined(look.raised ? 0.9 : 0.5));
    return out;
}

std::string balloonSymbol(const SvgLook& look) {
    std::string out;
    if (look.aloft) {
        out += "<ellipse cx=\"0\" cy=\"9\" rx=\"3\" ry=\"1\" fill=\"#000000\" "
               "fill-opacity=\"0.25\"/>";
        out += line(0, 4, 0, 9, Outline, 0.3, "stroke-dasharray=\"1 1\"");
    }
    out += rect(-1.2, 2, 2.4, 2, "#6b4f2a");
    out += "<circle cx=\"0\" cy=\"-3\" r=\"4.5\" fill=\"" + fillOf(look, 0, Paper) + "\" " +
           outlined() + "/>";
    out += "<circle cx=\"-1.5\" cy=\"-4.5\" r=\"1.3\" fill=\"#ffffff\" fill-opacity=\"0.6\"/>";
    return out;
}

std::string unknownSymbol() {
    return rect(-6, -6, 12, 12, Paper,
                "fill-opacity=\"0.8\" stroke=\"#d00000\" stroke-width=\"0.8\" "
                "stroke-dasharray=\"2 1.5\"") +
           "<text x=\"0\" y=\"3.2\" text-anchor=\"middle\" font-size=\"9\" font-weight=\"bold\" "
           "fill=\"#d00000\">?</text>";
}

} // namespace

SvgLook svgLookOf(std::string_view description) {
    SvgLook look;
    // The cast assigns the ObjectDescription part alone; fills and groundFill are derived from it
    // afterwards, so the order matters.
    static_cast<ObjectDescription&>(look) = readDescription(description);
    for (const ColourName colour : look.colours) {
        look.fills.push_back(svgColour(colour));
    }
    look.groundFill = look.ground ? svgColour(*look.ground) : std::string();
    return look;
}

// Two decimals, then trailing zeros and a bare point are dropped: -4.5 gives -4.5, 100 gives 100
// since stripping stops at the point, and -0.001 goes from -0.00 to -0 to 0.
std::string num(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// fill and extra go into the markup unescaped, so extra must be complete attributes, without a
// leading space.
std::string rect(double x, double y, double w, double h, std::string_view fill,
                 std::string_view extra) {
    std::string out = "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) +
                      "\" height=\"" + num(h) + "\" fill=\"" + std::string(fill) + "\"";
    if (!extra.empty()) {
        out.append(" ").append(extra);
    }
    return out + "/>";
}

std::string line(double x1, double y1, double x2, double y2, std::string_view stroke, double width,
                 std::string_view extra) {
    std::string out = "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) +
                      "\" y2=\"" + num(y2) + "\" stroke=\"" + std::string(stroke) +
                      "\" stroke-width=\"" + num(width) + "\"";
    if (!extra.empty()) {
        out.append(" ").append(extra);
    }
    return out + "/>";
}

// There is no default case, so a compiler that checks enum switches can point out a new kind; a
// value without a case is drawn as the question mark.
std::string symbolOf(const SvgLook& look) {
    switch (look.kind) {
    case ObjectKind::Building:
        return buildingSymbol(look);
    case ObjectKind::Hangar:
        return hangarSymbol(look);
    case ObjectKind::Gate:
        return gateSymbol(look);
    case ObjectKind::Wall:
        return wallSymbol(look);
    case ObjectKind::Runway:
        return runwaySymbol(look);
    case ObjectKind::River:
        return riverSymbol(look);
    case ObjectKind::Lake:
        return lakeSymbol(look);
    case ObjectKind::Mountain:
        return mountainSymbol(look);
    case ObjectKind::Wedge:
        return wedgeSymbol(look);
    case ObjectKind::Field:
        return fieldSymbol(look);
    case ObjectKind::Balloon:
        return balloonSymbol(look);
    case ObjectKind::Unknown:
        break;
    }
    return unknownSymbol();
}

// How much a kind's symbol is shrunk to fit a legend row.
double legendScale(ObjectKind kind) {
    // Longer symbols get smaller factors: a runway's 32 units shrink to 9.6, a wall's 24 and a
    // hangar's 18 both to 10.8.
    switch (kind) {
    case ObjectKind::Runway:
    case ObjectKind::River:
        return 0.3;
    case ObjectKind::Lake:
        return 0.4;
    case ObjectKind::Wall:
    case ObjectKind::Wedge:
    case ObjectKind::Field:
    case ObjectKind::Mountain:
        return 0.45;
    default:
        return 0.6;
    }
}

double screenX(double x) {
    return PlanLeft + Bleed + x;
}
// Map y grows upwards and SVG y downwards, so y is subtracted: 0 lands on the plan's lower edge
// and PlanSize on its upper one.
double screenY(double y) {
    return PlanTop + Bleed + PlanSize - y;
}

} // namespace gridward
