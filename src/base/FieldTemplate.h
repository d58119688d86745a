#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace gridward {

// A value for a template field: a number for a run of '#', a text for "\  \".
using TemplateValue = std::variant<double, std::string_view>;

// Fills the fields of a template with values in order; see the system's layout rules.
// A number too wide for its field is written whole after a "%". A template without any
// field gives its text once. A number meeting a text field fills it with its digits; a
// text meeting a number field is right-aligned and cut to the field.
std::string formatWithTemplate(std::string_view fieldTemplate,
                               std::initializer_list<TemplateValue> values);

// Two upper-case hex digits of a value rounded ties to even, modulo 256 (-1 gives FF);
// "00" for a value that is not finite.
std::string hexByte(double value);

} // namespace gridward
