// The fuzz check of filling the field templates.
#include "support/FuzzByteReader.h"
#include "support/FuzzChecks.h"

#include "app/Program.h"
#include "base/FieldTemplate.h"
#include "base/NumberReader.h"
#include "console/Console.h"
#include "editor/App.h"
#include "editor/ListWindow.h"
#include "editor/ObjectListScreen.h"
#include "editor/PrintMapList.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"
#include "support/SessionChecks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace gridward {

namespace {

// The kind decides which alternative of a TemplateValue is read: expectedField takes a double for
// Number and a string_view for Text.
enum class Kind { Number, Text };

// Columns count from 1, so a field begins at offset column - 1 of the template text. Column 7 with
// width 3 covers offsets 6 to 8, and the literals go on at offset 9.
struct FieldSpot {
    Kind kind;
    std::size_t column; // first column, from 1
    std::size_t width;
};

// The fields stand in ascending column order without overlap, because expectedLine subtracts
// offsets as unsigned numbers. The list must not be empty, as it is indexed modulo its size.
struct SystemTemplate {
    std::string_view text;
    std::vector<FieldSpot> fields;
};

// The system's templates with their fields as the layout gives them.
const std::array<SystemTemplate, 4>& systemTemplates() {
    // Built once and kept for the whole run, so references to its elements stay valid. The
    // position in the array is the template number that a failure message shows. The columns are
    // written out apart from the template text, so a changed layout has to be changed here too.
    static const std::array<SystemTemplate, 4> templates{{
        {RowTemplate,
         {{Kind::Number, 2, 3},
          {Kind::Number, 7, 3},
          {Kind::Text, 12, 31},
          {Kind::Number, 46, 3},
          {Kind::Number, 52, 3},
          {Kind::Text, 59, 2},
          {Kind::Text, 63, 2},
          {Kind::Text, 66, 2},
          {Kind::Text, 69, 2}}},
        {PrintRowTemplate,
         {{Kind::Number, 7, 3},
          {Kind::Number, 12, 3},
          {Kind::Text, 17, 31},
          {Kind::Number, 51, 3},
          {Kind::Number, 57, 3},
          {Kind::Text, 64, 2},
          {Kind::Text, 68, 2},
          {Kind::Text, 71, 2},
          {Kind::Text, 74, 2}}},
        {PageHeaderTemplate, {{Kind::Text, 1, 33}, {Kind::Number, 75, 1}}},
        {ObjectRowTemplate, {{Kind::Text, 2, 2}, {Kind::Number, 7, 2}, {Kind::Text, 10, 30}}},
    }};
    return templates;
}

// A braced list has its length fixed when the code is compiled, so each count of values needs its
// own call. The default case reads v[11] and therefore needs at least twelve values; a thirteenth
// would be left out.
std::string formatValues(std::string_view t, const std::vector<TemplateValue>& v) {
    switch (v.size()) {
    case 0:
        return formatWithTemplate(t, {});
    case 1:
        return formatWithTemplate(t, {v[0]});
    case 2:
        return formatWithTemplate(t, {v[0], v[1]});
    case 3:
        return formatWithTemplate(t, {v[0], v[1], v[2]});
    case 4:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3]});
    case 5:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4]});
    case 6:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5]});
    case 7:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    case 8:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    case 9:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    case 10:
        return formatWithTemplate(t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
    case 11:
        return formatWithTemplate(
            t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]});
    default:
        return formatWithTemplate(
            t, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]});
    }
}

// Must agree with the longest list in formatValues. Twelve is more than the nine fields of the
// longest template, so even that one is started a second time.
constexpr std::size_t MaxTemplateValues = 12;

// The digits of v rounded half away from zero, "-" in front of a negative v.
std::string numberText(double v) {
    // The sign is taken before rounding, so -0.3 gives "-0", while -0.0 is not below zero and
    // gives "0".
    std::string text = v < 0 ? "-" : "";
    if (std::isnan(v)) {
        return text + "nan";
    }
    if (std::isinf(v)) {
        return text + "inf";
    }
    // The largest double has 309 digits before the point, so 400 characters hold every finite
    // value and the ending null.
    std::vector<char> digits(400);
    // std::round settles the halves first, since %.0f alone would usually round them to even: 2.5
    // becomes 3 here, not 2. The sign is already in text, hence fabs.
    std::snprintf(digits.data(), digits.size(), "%.0f", std::fabs(std::round(v)));
    return text + digits.data();
}

// Numbers stand at the right of their field and texts at the left. std::get throws when the value
// is not of the field's kind, so this must not be called for mixed kinds.
std::string expectedField(const FieldSpot& field, const TemplateValue& value) {
    if (field.kind == Kind::Number) {
        const std::string text = numberText(std::get<double>(value));
        // A number that is too wide is not cut but makes the line longer: 1234 in a field of 3
        // gives "%1234", five characters.
        if (text.size() > field.width) {
            return "%" + text;
        }
        return std::string(field.width - text.size(), ' ') + text;
    }
    std::string text{std::get<std::string_view>(value)};
    // Pads a short text with blanks and cuts a long one, counted in bytes.
    text.resize(field.width, ' ');
    return text;
}

