// The fuzz check of reading typed answers as numbers.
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

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A plain range test, free of the locale and valid for negative char values, which std::isdigit
// does not accept.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Infinity and NaN become no value. Since -0 equals 0, the comparison also turns it into +0, which
// the bytewise comparison in checkNumberInput depends on.
std::optional<float> finite(float value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value == 0.0f ? 0.0f : value;
}

// The decimal reading: with every blank taken out, the longest prefix of the form
// [sign] digits [. digits] [E|D [sign] digits], converted by the C library.
std::optional<float> decimalValue(std::string_view answer) {
    // As an example, " - 1 2.5d+0 1x" becomes "-12.5d+01x"; the sign is set aside, clean ends as
    // "012.5e+01", the x is ignored, and the result is -125.
    std::string text;
    for (char c : answer) {
        if (!isBlank(c)) {
            text.push_back(c);
        }
    }
    std::size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    // The leading 0 gives ".5" a digit before its point and does not change other numbers.
    std::string clean = "0";
    bool anyDigit = false;
    bool point = false;
    for (; p < text.size(); ++p) {
        if (isDigit(text[p])) {
            anyDigit = true;
            clean.push_back(text[p]);
        } else if (text[p] == '.' && !point) {
            point = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    // An empty answer, a lone sign or point, and plain text all read as 0 rather than as no value.
    if (!anyDigit) {
        return 0.0f;
    }
    // strchr also finds the terminating null of its string, so a zero byte in the answer has to be
    // ruled out separately.
    if (p < text.size() && std::strchr("eEdD", text[p]) != nullptr && text[p] != '\0') {
        std::size_t q = p + 1;
        std::string exponent = "e";
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) {
            exponent.push_back(text[q]);
            ++q;
        }
        const std::size_t digitsAt = q;
        while (q < text.size() && isDigit(text[q])) {
            exponent.push_back(text[q]);
            ++q;
        }
        // An exponent mark without digits is dropped whole: "12e+" reads as 12.
        if (q > digitsAt) {
            clean += exponent;
        }
    }
    // Straight to float: the exact value is rounded once.
    const float value = std::strtof(clean.c_str(), nullptr);
    return finite(negative ? -value : value);
}

// The &H and &O readings, where the value is small enough to hold exactly; otherwise
// only whether a value is there: a value of 128 bits or more is out of range.
std::string checkPowerOfTwoValue(std::string_view digits, int base,
                                 const std::optional<float>& value) {
    const int bitsPerDigit = base == 16 ? 4 : 3;
    // Leading zeros are skipped so that the first digit counted is the highest one that matters;
    // otherwise they would inflate bits.
    std::size_t at = 0;
    while (at < digits.size() && digits[at] == '0') {
        ++at;
    }
    std::uint64_t exact = 0;
    int bits = 0;
    bool fits = true;
    for (; at < digits.size(); ++at) {
        const char c = digits[at];
        int d = -1;
        if (isDigit(c)) {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        }
        // The first character that is no digit of this base ends the number, a blank or an 8 in
        // octal included. With no digits at all, exact stays 0 and the expected value is 0.
        if (d < 0 || d >= base) {
            break;
        }
        // The top digit adds just the bits it needs and each later one a full digit's worth: hex
        // 1F has 1 + 4 = 5 bits, octal 17 has 1 + 3 = 4.
        if (bits == 0) {
            bits = d == 0 ? 0 : static_cast<int>(std::bit_width(static_cast<unsigned>(d)));
        } else {
            bits += bitsPerDigit;
        }
        // Tested before the multiplication, which would wrap. Once fits is false, exact is no
        // longer used, but the loop goes on to count bits.
        if (exact > (UINT64_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) {
            fits = false;
        }
        exact = exact * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (fits) {
        const std::optional<float> expected = finite(static_cast<float>(exact));
        if (value != expected) {
            return "a &H/&O answer of value " + std::to_string(exact) + " read wrong";
        }
    } else if (bits > 128 && value.has_value()) {
        return "a &H/&O answer of " + std::to_string(bits) + " bits gave a value";
    } else if (bits < 128 && !value.has_value()) {
        return "a &H/&O answer of " + std::to_string(bits) + " bits gave no value";
    }
    return {};
}

// The answer in double quotes, bytes outside printable ASCII as \xNN, cut at 60 bytes.
std::string describeAnswer(std::string_view answer) {
    std::string out(1, '"');
    // The unsigned char keeps bytes from 128 up positive, so they fail the printable test and show
    // as two hex digits.
    for (unsigned char c : answer.substr(0, 60)) {
        if (c >= 32 && c < 127) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    out += '"';
    return out;
}

} // namespace

std::string checkNumberInput(FuzzInput input) {
    const std::string_view answer(reinterpret_cast<const char*>(input.data()), input.size());
    const std::optional<float> value = numericValue(answer);
    if (value && (!std::isfinite(*value) || (*value == 0.0f && std::signbit(*value)))) {
        return describeAnswer(answer) + " gave a value that is not finite or -0";
    }
    // A second reading of the same answer must agree bit for bit, which would expose state carried
    // over between calls.
    const std::optional<float> again = numericValue(answer);
    if (value.has_value() != again.has_value() ||
        (value && std::memcmp(&*value, &*again, sizeof(float)) != 0)) {
        return describeAnswer(answer) + " read twice gave two values";
    }
    std::size_t at = 0;
    // Only leading blanks are skipped here, to find a possible &. decimalValue gets the whole
    // answer and drops blanks everywhere itself.
    while (at < answer.size() && isBlank(answer[at])) {
        ++at;
    }
    std::string failure;
    if (at < answer.size() && answer[at] == '&') {
        ++at;
        // Octal is the default and its letter is optional: &17 and &O17 are both 15, while &H17 is
        // 23.
        int base = 8;
        if (at < answer.size() && (answer[at] == 'H' || answer[at] == 'h')) {
            base = 16;
            ++at;
        } else if (at < answer.size() && (answer[at] == 'O' || answer[at] == 'o')) {
            ++at;
        }
        failure = checkPowerOfTwoValue(answer.substr(at), base, value);
    } else {
        const std::optional<float> expected = decimalValue(answer);
        // Presence is compared first, so both values exist when memcmp looks at them. Comparing
        // bytes demands the same rounding, with no tolerance.
        if (expected.has_value() != value.has_value() ||
            (value && std::memcmp(&*value, &*expected, sizeof(float)) != 0)) {
            failure = "read as " + (value ? std::to_string(*value) : std::string("nothing")) +
                      " instead of " +
                      (expected ? std::to_string(*expected) : std::string("nothing"));
        }
    }
    return failure.empty() ? failure : describeAnswer(answer) + ": " + failure;
}

} // namespace gridward
