#include "base/NumberReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace gridward {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Value of a hex or octal digit in the given base, or -1 when it is none.
int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    }
    return value < base ? value : -1;
}

// Largest shift worth counting: anything past it is far beyond double range.
constexpr long ShiftCap = 1L << 20;

// Reads hex (4 bits a digit) or octal (3 bits a digit) digits from pos, no blanks skipped.
// The first 60-odd bits are kept exactly; further digits only scale the value, and a
// nonzero one among them is kept as a sticky bit, so the one conversion to float rounds
// correctly (through a double it could round twice). Infinity when too large for a float.
float readPowerOfTwoDigits(std::string_view text, std::size_t pos, int base) {
    const int bitsPerDigit = base == 16 ? 4 : 3;
    const int fullAt = 64 - bitsPerDigit; // mantissa has no room for another digit past this
    std::uint64_t mantissa = 0;
    long shift = 0;
    bool sticky = false;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        if (digit < 0) {
            break;
        }
        if ((mantissa >> fullAt) == 0) {
            mantissa = mantissa * static_cast<std::uint64_t>(base) + static_cast<unsigned>(digit);
        } else {
            if (shift < ShiftCap) {
                shift += bitsPerDigit;
            }
            sticky = sticky || digit != 0;
        }
    }
    if (sticky) {
        mantissa |= 1u; // at least 61 significant bits here, so bit 0 lies below the rounding bit
    }
    return std::ldexp(static_cast<float>(mantissa), static_cast<int>(shift));
}

// The decimal form, blanks skipped anywhere. The characters that count are gathered into a
// clean buffer and converted once, straight to the nearest float (ties to even): reading a
// double first would round twice, and a value just outside a bound could land on it.
// Infinity when too large for a float.
float readDecimal(std::string_view text, std::size_t pos) {
    std::string buffer;
    buffer.reserve(text.size() - pos + 2);
    const auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos])) {
            ++pos;
        }
    };

    bool negative = false;
    skipBlanks();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Mantissa: digits with at most one point. The place of the first nonzero digit is
    // tracked too, to tell a too large value from a too small one.
    bool anyDigit = false;
    bool seenPoint = false;
    bool seenNonzero = false;
    long integerDigitsAfterNonzero = 0;
    long zerosAfterPoint = 0;
    for (;;) {
        skipBlanks();
        if (pos >= text.size()) {
            break;
        }
        const char c = text[pos];
        if (isDigit(c)) {
            anyDigit = true;
            seenNonzero = seenNonzero || c != '0';
            if (seenNonzero && !seenPoint && integerDigitsAfterNonzero < ShiftCap) {
                ++integerDigitsAfterNonzero;
            }
            if (!seenNonzero && seenPoint && zerosAfterPoint < ShiftCap) {
                ++zerosAfterPoint;
            }
            buffer.push_back(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            buffer.push_back(c);
        } else {
            break;
        }
        ++pos;
    }
    if (!anyDigit || !seenNonzero) {
        return 0.0f; // nothing read, a lone sign or point, or a zero mantissa
    }
    // 1 for a number whose first nonzero digit is the units digit, 0 for the tenths, and so on.
    const long leadingPlace =
        integerDigitsAfterNonzero > 0 ? integerDigitsAfterNonzero : -zerosAfterPoint;

    // Exponent: E or D, an optional sign, digits. Without digits it is not part of the number.
    long exponent = 0;
    skipBlanks();
    if (pos < text.size() &&
        (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
        ++pos;
        skipBlanks();
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        bool anyExponentDigit = false;
        for (;;) {
            skipBlanks();
            if (pos >= text.size() || !isDigit(text[pos])) {
                break;
            }
            anyExponentDigit = true;
            if (exponent < ShiftCap) {
                exponent = exponent * 10 + (text[pos] - '0');
            }
            ++pos;
        }
        if (anyExponentDigit) {
            exponent = negativeExponent ? -exponent : exponent;
            buffer.push_back('e');
            buffer += std::to_string(exponent);
        }
    }

    float value = 0.0f;
    const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large becomes infinity (out of range); too small is zero.
        value = leadingPlace + exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return negative ? -value : value;
}

// The value, or nullopt when it is not finite.
std::optional<float> finiteValue(float value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value == 0.0f ? 0.0f : value; // no negative zero
}

} // namespace

std::optional<float> numericValue(std::string_view answer) {
    std::size_t pos = 0;
    while (pos < answer.size() && isBlank(answer[pos])) {
        ++pos;
    }
    if (pos < answer.size() && answer[pos] == '&') {
        ++pos;
        if (pos < answer.size() && (answer[pos] == 'H' || answer[pos] == 'h')) {
            return finiteValue(readPowerOfTwoDigits(answer, pos + 1, 16));
        }
        if (pos < answer.size() && (answer[pos] == 'O' || answer[pos] == 'o')) {
            ++pos;
        }
        return finiteValue(readPowerOfTwoDigits(answer, pos, 8));
    }
    return finiteValue(readDecimal(answer, pos));
}

} // namespace gridward
