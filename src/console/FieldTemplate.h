#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace gridward {

// A value for a template field: a number for a run of '#', a text for "\  \".
using TemplateValue = std::variant<double, std::string_view>;

// Row of the list window: IDX, OBJ, DESCRIPTION, X, Y, then offset and three bytes in hex.
inline constexpr std::string_view RowTemplate =
    " ###  ###  \\                             \\   ###   ###    \\\\: \\\\ \\\\ \\\\";
// Printed row: the list row five columns further right.
inline constexpr std::string_view PrintRowTemplate =
    "      ###  ###  \\                             \\   ###   ###    \\\\: \\\\ \\\\ \\\\";
// Page header of the printout: file name (33) and page number.
inline constexpr std::string_view PageHeaderTemplate =
    "\\                               \\   WR-WPA Mapfile Scenery Editor -- Page #";
// Row of the object list screen: [code]  number description.
inline constexpr std::string_view ObjectRowTemplate = "[\\\\]  ## \\                            \\";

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
