#include "base/FieldTemplate.h"

#include "base/Rounding.h"

#include <array>
#include <charconv>
#include <cmath>

namespace gridward {

namespace {

enum class FieldKind { None, Number, Text };

struct Field {
    FieldKind kind = FieldKind::None;
    std::size_t width = 0; // characters the field takes in the template and the line
};

// The field that starts at pos, or FieldKind::None when the character there is a literal.
// A backslash without a closing backslash after its blanks is a literal.
Field fieldAt(std::string_view fieldTemplate, std::size_t pos) {
    if (fieldTemplate[pos] == '#') {
        std::size_t end = pos;
        while (end < fieldTemplate.size() && fieldTemplate[end] == '#') {
            ++end;
        }
        return {FieldKind::Number, end - pos};
    }
    if (fieldTemplate[pos] == '\\') {
        std::size_t end = pos + 1;
        while (end < fieldTemplate.size() && fieldTemplate[end] == ' ') {
            ++end;
        }
        if (end < fieldTemplate.size() && fieldTemplate[end] == '\\') {
            return {FieldKind::Text, end - pos + 1};
        }
    }
    return {};
}

bool hasField(std::string_view fieldTemplate) {
    for (std::size_t pos = 0; pos < fieldTemplate.size(); ++pos) {
        if (fieldAt(fieldTemplate, pos).kind != FieldKind::None) {
            return true;
        }
    }
    return false;
}

// Appends the literals from pos on and stops at the next field, which it returns. With
// wrap, the end of the template sends the scan back to its start; a template without any
// field then gives FieldKind::None, as does the end of the template without wrap.
Field appendLiteralsToField(std::string_view fieldTemplate, std::size_t& pos, std::string& line,
                            bool wrap) {
    for (;;) {
        const std::size_t start = pos;
        Field field;
        while (pos < fieldTemplate.size()) {
            field = fieldAt(fieldTemplate, pos);
            if (field.kind != FieldKind::None) {
                break;
            }
            ++pos;
        }
        line.append(fieldTemplate.substr(start, pos - start));
        if (field.kind != FieldKind::None || !wrap || !hasField(fieldTemplate)) {
            return field;
        }
        pos = 0;
    }
}

// Room for every digit of the largest double and a sign.
using NumberText = std::array<char, 320>;

// The digits of v rounded half away from zero, with "-" in front when v is negative;
// "inf" and "nan" for values that are not finite. Returns the length written.
std::size_t formatNumberText(double v, NumberText& text) {
    char* out = text.data();
    if (v < 0) {
        *out++ = '-';
    }
    const double magnitude = std::fabs(roundHalfAway(v));
    // A whole number of up to 15 digits, as every field of a map is, in integer digits: the
    // same text, without the cost of a double's conversion.
    constexpr double WholeDigitsLimit = 1e15;
    const auto result =
        magnitude < WholeDigitsLimit
            ? std::to_chars(out, text.data() + text.size(), static_cast<long long>(magnitude))
            : std::to_chars(out, text.data() + text.size(), magnitude, std::chars_format::fixed, 0);
    return static_cast<std::size_t>(result.ptr - text.data());
}

void appendPadded(std::string& line, std::string_view text, std::size_t width) {
    const std::size_t kept = text.size() < width ? text.size() : width;
    line.append(text.substr(0, kept));
    line.append(width - kept, ' ');
}

void appendRightAligned(std::string& line, std::string_view text, std::size_t width) {
    const std::size_t kept = text.size() < width ? text.size() : width;
    line.append(width - kept, ' ');
    line.append(text.substr(0, kept));
}

void appendNumberField(std::string& line, double v, std::size_t width) {
    NumberText buffer;
    const std::string_view text(buffer.data(), formatNumberText(v, buffer));
    if (text.size() > width) {
        line.push_back('%'); // too wide: written whole, marked, and the line grows
        line.append(text);
    } else {
        appendRightAligned(line, text, width);
    }
}

// A value of the other kind still fills its field: a number as its digits in a text field,
// a text right-aligned (and cut) in a number field.
void appendValue(std::string& line, const Field& field, const TemplateValue& value) {
    const double* number = std::get_if<double>(&value);
    const std::string_view* text = std::get_if<std::string_view>(&value);
    if (field.kind == FieldKind::Number) {
        if (number != nullptr) {
            appendNumberField(line, *number, field.width);
        } else {
            appendRightAligned(line, *text, field.width);
        }
        return;
    }
    if (text != nullptr) {
        appendPadded(line, *text, field.width);
    } else {
        NumberText buffer;
        appendPadded(line, std::string_view(buffer.data(), formatNumberText(*number, buffer)),
                     field.width);
    }
}

} // namespace

std::string formatWithTemplate(std::string_view fieldTemplate,
                               std::initializer_list<TemplateValue> values) {
    std::string line;
    line.reserve(fieldTemplate.size() + 8); // room for a "%" overflow or two
    std::size_t pos = 0;
    for (const TemplateValue& value : values) {
        const Field field = appendLiteralsToField(fieldTemplate, pos, line, true);
        if (field.kind == FieldKind::None) {
            return line; // a template without fields takes no values
        }
        appendValue(line, field, value);
        pos += field.width;
    }
    appendLiteralsToField(fieldTemplate, pos, line, false);
    return line;
}

std::string hexByte(double value) {
    unsigned byte = 0;
    if (std::fabs(value) < 0x1p52) {
        // Whole numbers as long; & 0xFF is the remainder modulo 256, also below zero.
        byte = static_cast<unsigned>(roundHalfEven(value) & 0xFF);
    } else if (std::isfinite(value)) {
        // Already whole; fmod is exact.
        double remainder = std::fmod(value, 256.0);
        if (remainder < 0) {
            remainder += 256.0;
        }
        byte = static_cast<unsigned>(remainder);
    }
    constexpr std::string_view Digits = "0123456789ABCDEF";
    return {Digits[byte >> 4], Digits[byte & 0xFu]};
}

} // namespace gridward
