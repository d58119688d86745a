/*
 * Builds one SVG document as a string from a list of map entries and the catalogue that describes
 * their codes. renderSvgPlan works out the page width from the entry count, then appends the
 * heading, grid, symbols, entry numbers, legend, table and caption. SVG paints in document order,
 * so the numbers lie over the symbols and the symbols over the grid. The helpers keep no state
 * between calls; each returns finished markup, and an entry's position in the list, counted from
 * 1, links its symbol, number and table row. Descriptions, file name and scheme go through
 * xmlEscaped before they enter the markup.
 */
#include "tools/SvgPlan.h"

#include "base/Rounding.h"
#include "base/Utf8.h"
#include "tools/MapListing.h"
#include "tools/SvgParts.h"

#include <algorithm>
#include <array>
#include <string>

namespace gridward {

namespace {

// The .label size has to agree with LabelDigitWidth and LabelHalfHeight, since placeLabels works
// with boxes and not with the drawn text. The white stroke is painted before the fill, so a number
// stays legible over a dark symbol. Text of class number or coordinate is anchored at its end, so
// the x given for it is its right edge.
constexpr std::string_view LabelStyle =
    "<style>.label{font-size:5.5px;font-weight:bold;text-anchor:middle;fill:#000000;"
    "stroke:#ffffff;stroke-width:1.4px;paint-order:stroke;stroke-linejoin:round}"
    ".leader{stroke:#333333;stroke-width:0.4px}"
    ".entries text{font-size:4.4px}.entries .head{font-weight:bold;fill:#555555}"
    ".entries .number,.entries .coordinate{text-anchor:end}</style>\n";

// The title first, as SVG wants it, then the style sheet and the visible heading.
std::string heading(std::string_view fileName, std::string_view schemeTag,
                    const ObjectCatalogue& catalogue, int count) {
    // Stays empty when no scheme has this tag; the line under the title then starts with the
    // count, as in "1 object", without a leading comma.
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
    // An SVG rectangle starts at its top left corner, and Y runs upwards on the map, so that
    // corner is X 0 with the highest Y.
    out += rect(screenX(0), screenY(PlanSize), PlanSize, PlanSize, Grass) + "\n";
    // Lines every 32 units, and the square's edge at 255, the last coordinate; each runs
    // across the frame to its number outside it.
    constexpr double FrameBottom = PlanTop + FrameSize;
    // The loop gives 0, 32 and so on to 224; the next step, 256, is past the square, so 255 is
    // added by hand.
    std::vector<double> marks;
    for (double v = 0; v < PlanSize; v += GridStep) {
        marks.push_back(v);
    }
    marks.push_back(PlanSize);
    for (double v : marks) {
        // Comparing doubles exactly works here because the marks hold 0 and 255 themselves, not
        // results of rounding.
        double width = (v == 0 || v == PlanSize) ? 0.8 : 0.35;
        std::string_view colour = (v == 0 || v == PlanSize) ? "#555555" : "#c4cdb6";
        out += line(screenX(v), PlanTop, screenX(v), FrameBottom, colour, width) +
               line(PlanLeft, screenY(v), PlanLeft + FrameSize, screenY(v), colour, width) + "\n";
        out += "<text x=\"" + num(screenX(v)) + "\" y=\"" + num(FrameBottom + 8) +
               "\" font-size=\"5\" text-anchor=\"middle\" fill=\"#555555\">" + num(v) + "</text>";
        // The number's baseline is 1.8 units below its line, which centres the digits on it.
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

// Draws one entry's symbol with a tooltip. An empty description means the catalogue does not know
// the code, and the rounded code is shown in its place. The tooltip gives the place with up to two
// decimals, while the table rounds it to whole units.
std::string objectGroup(int index, const MapObject& entry, const ObjectCatalogue& catalogue) {
    std::string_view description = descriptionOf(catalogue, entry.code);
    SvgLook look = svgLookOf(description);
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
    // SVG applies the last transform first: the symbol turns about its own origin and is then
    // moved to its place. With the two swapped, it would swing around the page's corner.
    out += "<g transform=\"translate(" + num(x) + " " + num(y) + ")" +
           (look.angle ? " rotate(" + std::to_string(look.angle) + ")" : "") + "\">" +
           symbolOf(look) + "</g>";
    return out + "</g>\n";
}

// Where an entry's number is wanted: at its object's place, or, for the question mark
// of an unknown code, below its box.
LabelAnchor anchorOf(int index, const MapObject& entry, const ObjectCatalogue& catalogue) {
    // Tests the kind that objectGroup also draws by, so the number drops below the box exactly
    // when a question mark is drawn.
    const bool unknown =
        readDescription(descriptionOf(catalogue, entry.code)).kind == ObjectKind::Unknown;
    return LabelAnchor{screenX(entry.x), screenY(entry.y), unknown ? 10.2 : 0.0,
                       static_cast<int>(std::to_string(index).size())};
}

// The entry numbers, over every symbol, with a line from each moved one to its place.
std::string labels(const ObjectList& list, const ObjectCatalogue& catalogue) {
    std::vector<LabelAnchor> anchors;
    for (int i = 1; i <= list.count; ++i) {
        anchors.push_back(anchorOf(i, list.entry(i), catalogue));
    }
    // All anchors are collected first because each number's spot depends on those placed before
    // it. Place i belongs to anchor i and to entry i + 1, and both loops below rely on that.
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
        // A place is the centre of its box, but SVG text is set by its baseline: a centre at y 100
        // gives text at 101.9.
        out += "<text class=\"label\" data-entry=\"" + std::to_string(i + 1) + "\" x=\"" +
               num(places[i].x) + "\" y=\"" + num(places[i].y + LabelBaselineDrop) + "\">" +
               std::to_string(i + 1) + "</text>\n";
    }
    return out + "</g>\n";
}

// Rounds up to whole columns of 45: 45 entries give 89 / 45 = 1, and 46 give 90 / 45 = 2. An empty
// map gives 0, raised to 1 so that the table still has its heading row.
int tableColumns(int count) {
    return std::max(1, (count + TableRowsPerColumn - 1) / TableRowsPerColumn);
}

// Puts text into the markup as it stands, so the caller must escape anything that may hold markup
// characters.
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
        // Entry 45 has row 44 of column 0; entry 46 starts again at row 0 of column 1, 124 units
        // further right.
        const int row = (i - 1) % TableRowsPerColumn;
        const double left = TableLeft + TableColumnWidth * ((i - 1) / TableRowsPerColumn);
        const double y = TableFirstRow + TableRowHeight * row;
        std::string_view description = descriptionOf(catalogue, entry.code);
        out += "<g class=\"entry\" data-entry=\"" + std::to_string(i) + "\">";
        if (row % 2 == 1) {
            // Shades every second row, from 3.9 units above the baseline to 1.3 below it. It has
            // to come before the row's texts, or it would cover them. Its width of 118 leaves 6
            // units free before the next column.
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

// Uses the same column count as entryTable, so the page grows with the table: one column gives 443
// + 124 + 4 = 571 units, two give 695.
double pageWidth(int count) {
    return TableLeft + TableColumnWidth * tableColumns(count) + 4;
}

// Shows each kind that occurs on the map once, in the order of the ObjectKind values and not of
// the entries. The symbol comes from the first entry of its kind, so it has that entry's colours.
std::string legend(const ObjectList& list, const ObjectCatalogue& catalogue) {
    // Indexed by kind, so Unknown must remain the largest value of ObjectKind; a kind added after
    // it would index past the end.
    std::array<bool, static_cast<std::size_t>(ObjectKind::Unknown) + 1> present{};
    std::array<SvgLook, static_cast<std::size_t>(ObjectKind::Unknown) + 1> sample{};
    for (int i = 1; i <= list.count; ++i) {
        SvgLook look = svgLookOf(descriptionOf(catalogue, list.entry(i).code));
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
    // The closing row explains the numbers with a sample 7, at the y that the loop left free below
    // the last kind.
    out += "<text class=\"label\" x=\"" + num(LegendLeft + 7) + "\" y=\"" + num(y + 1.9) +
           "\">7</text><text x=\"" + num(LegendLeft + 18) + "\" y=\"" + num(y + 2) +
           "\" font-size=\"6\">entry number</text>\n";
    return out + "</g>\n";
}

// U+FFFE and U+FFFF: well-formed UTF-8, but no characters that XML 1.0 can hold.
bool xmlRefuses(std::string_view character) {
    return character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF";
}

} // namespace

// Goes through the text one UTF-8 sequence at a time. Tabs and line breaks count as control
// characters here and are replaced too.
std::string xmlEscaped(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = wellFormedUtf8Length(text, i);
        if (length == 0 || byte < 0x20 || byte == 0x7F || xmlRefuses(text.substr(i, length))) {
            out += "\xEF\xBF\xBD";
            // A malformed byte has length 0, so at least one byte is skipped; otherwise the loop
            // would never end. Each such byte gets its own U+FFFD.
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
            // Sequences of several bytes also end here, since their first byte is 0x80 or more and
            // matches no case; they are copied whole.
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
    // The viewBox is in map units and the outer size three times that, so one map unit shows as 3
    // pixels: 571 by 371 units become 1713 by 1113.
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
