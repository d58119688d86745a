#pragma once

#include <array>
#include <cstddef>
#include <functional>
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

// Where a CSV stream takes its bytes from: puts up to size bytes at buffer and returns
// how many, 0 at the end, or minus an errno when the read fails.
using CsvSource = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

inline constexpr std::size_t CsvRecordLimit = 65536; // bytes one record may span
inline constexpr int CsvEmptyLineLimit = 65536;      // empty lines in a row before a record

// Reads CSV one record at a time from a source, holding no more than one record and a
// small buffer, so memory stays small whatever the input. Fields are split by commas,
// records by CR LF, LF or CR; a field may be quoted, with "" for a quote inside it and
// line breaks kept. A byte order mark at the start and empty lines between records are
// skipped. A record longer than CsvRecordLimit is a fault.
class CsvStream {
  public:
    explicit CsvStream(CsvSource source);

    // The next record; nullopt at the end, at a fault, or when a read failed.
    std::optional<CsvRecord> next();
    // Set when the text is not well-formed CSV.
    const std::optional<CsvFault>& fault() const { return fault_; }
    // The errno of a failed read, 0 when none failed.
    int readError() const { return readError_; }

  private:
    bool ensure(std::size_t count);
    bool atEnd() { return !ensure(1); }
    char peek() const { return buffer_[pos_]; }
    bool advance();
    bool takeLineBreak(std::string* kept = nullptr);
    std::optional<CsvFault> quotedField(std::string& field, int recordLine);
    std::optional<CsvFault> plainField(std::string& field, int recordLine);
    std::optional<CsvFault> record(CsvRecord& out);
    void skipByteOrderMark();

    CsvSource source_;
    std::array<char, 4096> buffer_{};
    std::size_t pos_ = 0;         // next unread byte of buffer_
    std::size_t size_ = 0;        // bytes held in buffer_
    std::size_t recordBytes_ = 0; // bytes the current record has taken so far
    int line_ = 1;
    bool ended_ = false;    // the source has nothing more
    bool finished_ = false; // no more records: end, fault or read failure
    bool started_ = false;  // the byte order mark has been looked for
    std::optional<CsvFault> fault_;
    int readError_ = 0;
};

// A source that gives the bytes of text, which must outlive it.
CsvSource textSource(std::string_view text);

// Reads a whole CSV text with a CsvStream.
CsvTable parseCsv(std::string_view text);

// A field as CSV writes it: quoted, with quotes doubled, when it holds a comma, a
// quote, a line break or blanks at either end; otherwise as it is.
std::string csvField(std::string_view text);

// A record of fields joined by commas and ended by CR LF.
std::string csvRecord(std::initializer_list<std::string_view> fields);

} // namespace gridward
