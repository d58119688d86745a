#pragma once

#include <string_view>

namespace gridward {

struct App;

inline constexpr int RowsPerPage = 50;
// Printed row: the list row five columns further right.
inline constexpr std::string_view PrintRowTemplate =
    "      ###  ###  \\                             \\   ###   ###    \\\\: \\\\ \\\\ \\\\";
// Page header of the printout: file name (33) and page number.
inline constexpr std::string_view PageHeaderTemplate =
    "\\                               \\   WR-WPA Mapfile Scenery Editor -- Page #";
inline constexpr std::string_view PrintColumnHeader =
    "      IDX  OBJ  DESCRIPTION                        X     Y         FILE    ";
inline constexpr std::string_view PrintRuleLine =
    "      ---  ---  -------------------------------   ---   ---    ------------";
inline constexpr std::string_view PrintingMessage = " Printing in progress...";
inline constexpr char FormFeed = 12;

// P: the whole list on the printer in pages of 50 rows; the first failure is shown.
void printMapList(App& app);

} // namespace gridward
