#include "tools/SvgPlan.h"

#include "base/Rounding.h"
#include "base/Utf8.h"
#include "tools/MapListing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace gridward {

namespace {

// The page: the plan square in its frame, the legend to its right and the table of
// entries beside the legend. One unit is one map unit; the square spans 0 to 255. The
// frame leaves room around the square for the symbols of objects on its edge (the
// longest reaches 20 units from its place), so none runs over the axes' numbers, the
// heading, the legend or the caption.
constexpr double PlanLeft = 32; // the frame's left and top edges
constexpr double PlanTop = 40;
constexpr double PlanSize = 255;
constexpr double Bleed = 22;
constexpr double FrameSize = PlanSize + 2 * Bleed;
constexpr double GridStep = 32;
constexpr double LegendLeft = PlanLeft + FrameSize + 16;
constexpr double TableLeft = LegendLeft + 96;
constexpr double TableColumnWidth = 124; // one column of entries, with the gap after it
constexpr double TableRowHeight = 5.2;
constexpr double TableFirstRow = PlanTop + 20; // baseline of the first entry row
constexpr int TableRowsPerColumn = 45;         // rows that fit beside the plan square
constexpr double PageHeight = PlanTop + FrameSize + 32;
constexpr double PixelsPerUnit = 3;

// Entry numbers: bold text of 5.5 px (the .label style), boxed for placing so no two overlap.
constexpr double LabelDigitWidth = 3.9;
constexpr double LabelHalfHeight = 2.9;
constexpr double LabelBaselineDrop = 1.9; // from the box's centre to the text's baseline

constexpr std::string_view Outline = "#333333";
constexpr std::string_view Paper = "#ffffff";
constexpr std::string_view Grass = "#eef3e4";
constexpr std::string_view Margin = "#f8faf4"; // the frame around the square, off the map

constexpr std::string_view LabelStyle =
    "<style>.label{font-size:5.5px;font-weight:bold;text-anchor:middle;fill:#000000;"
    "stroke:#ffffff;stroke-width:1.4px;paint-order:stroke;stroke-linejoin:round}"
    ".leader{stroke:#333333;stroke-width:0.4px}"
    ".entries text{font-size:4.4px}.entries .head{font-weight:bold;fill:#555555}"
    ".entries .number,.entries .coordinate{text-anchor:end}</style>\n";

struct NamedColour {
    std::string_view word;
    std::string_view value;
};

// Colour words of the descriptions, with the short forms some of them use.
constexpr std::array<NamedColour, 11> ColourWords = {{
    {"Red", "#c62828"},
    {"Blue", "#1e56c8"},
    {"Blu", "#1e56c8"},
    {"White", "#ffffff"},
    {"Black", "#1b1b1b"},
    {"Blk", "#1b1b1b"},
    {"Grey", "#8e8e8e"},
    {"Green", "#2e8540"},
    {"Grn", "#2e8540"},
    {"B", "#1b1b1b"}, // "B/G Stripes": black and grey
    {"G", "#8e8e8e"},
}};
constexpr std::string_view DarkBlue = "#14266b";

struct KindWord {
    std::string_view word;
    ObjectKind kind;
};

constexpr std::array<KindWord, 10> KindWords = {{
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

constexpr std::array<DirectionWord, 4> DirectionWords = {{
    {"N/S", 0},
    {"SW/NE", 45},
    {"E/W", 90},
    {"NW/SE", 135},
}};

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

std::string_view colourOfWord(std::string_view word) {
    for (const NamedColour& colour : ColourWords) {
        if (colour.word == word) {
            return colour.value;
        }
    }
    return {};
}

void readColours(std::string_view description, ObjectLook& look) {
    std::vector<std::string_view> words = splitWords(description, " ,/");
    bool groundNext = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view colour = colourOfWord(words[i]);
        if (words[i] == "Dk" && i + 1 < words.size() && words[i + 1] == "Blue") {
            colour = DarkBlue;
            ++i;
        }
        if (words[i] == "on") {
            groundNext = true;
            continue;
        }
        if (colour.empty()) {
            groundNext = false;
        } else if (groundNext) {
            look.ground = colour;
            groundNext = false;
        } else {
            look.colours.emplace_back(colour);
        }
    }
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Numbers in the picture: at most two decimals, no trailing zeros.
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

std::string colourAt(const ObjectLook& look, std::size_t i, std::string_view otherwise) {
    return i < look.colours.size() ? look.colours[i] : std::string(otherwise);
}

std::string fillOf(const ObjectLook& look, std::size_t i, std::string_view otherwise) {
    return look.edgesOnly ? std::string("none") : colourAt(look, i, otherwise);
}

std::string rect(double x, double y, double w, double h, std::string_view fill,
                 std::string_view extra = {}) {
    std::string out = "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) +
                      "\" height=\"" + num(h) + "\" fill=\"" + std::string(fill) + "\"";
    if (!extra.empty()) {
        out.append(" ").append(extra);
    }
    return out + "/>";
}

std::string line(double x1, double y1, double x2, double y2, std::string_view stroke, double width,
                 std::string_view extra = {}) {
    std::string out = "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) +
                      "\" y2=\"" + num(y2) + "\" stroke=\"" + std::string(stroke) +
                      "\" stroke-width=\"" + num(width) + "\"";
    if (!extra.empty()) {
        out.append(" ").append(extra);
    }
    return out + "/>";
}

std::string outlined(double width = 0.5) {
    return "stroke=\"" + std::string(Outline) + "\" stroke-width=\"" + num(width) + "\"";
}

// The symbols, drawn around the object's place with their long side north-south;
// the caller turns them to the object's direction.

std::string buildingSymbol(const ObjectLook& look) {
    double size = look.small ? 8 : look.large ? 14 : 10;
    double h = size / 2;
    std::string out = rect(-h, -h, size, size, fillOf(look, 0, Paper), outlined());
    if (look.colours.size() > 1) {
        out += rect(-h / 2, -h / 2, h, h, look.colours[1]);
    }
    if (look.roof) {
        out += line(-h, -h, h, h, Outline, 0.4) + line(-h, h, h, -h, Outline, 0.4);
    }
    return out;
}

std::string hangarSymbol(const ObjectLook& look) {
    std::string out = rect(-6, -9, 12, 18, fillOf(look, 0, Paper), "rx=\"5\" " + outlined());
    std::string rib = colourAt(look, 1, Outline);
    for (double y : {-4.5, 0.0, 4.5}) {
        out += line(-6, y, 6, y, rib, 0.6);
    }
    return out;
}

std::string gateSymbol(const ObjectLook& look) {
    std::string post = fillOf(look, 0, Paper);
    std::string out = line(0, -7, 0, 7, post, 1.6);
    if (look.colours.size() > 1) {
        out += line(0, -7, 0, 7, look.colours[1], 1.6, "stroke-dasharray=\"2 2\"");
    }
    out += rect(-2, -11, 4, 4, post, outlined()) + rect(-2, 7, 4, 4, post, outlined());
    return out;
}

std::string wallSymbol(const ObjectLook& look) {
    std::string out = rect(-1.5, -12, 3, 24, fillOf(look, 0, Paper), outlined(0.4));
    if (look.colours.size() > 1) {
        out += line(0, -12, 0, 12, look.colours[1], 2.2, "stroke-dasharray=\"3 3\"");
    }
    return out;
}

std::string runwaySymbol(const ObjectLook& look) {
    std::string out = rect(-4, -16, 8, 32, fillOf(look, 0, Paper), outlined(0.4));
    out += line(0, -13, 0, 13, colourAt(look, 1, Paper), 0.9, "stroke-dasharray=\"3 2\"");
    out += line(-3, -15, 3, -15, colourAt(look, 1, Paper), 0.6) +
           line(-3, 15, 3, 15, colourAt(look, 1, Paper), 0.6);
    return out;
}

std::string riverSymbol(const ObjectLook& look) {
    std::string out =
        "<path d=\"M -4 -20 C 4 -7 -12 7 -4 20 L 4 20 C -4 7 12 -7 4 -20 Z\" fill=\"" +
        fillOf(look, 0, Paper) + "\" " + outlined(look.edgesOnly ? 0.8 : 0.4) + "/>";
    if (look.colours.size() > 1 && !look.edgesOnly) {
        out += "<path d=\"M 0 -18 C 8 -7 -8 7 0 18\" fill=\"none\" stroke=\"" + look.colours[1] +
               "\" stroke-width=\"0.7\" stroke-dasharray=\"2 2\"/>";
    }
    return out;
}

std::string hexagon(double radius) {
    std::string points;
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

std::string lakeSymbol(const ObjectLook& look) {
    std::string out = "<polygon points=\"" + hexagon(14) + "\" fill=\"" + fillOf(look, 0, Paper) +
                      "\" " + outlined(look.edgesOnly ? 0.8 : 0.5) + "/>";
    if (look.colours.size() > 1 && !look.edgesOnly) {
        out += "<polygon points=\"" + hexagon(9) + "\" fill=\"none\" stroke=\"" + look.colours[1] +
               "\" stroke-width=\"0.7\" stroke-dasharray=\"2 2\"/>";
    }
    if (look.edgesOnly) {
        out += "<polygon points=\"" + hexagon(11) + "\" fill=\"none\" " + outlined(0.5) + "/>";
    }
    return out;
}

std::string mountainSymbol(const ObjectLook& look) {
    double s = look.large ? 1.6 : 1;
    auto point = [s](double x, double y) { return num(x * s) + "," + num(y * s); };
    std::string out = "<polygon points=\"" + point(0, -8) + " " + point(8, 6) + " " + point(-8, 6) +
                      "\" fill=\"" + fillOf(look, 0, Paper) + "\" " + outlined() + "/>";
    out += "<polygon points=\"" + point(0, -8) + " " + point(8, 6) + " " + point(1.5, 6) +
           "\" fill=\"#000000\" fill-opacity=\"0.18\"/>";
    return out;
}

std::string wedgeSymbol(const ObjectLook& look) {
    std::string out =
        rect(-6, -12, 6, 24, fillOf(look, 0, Paper)) + rect(0, -12, 6, 24, fillOf(look, 1, Paper));
    out += rect(-6, -12, 12, 24, "none", outlined()) + line(0, -12, 0, 12, Outline, 0.5);
    return out;
}

std::string fieldSymbol(const ObjectLook& look) {
    std::vector<std::string> stripes = look.colours;
    std::string ground = look.ground;
    if (ground.empty()) {
        ground = stripes.empty() ? std::string(Paper) : stripes.front();
        if (!stripes.empty()) {
            stripes.erase(stripes.begin());
        }
    }
    std::string out;
    if (look.raised) {
        out += rect(-10.5, -6.5, 24, 16, "#000000", "fill-opacity=\"0.35\"");
    }
    out += rect(-12, -8, 24, 16, ground);
    for (std::size_t i = 0; i < 5 && !stripes.empty(); ++i) {
        out += rect(-10 + 4.4 * static_cast<double>(i), -6.5, 2, 13, stripes[i % stripes.size()]);
    }
    out += rect(-12, -8, 24, 16, "none", outlined(look.raised ? 0.9 : 0.5));
    return out;
}

std::string balloonSymbol(const ObjectLook& look) {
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

std::string symbolOf(const ObjectLook& look) {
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
double screenY(double y) {
    return PlanTop + Bleed + PlanSize - y;
}

// The title first, as SVG wants it, then the style sheet and the visible heading.
std::string heading(std::string_view fileName, std::string_view schemeTag,
                    const ObjectCatalogue& catalogue, int count) {
    std::string_view longName;
    for (int s = 1; s <= catalogue.schemeCount; ++s) {
        if (displayScheme(s).tag == schemeTag) {
            longName = displayScheme(s).longName;
        }
    }
    std::string out =
        "<title>" + xmlEscaped(fileName) + " [" + xmlEscaped(schemeTag) + "]</title>\n";
    out += LabelStyle;
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    out += "<text class=\"title\" x=\"" + num(PlanLeft) +
           "\" y=\"15\" font-size=\"10\" font-weight=\"bold\">" + xmlEscaped(fileName) + "  [" +
           xmlEscaped(schemeTag) + "]</text>\n";
    out += "<text x=\"" + num(PlanLeft) + "\" y=\"26\" font-size=\"6\" fill=\"#555555\">" +
           xmlEscaped(longName) + (longName.empty() ? "" : ", ") + std::to_string(count) +
           (count == 1 ? " object" : " objects") + "</text>\n";
    return out;
}

std::string grid() {
    std::string out = "<g class=\"grid\">\n";
    out += rect(PlanLeft, PlanTop, FrameSize, FrameSize, Margin,
                "class=\"frame\" stroke=\"#999999\" stroke-width=\"0.5\"") +
           "\n";
    out += rect(screenX(0), screenY(PlanSize), PlanSize, PlanSize, Grass) + "\n";
    // Lines every 32 units, and the square's edge at 255, the last coordinate; each runs
    // across the frame to its number outside it.
    constexpr double FrameBottom = PlanTop + FrameSize;
    std::vector<double> marks;
    for (double v = 0; v < PlanSize; v += GridStep) {
        marks.push_back(v);
    }
    marks.push_back(PlanSize);
    for (double v : marks) {
        double width = (v == 0 || v == PlanSize) ? 0.8 : 0.35;
        std::string_view colour = (v == 0 || v == PlanSize) ? "#555555" : "#c4cdb6";
        out += line(screenX(v), PlanTop, screenX(v), FrameBottom, colour, width) +
               line(PlanLeft, screenY(v), PlanLeft + FrameSize, screenY(v), colour, width) + "\n";
        out += "<text x=\"" + num(screenX(v)) + "\" y=\"" + num(FrameBottom + 8) +
               "\" font-size=\"5\" text-anchor=\"middle\" fill=\"#555555\">" + num(v) + "</text>";
        out += "<text x=\"" + num(PlanLeft - 3) + "\" y=\"" + num(screenY(v) + 1.8) +
               "\" font-size=\"5\" text-anchor=\"end\" fill=\"#555555\">" + num(v) + "</text>\n";
    }
    out += "<text x=\"" + num(PlanLeft + FrameSize + 4) + "\" y=\"" + num(FrameBottom + 8) +
           "\" font-size=\"6\" font-weight=\"bold\">X</text>";
    out += "<text x=\"" + num(PlanLeft - 3) + "\" y=\"" + num(PlanTop - 4) +
           "\" font-size=\"6\" font-weight=\"bold\" text-anchor=\"end\">Y</text>\n";
    out += "</g>\n";
    return out;
}

std::string caption() {
    return "<text class=\"caption\" x=\"" + num(PlanLeft) + "\" y=\"" + num(PageHeight - 8) +
           "\" font-size=\"6\" fill=\"#333333\">X to the right, Y upwards; each symbol is "
           "centred on its object's place and numbered with its entry, led out by a line "
           "where places crowd.</text>\n";
}

std::string objectGroup(int index, const MapObject& entry, const ObjectCatalogue& catalogue) {
    std::string_view description = descriptionOf(catalogue, entry.code);
    ObjectLook look = lookOf(description);
    long code = roundHalfEven(entry.code);
    double x = screenX(entry.x);
    double y = screenY(entry.y);
    std::string out = "<g class=\"object\" data-entry=\"" + std::to_string(index) +
                      "\" data-code=\"" + std::to_string(code) + "\" data-kind=\"" +
                      std::string(kindName(look.kind)) + "\">";
    out +=
        "<title>" + std::to_string(index) + ": " +
        (description.empty() ? "unknown code " + std::to_string(code) : xmlEscaped(description)) +
        " at " + num(entry.x) + ", " + num(entry.y) + "</title>";
    out += "<g transform=\"translate(" + num(x) + " " + num(y) + ")" +
           (look.angle ? " rotate(" + std::to_string(look.angle) + ")" : "") + "\">" +
           symbolOf(look) + "</g>";
    return out + "</g>\n";
}

// Where an entry's number is wanted: at its object's place, or, for the question mark
// of an unknown code, below its box.
LabelAnchor anchorOf(int index, const MapObject& entry, const ObjectCatalogue& catalogue) {
    const bool unknown = lookOf(descriptionOf(catalogue, entry.code)).kind == ObjectKind::Unknown;
    return LabelAnchor{screenX(entry.x), screenY(entry.y), unknown ? 10.2 : 0.0,
                       static_cast<int>(std::to_string(index).size())};
}

// The entry numbers, over every symbol, with a line from each moved one to its place.
std::string labels(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::vector<LabelAnchor> anchors;
    for (int i = 1; i <= list.count; ++i) {
        anchors.push_back(anchorOf(i, list.entry(i), catalogue));
    }
    std::vector<LabelPlace> places = placeLabels(anchors);
    // Every leader first, so no leader runs over a number drawn before it.
    std::string out = "<g class=\"labels\">\n";
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].led) {
            out += line(anchors[i].x, anchors[i].y, places[i].leaderEndX, places[i].leaderEndY,
                        Outline, 0.4, "class=\"leader\"") +
                   "<circle cx=\"" + num(anchors[i].x) + "\" cy=\"" + num(anchors[i].y) +
                   "\" r=\"0.7\" fill=\"" + std::string(Outline) + "\"/>\n";
        }
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        out += "<text class=\"label\" data-entry=\"" + std::to_string(i + 1) + "\" x=\"" +
               num(places[i].x) + "\" y=\"" + num(places[i].y + LabelBaselineDrop) + "\">" +
               std::to_string(i + 1) + "</text>\n";
    }
    return out + "</g>\n";
}

int tableColumns(int count) {
    return std::max(1, (count + TableRowsPerColumn - 1) / TableRowsPerColumn);
}

std::string tableText(double x, double y, std::string_view cssClass, std::string_view text) {
    return "<text class=\"" + std::string(cssClass) + "\" x=\"" + num(x) + "\" y=\"" + num(y) +
           "\">" + std::string(text) + "</text>";
}

// The entries as a table, read without the editor: number, description, X and Y, in
// columns of up to 45 rows beside the legend.
std::string entryTable(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::string out = "<text x=\"" + num(TableLeft) + "\" y=\"" + num(PlanTop + 4) +
                      "\" font-size=\"7\" font-weight=\"bold\">Entries</text>\n";
    out += "<g class=\"entries\">\n";
    for (int column = 0; column < tableColumns(list.count); ++column) {
        const double left = TableLeft + TableColumnWidth * column;
        const double headY = TableFirstRow - TableRowHeight - 1;
        out += tableText(left + 8, headY, "head number", "No.") +
               tableText(left + 11, headY, "head", "Description") +
               tableText(left + 104, headY, "head coordinate", "X") +
               tableText(left + 116, headY, "head coordinate", "Y") + "\n";
    }
    for (int i = 1; i <= list.count; ++i) {
        const MapObject& entry = list.entry(i);
        const int row = (i - 1) % TableRowsPerColumn;
        const double left = TableLeft + TableColumnWidth * ((i - 1) / TableRowsPerColumn);
        const double y = TableFirstRow + TableRowHeight * row;
        std::string_view description = descriptionOf(catalogue, entry.code);
        out += "<g class=\"entry\" data-entry=\"" + std::to_string(i) + "\">";
        if (row % 2 == 1) {
            out += rect(left, y - TableRowHeight + 1.3, 118, TableRowHeight, "#f0f0f0");
        }
        out += tableText(left + 8, y, "number", std::to_string(i)) +
               tableText(left + 11, y, "description",
                         description.empty()
                             ? "unknown code " + std::to_string(roundHalfEven(entry.code))
                             : xmlEscaped(squeezedBlanks(description))) +
               tableText(left + 104, y, "coordinate", std::to_string(roundHalfEven(entry.x))) +
               tableText(left + 116, y, "coordinate", std::to_string(roundHalfEven(entry.y)));
        out += "</g>\n";
    }
    return out + "</g>\n";
}

double pageWidth(int count) {
    return TableLeft + TableColumnWidth * tableColumns(count) + 4;
}

std::string legend(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::array<bool, static_cast<std::size_t>(ObjectKind::Unknown) + 1> present{};
    std::array<ObjectLook, static_cast<std::size_t>(ObjectKind::Unknown) + 1> sample{};
    for (int i = 1; i <= list.count; ++i) {
        ObjectLook look = lookOf(descriptionOf(catalogue, list.entry(i).code));
        auto k = static_cast<std::size_t>(look.kind);
        if (!present[k]) {
            present[k] = true;
            sample[k] = look;
            sample[k].angle = 0;
        }
    }
    std::string out = "<g class=\"legend\">\n";
    out += "<text x=\"" + num(LegendLeft) + "\" y=\"" + num(PlanTop + 4) +
           "\" font-size=\"7\" font-weight=\"bold\">Legend</text>\n";
    double y = PlanTop + 18;
    for (std::size_t k = 0; k < present.size(); ++k) {
        if (!present[k]) {
            continue;
        }
        out += "<g class=\"legend-entry\"><g transform=\"translate(" + num(LegendLeft + 7) + " " +
               num(y) + ") scale(" + num(legendScale(sample[k].kind)) + ")\">" +
               symbolOf(sample[k]) + "</g>";
        out += "<text x=\"" + num(LegendLeft + 18) + "\" y=\"" + num(y + 2) +
               "\" font-size=\"6\">" + std::string(kindName(sample[k].kind)) + "</text></g>\n";
        y += 15;
    }
    out += "<text class=\"label\" x=\"" + num(LegendLeft + 7) + "\" y=\"" + num(y + 1.9) +
           "\">7</text><text x=\"" + num(LegendLeft + 18) + "\" y=\"" + num(y + 2) +
           "\" font-size=\"6\">entry number</text>\n";
    return out + "</g>\n";
}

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
    static const std::vector<std::array<double, 2>> offsets = [] {
        constexpr double Pi = 3.14159265358979323846;
        std::vector<std::array<double, 2>> out{{0, 0}};
        for (double radius = 6.5; radius <= 90; radius *= 1.18) {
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
    const double scale = std::min(dx == 0 ? 1e9 : halfWidth / std::fabs(dx),
                                  dy == 0 ? 1e9 : halfHeight / std::fabs(dy));
    return {cx - dx * std::min(scale, 1.0), cy - dy * std::min(scale, 1.0)};
}

// U+FFFE and U+FFFF: well-formed UTF-8, but no characters that XML 1.0 can hold.
bool xmlRefuses(std::string_view character) {
    return character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF";
}

} // namespace

ObjectLook lookOf(std::string_view description) {
    ObjectLook look;
    std::vector<std::string_view> words = splitWords(description, " ,");
    if (words.empty()) {
        return look;
    }
    for (const KindWord& kind : KindWords) {
        if (kind.word == words.front()) {
            look.kind = kind.kind;
        }
    }
    if (look.kind == ObjectKind::Unknown) {
        return look;
    }
    if (look.kind == ObjectKind::Mountain && contains(description, "Wedge")) {
        look.kind = ObjectKind::Wedge;
    }
    for (std::string_view word : words) {
        for (const DirectionWord& direction : DirectionWords) {
            if (direction.word == word) {
                look.angle = direction.angle;
            }
        }
    }
    readColours(description.substr(words.front().size()), look);
    look.edgesOnly = contains(description, "Edges Only");
    look.small = contains(description, "Small");
    look.large = contains(description, "Large");
    look.raised = contains(description, "Raised");
    look.roof = contains(description, "w/Roof");
    look.aloft = contains(description, " at ");
    return look;
}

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
        const std::array<double, 2> offset = chosen.value_or(std::array<double, 2>{0, 0});
        LabelPlace place{anchor.x + offset[0], wantedY + offset[1]};
        const Box box = labelBox(place.x, place.y, anchor.digits);
        if (offset[0] != 0 || offset[1] != 0) {
            const auto end = edgeTowards(box, anchor.x, anchor.y);
            place.led = true;
            place.leaderEndX = end[0];
            place.leaderEndY = end[1];
        }
        placed.push_back(box);
        places.push_back(place);
    }
    return places;
}

std::string_view kindName(ObjectKind kind) {
    constexpr std::array<std::string_view, static_cast<std::size_t>(ObjectKind::Unknown) + 1>
        Names = {"building", "hangar",   "gate",  "wall",  "runway",  "river",
                 "lake",     "mountain", "wedge", "field", "balloon", "unknown"};
    return Names[static_cast<std::size_t>(kind)];
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = wellFormedUtf8Length(text, i);
        if (length == 0 || byte < 0x20 || byte == 0x7F || xmlRefuses(text.substr(i, length))) {
            out += "\xEF\xBF\xBD";
            i += std::max<std::size_t>(length, 1);
            continue;
        }
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string renderSvgPlan(const ObjectList& list, const ObjectCatalogue& catalogue,
                          std::string_view fileName, std::string_view schemeTag) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const double width = pageWidth(list.count);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(width) + " " +
           num(PageHeight) + "\" width=\"" + num(width * PixelsPerUnit) + "\" height=\"" +
           num(PageHeight * PixelsPerUnit) +
           "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
    out += heading(fileName, schemeTag, catalogue, list.count);
    out += grid();
    out += "<g class=\"objects\">\n";
    for (int i = 1; i <= list.count; ++i) {
        out += objectGroup(i, list.entry(i), catalogue);
    }
    out += "</g>\n";
    out += labels(list, catalogue);
    out += legend(list, catalogue);
    out += entryTable(list, catalogue);
    out += caption();
    out += "</svg>\n";
    return out;
}

} // namespace gridward