// The line of a system template: literals up to each field, the field, and after the
// last value the literals up to the next field or the end; past the last field the
// template starts again.
std::string expectedLine(const SystemTemplate& t, const std::vector<TemplateValue>& values) {
    std::string line;
    // An offset into the template text, not into the line, which may have grown through a number
    // too wide for its field.
    std::size_t pos = 0;
    const std::size_t fields = t.fields.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const FieldSpot& field = t.fields[i % fields];
        // Starting again first writes the literals after the last field. With two fields this
        // happens before the third value, the fifth and so on.
        if (i > 0 && i % fields == 0) {
            line.append(t.text.substr(pos));
            pos = 0;
        }
        line.append(t.text.substr(pos, field.column - 1 - pos));
        line += expectedField(field, values[i]);
        pos = field.column - 1 + field.width;
    }
    // The next field, or after the template's last field its end: no wrap without a value.
    const std::size_t next = values.size() % fields;
    // With three fields and four values, next is 1, so the literals run up to the second field.
    // With three values next is 0 and the rest of the template follows. Without values only the
    // literals before the first field are written.
    const std::size_t end = values.empty() || next != 0 ? t.fields[next].column - 1 : t.text.size();
    line.append(t.text.substr(pos, end >= pos ? end - pos : 0));
    return line;
}

// The first byte picks a range: whatever the reader's number() gives, eighths from 0 to 255.875,
// quarters from -128 to 127.75, or a 16-bit integer plus a half. Each value of the last group lies
// midway between two integers, so it tests the rounding: -2.5 must become -3.
double fuzzedNumber(ByteReader& in) {
    switch (in.byte() % 4) {
    case 0:
        return in.number();
    case 1:
        return double(in.byte()) + double(in.byte() % 8) * 0.125;
    case 2:
        return double(int(in.byte()) - 128) + double(in.byte() % 4) * 0.25;
    default:
        return double(std::int16_t(in.word())) + 0.5;
    }
}

// Returns an empty string when hexByte holds its rules, otherwise the text of the failure.
std::string checkHexByte(double v) {
    const std::string hex = hexByte(v);
    // The casts keep isxdigit within its domain for bytes above 127. The islower calls need none,
    // as they are reached only after both characters have proved to be hex digits.
    if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[1])) || std::islower(hex[0]) ||
        std::islower(hex[1])) {
        return "hexByte gave \"" + hex + "\"";
    }
    // Finite values of 2^52 and above are checked only for their form, two upper-case hex digits.
    if (std::isfinite(v) && std::fabs(v) < 0x1p52) {
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02X", static_cast<unsigned>(byteOfValue(v)));
        if (hex != expected) {
            return "hexByte(" + std::to_string(v) + ") gave " + hex + ", not " + expected;
        }
    } else if (!std::isfinite(v) && hex != "00") {
        return "hexByte of a value that is not finite gave " + hex;
    }
    return {};
}

} // namespace

// Returns an empty string when the input passes. The low two bits of the first byte choose the
// template and its top bit allows mixed kinds, so 0x82 means template 2 with mixed kinds.
std::string checkTemplateInput(FuzzInput input) {
    ByteReader in(input);
    const std::uint8_t choice = in.byte();
    const SystemTemplate& t = systemTemplates()[choice % 4];
    const bool mixedKinds = (choice & 0x80) != 0;
    const std::size_t count = in.byte() % (MaxTemplateValues + 1);
    std::vector<std::string> texts; // owns the text values
    // Needed for the views in values: a growing vector would move its strings, and a short string
    // may keep its characters inside itself, so earlier views would dangle.
    texts.reserve(count);
    std::vector<TemplateValue> values;
    for (std::size_t i = 0; i < count; ++i) {
        Kind kind = t.fields[i % t.fields.size()].kind;
        // The extra byte is taken only in mixed mode, so the top bit of choice also changes how
        // the later bytes are read.
        if (mixedKinds && (in.byte() & 1) != 0) {
            kind = kind == Kind::Number ? Kind::Text : Kind::Number;
        }
        if (kind == Kind::Number) {
            const double v = fuzzedNumber(in);
            if (std::string failure = checkHexByte(v); !failure.empty()) {
                return failure;
            }
            values.emplace_back(v);
        } else {
            // Up to 47 bytes, more than the widest text field of 33, so both padding and cutting
            // occur.
            const FuzzInput bytes = in.take(in.byte() % 48);
            texts.emplace_back(bytes.begin(), bytes.end());
            values.emplace_back(std::string_view(texts.back()));
        }
    }
    const std::string line = formatValues(t.text, values);
    // A second call with equal arguments shows up any state kept between calls.
    if (formatValues(t.text, values) != line) {
        return "the same values gave two lines";
    }
    if (mixedKinds) {
        return {}; // the callers never mix kinds; it only must not fail
    }
    const std::string expected = expectedLine(t, values);
    if (line != expected) {
        return "template " + std::to_string(choice % 4) + " with " + std::to_string(count) +
               " values gave \"" + line + "\" instead of \"" + expected + "\"";
    }
    return {};
}

} // namespace gridward
