#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// One record of a CSV text with the line it starts on (1 = the first line).
struct CsvRecord {
    std::vector<std::string> fields;
    int line = 0;
};

// Why a CSV text could not be read, and where.
struct CsvFault {
    int line = 0;
    std::string reason;
};

struct CsvTable {
    std::vector<CsvRecord> records; // every record read before the first fault, header included
    std::optional<CsvFault> fault;  // set when the text is not well-formed CSV
};

// Reads a CSV text: fields split by commas, records by CR LF or LF; a field may be
// quoted, with "" for a quote inside it and line breaks kept. A byte order mark at
// the start and empty lines between records are skipped.
CsvTable parseCsv(std::string_view text);

// A field as CSV writes it: quoted, with quotes doubled, when it holds a comma, a
// quote, a line break or blanks at either end; otherwise as it is.
std::string csvField(std::string_view text);

// A record of fields joined by commas and ended by CR LF.
std::string csvRecord(std::initializer_list<std::string_view> fields);

} // namespace gridward
