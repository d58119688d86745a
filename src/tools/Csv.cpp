/*
 * Parses CSV pulled in pieces from a source, and quotes fields for writing it. Each call of next()
 * passes over empty lines and then has record() read fields, quoted or plain, up to a line break
 * or the end of the input. Reading goes through atEnd(), which refills the buffer when it runs
 * dry, so peek() is valid only after atEnd() has returned false. Once finished_ is set, by the end
 * or a fault, next() yields nothing more.
 */
#include "tools/Csv.h"

#include <algorithm>
#include <cstring>

namespace gridward {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

CsvFault tooLong(int line) {
    return CsvFault{line, "the line is longer than " + std::to_string(CsvRecordLimit) + " bytes"};
}

} // namespace

CsvStream::CsvStream(CsvSource source) : source_(std::move(source)) {}

// Makes sure count bytes are buffered; false when the source ends first.
bool CsvStream::ensure(std::size_t count) {
    // Unread bytes move to the front to make room behind them for the next read. A source may give
    // fewer bytes than asked, hence the loop. count must stay within the buffer's size, as a full
    // buffer leaves no room to ask for more.
    while (size_ - pos_ < count) {
        if (ended_) {
            return false;
        }
        std::memmove(buffer_.data(), buffer_.data() + pos_, size_ - pos_);
        size_ -= pos_;
        pos_ = 0;
        const std::ptrdiff_t n = source_(buffer_.data() + size_, buffer_.size() - size_);
        // To the parser a failed read looks like the end of the text; readError() alone tells the
        // two apart.
        if (n <= 0) {
            ended_ = true;
            readError_ = n < 0 ? static_cast<int>(-n) : 0;
        } else {
            size_ += static_cast<std::size_t>(n);
        }
    }
    return true;
}

// Takes one byte; false when the record has grown past its limit.
bool CsvStream::advance() {
    // The byte is consumed even when the answer is false: byte 65536 of a record still passes, the
    // next one does not.
    ++pos_;
    return ++recordBytes_ <= CsvRecordLimit;
}

// Consumes a line break (CR LF, LF or a lone CR) if one is next, appending it to kept.
bool CsvStream::takeLineBreak(std::string* kept) {
    if (atEnd() || (peek() != '\n' && peek() != '\r')) {
        return false;
    }
    const bool carriageReturn = peek() == '\r';
    if (kept) {
        *kept += peek();
    }
    advance();
    // atEnd() may refill here, so a CR that was the last byte in the buffer still pairs with the
    // LF of the next read, and the two count as one line.
    if (carriageReturn && !atEnd() && peek() == '\n') {
        if (kept) {
            *kept += '\n';
        }
        advance();
    }
    ++line_;
    return true;
}

// Expects the opening quote to be next. The input "a""b" with its outer quotes gives a"b: a quote
// followed by another is text, any other quote closes the field.
std::optional<CsvFault> CsvStream::quotedField(std::string& field, int recordLine) {
    advance(); // opening quote
    for (;;) {
        if (atEnd()) {
            return CsvFault{recordLine, "a quoted field is not closed"};
        }
        // Tested before each turn, because the results of advance() in this loop are not looked
        // at.
        if (recordBytes_ >= CsvRecordLimit) {
            return tooLong(recordLine);
        }
        const char c = peek();
        if (c == '"') {
            advance();
            if (!atEnd() && peek() == '"') {
                field += '"';
                advance();
                continue;
            }
            break;
        }
        if (takeLineBreak(&field)) {
            continue;
        }
        field += c;
        advance();
    }
    // The delimiter stays unread for record(). This fault names the current line, which lies below
    // the record's first when the field held line breaks.
    if (!atEnd() && peek() != ',' && peek() != '\r' && peek() != '\n') {
        return CsvFault{line_, "text after the closing quote of a field"};
    }
    return std::nullopt;
}

std::optional<CsvFault> CsvStream::plainField(std::string& field, int recordLine) {
    while (!atEnd() && peek() != ',' && peek() != '\r' && peek() != '\n') {
        if (peek() == '"') {
            return CsvFault{line_, "a quote inside a field that is not quoted"};
        }
        field += peek();
        if (!advance()) {
            return tooLong(recordLine);
        }
    }
    return std::nullopt;
}

// A comma always promises another field, so "a," gives two fields, the second one empty.
std::optional<CsvFault> CsvStream::record(CsvRecord& out) {
    out.line = line_;
    recordBytes_ = 0;
    for (;;) {
        std::string field;
        auto fault = (!atEnd() && peek() == '"') ? quotedField(field, out.line)
                                                 : plainField(field, out.line);
        if (fault) {
            return fault;
        }
        out.fields.push_back(std::move(field));
        if (atEnd() || takeLineBreak()) {
            return std::nullopt;
        }
        if (!advance()) { // comma
            return tooLong(out.line);
        }
    }
}

// The result of ensure() does not matter: a text shorter than the mark just fails the comparison.
// The mark's bytes count towards no record.
void CsvStream::skipByteOrderMark() {
    started_ = true;
    ensure(ByteOrderMark.size());
    if (std::string_view(buffer_.data() + pos_, size_ - pos_).starts_with(ByteOrderMark)) {
        pos_ += ByteOrderMark.size();
    }
}

std::optional<CsvRecord> CsvStream::next() {
    if (!started_) {
        skipByteOrderMark();
    }
    int emptyLines = 0;
    while (!finished_ && !atEnd()) {
        if (takeLineBreak()) { // an empty line holds no record
            // The counter is local, so each record starts it afresh. takeLineBreak() has already
            // moved line_ past the empty line, hence the - 1.
            if (++emptyLines > CsvEmptyLineLimit) {
                fault_ = CsvFault{line_ - 1, "more than " + std::to_string(CsvEmptyLineLimit) +
                                                 " empty lines in a row"};
                finished_ = true;
            }
            continue;
        }
        CsvRecord record;
        // The local variable hides the method of the same name, so this-> is needed. A faulty
        // record is dropped whole, with the fields it already had.
        if ((fault_ = this->record(record))) {
            finished_ = true;
            return std::nullopt;
        }
        return record;
    }
    finished_ = true;
    return std::nullopt;
}

// The lambda keeps its own view and shortens it with each call, so once the text is used up it
// returns 0, which the stream takes as the end.
CsvSource textSource(std::string_view text) {
    return [text](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
        const std::size_t n = std::min(size, text.size());
        std::memcpy(buffer, text.data(), n);
        text.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    };
}

CsvTable parseCsv(std::string_view text) {
    CsvTable table;
    CsvStream stream(textSource(text));
    while (auto record = stream.next()) {
        table.records.push_back(std::move(*record));
    }
    table.fault = stream.fault();
    return table;
}

// For example, a "b" is written as "a ""b""".
std::string csvField(std::string_view text) {
    bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                 (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        return std::string(text);
    }
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
    return out;
}

// A flag rather than out.empty() decides on the comma, since the first field may be empty: the
// fields "" and "b" give ",b".
std::string csvRecord(std::initializer_list<std::string_view> fields) {
    std::string out;
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) {
            out += ',';
        }
        out += csvField(field);
        first = false;
    }
    out += "\r\n";
    return out;
}

} // namespace gridward
