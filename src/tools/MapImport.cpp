/*
 * Builds an object list from CSV records, stopping at the first thing it cannot accept. The header
 * is read first and fixes where each wanted column stands; every later record is then checked
 * against that layout, its cells turned into numbers, and the result appended to the list. Helpers
 * hand back an empty optional or a Refusal with a line and a reason, and objectListFromCsv turns a
 * refusal into an outcome with an empty list.
 */
#include "tools/MapImport.h"

#include "base/LetterCase.h"
#include "base/NumberReader.h"
#include "base/Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace gridward {

namespace {

// The values index both ColumnNames and ColumnPlaces, so the order here must match the order of
// the names.
enum class Column { Code, Object, X, Y };
constexpr std::array<std::string_view, 4> ColumnNames = {"code", "object", "x", "y"};
constexpr int Absent = -1;

// Where each column of interest stands in a record, Absent when the header lacks it.
using ColumnPlaces = std::array<int, ColumnNames.size()>;

// Returned inside an optional by findColumns and takeRecord, where an empty optional means
// success.
struct Refusal {
    int line = 0;
    std::string reason;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal number (sign, digits, point, exponent) filling the whole text.
std::optional<double> decimalNumber(std::string_view text) {
    // from_chars takes no leading plus, so it is dropped here. Without the test for a minus after
    // it, "+-5" would read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string_view::npos) {
        return std::nullopt; // also keeps out inf, nan and hexadecimal forms
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    // from_chars leaves value untouched in this case, so it would still be 0 for "1e400"; the
    // result has to be found another way.
    if (error == std::errc::result_out_of_range) {
        // A number all the same: too small reads as 0, as the editor reads it; too
        // large as an infinity, which every range refuses.
        std::optional<float> read = numericValue(text);
        return read ? static_cast<double>(*read) : text.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

int place(const ColumnPlaces& places, Column column) {
    return places[static_cast<std::size_t>(column)];
}

// Header names are trimmed and lower-cased before the comparison, so ColumnNames must stay in
// lower case, and "Code" beside "CODE" counts as a repeat. For the header
// "index,object,code,x,y,description" places becomes {2, 1, 3, 4}, in the order of Column; index
// and description match nothing and are passed over.
std::optional<Refusal> findColumns(const CsvRecord& header, ColumnPlaces& places) {
    places.fill(Absent);
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        std::string name = lowerCased(trimmed(header.fields[i]));
        for (std::size_t c = 0; c < ColumnNames.size(); ++c) {
            if (name != ColumnNames[c]) {
                continue;
            }
            if (places[c] != Absent) {
                return Refusal{header.line, "the column " + name + " appears twice"};
            }
            places[c] = static_cast<int>(i);
        }
    }
    if (place(places, Column::Code) == Absent && place(places, Column::Object) == Absent) {
        return Refusal{header.line, "the header has neither a code nor an object column"};
    }
    for (Column c : {Column::X, Column::Y}) {
        if (place(places, c) == Absent) {
            return Refusal{header.line, "the header has no " +
                                            std::string(ColumnNames[static_cast<std::size_t>(c)]) +
                                            " column"};
        }
    }
    return std::nullopt;
}

// The text of a column in a record; empty when the header lacks the column.
std::string_view cell(const CsvRecord& record, const ColumnPlaces& places, Column column) {
    int i = place(places, column);
    // A missing column and a blank cell both give empty text, so codeOfCells treats them alike.
    // The index has no bounds check here: takeRecord must have compared the field count with the
    // header's first.
    return i == Absent ? std::string_view() : trimmed(record.fields[static_cast<std::size_t>(i)]);
}

std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

// A whole number from a cell, or the reason it is not one. Values far out of any
// range are capped, so they still read as out of range.
std::optional<long> wholeNumber(std::string_view text, std::string_view what, std::string& why) {
    auto value = decimalNumber(text);
    if (!value) {
        why = std::string(what) + " " + quoted(text) + " is not a number";
        return std::nullopt;
    }
    if (*value != std::floor(*value)) {
        why = std::string(what) + " " + quoted(text) + " is not a whole number";
        return std::nullopt;
    }
    // The clamp must come before the cast, since converting an infinity or a huge double to long
    // is undefined. An infinity equals its own floor and so gets this far: "1e400" becomes
    // 1000000, which the callers' range checks refuse.
    constexpr double Cap = 1e6;
    return static_cast<long>(std::clamp(*value, -Cap, Cap));
}

// Accepts a code, an object number or both, and gives the code. An empty cell leaves its optional
// empty, while a cell that is not a whole number ends the work with the reason in why.
std::optional<float> codeOfCells(std::string_view codeText, std::string_view objectText,
                                 const ObjectCatalogue& catalogue, std::string& why) {
    std::optional<long> code;
    std::optional<long> number;
    // This tests whether a number was read, not its value, so a 0 passes and gets its own message
    // below.
    if (!codeText.empty() && !(code = wholeNumber(codeText, "code", why))) {
        return std::nullopt;
    }
    if (!objectText.empty() && !(number = wholeNumber(objectText, "object", why))) {
        return std::nullopt;
    }
    if (!code && !number) {
        why = "neither a code nor an object number is given";
        return std::nullopt;
    }
    if (code && *code == 0) {
        why = "code 0 is not an object (it ends the list in a map file)";
        return std::nullopt;
    }
    if (code && (*code < 1 || *code > 255)) {
        why = "code " + std::string(codeText) + " is out of range 1 to 255";
        return std::nullopt;
    }
    // Object 0 is let through when a code stands beside it, because mapCsvText writes 0 for a code
    // the catalogue does not list. The comparison with numberOfCode below then decides whether the
    // two agree.
    bool numberListed = number && *number >= 1 && *number <= catalogue.entryCount;
    if (number && !numberListed && !(code && *number == 0)) {
        why = "object " + std::string(objectText) + " is not in the catalogue (1 to " +
              std::to_string(catalogue.entryCount) + ")";
        return std::nullopt;
    }
    if (!code) {
        // With no code there must be a number, and the checks above have kept it within 1 to
        // entryCount, so the index is in range.
        return static_cast<float>(catalogue.codeOfNumber[static_cast<std::size_t>(*number)]);
    }
    int numberOfCode = catalogue.numberOfCode[static_cast<std::size_t>(*code)];
    if (number && *number != numberOfCode) {
        why = "code " + std::to_string(*code) + " is object " + std::to_string(numberOfCode) +
              ", not object " + std::to_string(*number);
        return std::nullopt;
    }
    return static_cast<float>(*code);
}

// A coordinate as the editor takes it: read, narrowed to float, from 0 to 255.
std::optional<float> coordinateOfCell(std::string_view text, std::string_view what,
                                      std::string& why) {
    auto value = decimalNumber(text);
    if (!value) {
        why = text.empty() ? std::string(what) + " is missing"
                           : std::string(what) + " " + quoted(text) + " is not a number";
        return std::nullopt;
    }
    // Narrowing comes before the range test, so the test sees the value that is stored: 255.000001
    // becomes 255 as a float and is accepted.
    float narrowed = static_cast<float>(*value);
    if (!std::isfinite(narrowed) || narrowed < 0 || narrowed > 255) {
        why = std::string(what) + " " + std::string(text) + " is out of range 0 to 255";
        return std::nullopt;
    }
    return narrowed;
}

std::optional<Refusal> takeRecord(const CsvRecord& record, std::size_t width,
                                  const ColumnPlaces& places, const ObjectCatalogue& catalogue,
                                  ObjectList& list) {
    // This must stay ahead of the cell lookups, which use the header's positions as indexes into
    // this record.
    if (record.fields.size() != width) {
        return Refusal{record.line, "the line has " + std::to_string(record.fields.size()) +
                                        " fields, the header " + std::to_string(width)};
    }
    if (list.count == FileEntryLimit) {
        return Refusal{record.line, "more than " + std::to_string(FileEntryLimit) +
                                        " objects (a map file holds " +
                                        std::to_string(FileEntryLimit) + ")"};
    }
    std::string why;
    auto code = codeOfCells(cell(record, places, Column::Code),
                            cell(record, places, Column::Object), catalogue, why);
    // Each step runs only if the one before gave a value, so why keeps the first reason and an
    // empty y stands for a failure of any of the three.
    auto x = code ? coordinateOfCell(cell(record, places, Column::X), "x", why) : std::nullopt;
    auto y = x ? coordinateOfCell(cell(record, places, Column::Y), "y", why) : std::nullopt;
    if (!y) {
        return Refusal{record.line, why};
    }
    // Entries are numbered from 1, so the count is raised first and then names the new entry's
    // place.
    list.count += 1;
    list.entry(list.count) = MapObject{*code, *x, *y};
    return std::nullopt;
}

} // namespace

ImportOutcome objectListFromCsv(CsvStream& stream, const ObjectCatalogue& catalogue) {
    ImportOutcome outcome;
    // Setting the count to 0 drops the entries taken before the refusal, so no caller sees half a
    // map.
    auto refuse = [&outcome, &stream](Refusal refusal) {
        outcome.readError = stream.readError();
        outcome.faultLine = refusal.line;
        outcome.reason = std::move(refusal.reason);
        outcome.list.count = 0;
        return outcome;
    };
    // A failed read without a fault also gets the header message. The outcome's readError tells
    // the two apart, which is why runImport looks at it before the reason.
    auto streamRefusal = [&stream]() {
        return stream.fault() ? Refusal{stream.fault()->line, stream.fault()->reason}
                              : Refusal{1, "there is no header line"};
    };
    std::optional<CsvRecord> header = stream.next();
    if (!header) {
        return refuse(streamRefusal());
    }
    ColumnPlaces places{};
    if (auto refusal = findColumns(*header, places)) {
        return refuse(*refusal);
    }
    const std::size_t width = header->fields.size();
    // Records are taken as they come, so the first one past what a map holds ends the read.
    while (auto record = stream.next()) {
        if (auto refusal = takeRecord(*record, width, places, catalogue, outcome.list)) {
            return refuse(*refusal);
        }
    }
    // The loop above ends in the same way at the end of the text and on a failure, so only this
    // check keeps a cut-off CSV from passing as a complete map.
    if (stream.fault() || stream.readError()) {
        return refuse(streamRefusal());
    }
    return outcome;
}

ImportOutcome objectListFromCsv(std::string_view text, const ObjectCatalogue& catalogue) {
    CsvStream stream(textSource(text));
    return objectListFromCsv(stream, catalogue);
}

} // namespace gridward
