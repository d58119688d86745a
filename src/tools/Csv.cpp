#include "tools/Csv.h"

namespace gridward {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Walks a CSV text one record at a time, counting lines.
struct CsvReader {
    std::string_view text;
    std::size_t pos = 0;
    int line = 1;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return text[pos]; }

    // Consumes a line break (CR LF, LF or a lone CR) if one is at pos.
    bool takeLineBreak() {
        if (atEnd()) {
            return false;
        }
        if (peek() == '\n') {
            ++pos;
        } else if (peek() == '\r') {
            ++pos;
            if (!atEnd() && peek() == '\n') {
                ++pos;
            }
        } else {
            return false;
        }
        ++line;
        return true;
    }

    std::optional<CsvFault> quotedField(std::string& field, int recordLine) {
        ++pos; // opening quote
        for (;;) {
            if (atEnd()) {
                return CsvFault{recordLine, "a quoted field is not closed"};
            }
            char c = peek();
            if (c == '"') {
                ++pos;
                if (!atEnd() && peek() == '"') {
                    field += '"';
                    ++pos;
                    continue;
                }
                break;
            }
            if (c == '\r' || c == '\n') {
                std::size_t from = pos;
                takeLineBreak();
                field.append(text.substr(from, pos - from));
                continue;
            }
            field += c;
            ++pos;
        }
        if (!atEnd() && peek() != ',' && peek() != '\r' && peek() != '\n') {
            return CsvFault{line, "text after the closing quote of a field"};
        }
        return std::nullopt;
    }

    std::optional<CsvFault> plainField(std::string& field) {
        while (!atEnd() && peek() != ',' && peek() != '\r' && peek() != '\n') {
            if (peek() == '"') {
                return CsvFault{line, "a quote inside a field that is not quoted"};
            }
            field += peek();
            ++pos;
        }
        return std::nullopt;
    }

    std::optional<CsvFault> record(CsvRecord& out) {
        out.line = line;
        for (;;) {
            std::string field;
            auto fault =
                (!atEnd() && peek() == '"') ? quotedField(field, out.line) : plainField(field);
            if (fault) {
                return fault;
            }
            out.fields.push_back(std::move(field));
            if (atEnd() || takeLineBreak()) {
                return std::nullopt;
            }
            ++pos; // comma
        }
    }
};

} // namespace

CsvTable parseCsv(std::string_view text) {
    CsvTable table;
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    CsvReader reader{text};
    while (!reader.atEnd()) {
        if (reader.takeLineBreak()) {
            continue; // an empty line holds no record
        }
        CsvRecord record;
        if (auto fault = reader.record(record)) {
            table.fault = std::move(fault);
            break;
        }
        table.records.push_back(std::move(record));
    }
    return table;
}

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
