/*
 * Puts map objects and the changes between two maps into words, and marks those changes on a drawn
 * plan. An object is named by looking its code up in the catalogue, or through a table of the 256
 * code bytes built beforehand. Text and marks both walk the comparison's changes in the order they
 * come, so that order decides the order of lines and which mark wins a shared cell.
 */
#include "tools/MapDiffText.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "console/ColourRole.h"
#include "plan/ObjectDescription.h"

namespace gridward {

std::string objectWords(const MapObject& object, const ObjectCatalogue& catalogue) {
    const int number = objectNumberOf(catalogue, object.code);
    // Number 0 means the catalogue does not list the code, so the raw code byte is shown instead.
    if (number == 0) {
        return "? code " + std::to_string(int(toByte(object.code)));
    }
    return std::to_string(number) + " " + briefDescription(descriptionOf(catalogue, object.code));
}

MapObject savedObject(const MapObject& object) {
    return MapObject{float(toByte(object.code)), float(toByte(object.x)), float(toByte(object.y))};
}

std::string placeWords(const MapObject& object) {
    return std::to_string(int(toByte(object.x))) + "," + std::to_string(int(toByte(object.y)));
}

namespace {

// The marks' colours: bright green, bright red, yellow; on the plan's black ground.
constexpr std::uint8_t AddedColour = 10;
constexpr std::uint8_t RemovedColour = 12;
constexpr std::uint8_t MovedColour = 14;

void mark(PlanPicture& plan, const MapObject& object, char32_t glyph, std::uint8_t fg) {
    const FieldCell cell = fieldCellOf(object, plan.fieldRows, plan.fieldColumns);
    // The plan has one cell of margin before the field in both directions, hence the + 1 on each.
    // With 66 columns, field cell 0,0 is at index 1 * 66 + 1 = 67.
    plan.cells[std::size_t(cell.row + 1) * std::size_t(plan.columns()) +
               std::size_t(cell.column + 1)] = Cell{glyph, fg, ExactColour};
}

} // namespace

// The reference points into this table, so it is good only while the ObjectNames lives.
const std::string& ObjectNames::of(const MapObject& object) const {
    return ofCode[toByte(object.code)];
}

ObjectNames objectNamesOf(const ObjectCatalogue& catalogue) {
    ObjectNames names;
    for (int code = 0; code < 256; ++code) {
        // Codes that are not listed get their words too, so a lookup by any byte finds an entry.
        // The place 0,0 is a filler that objectWords does not read.
        names.ofCode[std::size_t(code)] = objectWords(MapObject{float(code), 0, 0}, catalogue);
    }
    return names;
}

std::string mapChangeLines(const MapComparison& comparison, const ObjectCatalogue& catalogue) {
    // Builds the whole table for this one call; a caller with many maps makes it once and uses the
    // overload below, as runEdit does.
    return mapChangeLines(comparison, objectNamesOf(catalogue));
}

std::string mapChangeLines(const MapComparison& comparison, const ObjectNames& names) {
    // Stays empty when there are no changes, which runDiff relies on to leave out the blank line
    // before the plan.
    std::string out;
    for (const MapChange& change : comparison.changes) {
        switch (change.kind) {
        case MapChange::Kind::Removed:
            out += "- " + names.of(change.from) + " at " + placeWords(change.from);
            break;
        case MapChange::Kind::Added:
            out += "+ " + names.of(change.to) + " at " + placeWords(change.to);
            break;
        case MapChange::Kind::Moved:
            out += "> " + names.of(change.to) + " from " + placeWords(change.from) + " to " +
                   placeWords(change.to);
            break;
        }
        out += '\n';
    }
    return out;
}

PlanPicture diffPlan(const ObjectList& after, const MapComparison& comparison,
                     const ObjectCatalogue& catalogue, int fieldColumns) {
    // Removed objects are not in this drawing, so their marks go on at the place they had in the
    // old map.
    PlanPicture plan = drawPlan(after, catalogue, fieldColumns, 0);
    // The old places first: a new place drawn in the same cell wins it.
    for (const MapChange& change : comparison.changes) {
        if (change.kind == MapChange::Kind::Removed) {
            mark(plan, change.from, U'x', RemovedColour);
        } else if (change.kind == MapChange::Kind::Moved) {
            mark(plan, change.from, U'.', MovedColour);
        }
    }
    // Within this pass the later change wins: with changes ordered additions before moves, @
    // replaces + in a shared cell.
    for (const MapChange& change : comparison.changes) {
        if (change.kind == MapChange::Kind::Added) {
            mark(plan, change.to, U'+', AddedColour);
        } else if (change.kind == MapChange::Kind::Moved) {
            mark(plan, change.to, U'@', MovedColour);
        }
    }
    return plan;
}

} // namespace gridward
