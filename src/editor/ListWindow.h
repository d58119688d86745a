#pragma once

#include <string>
#include <string_view>

namespace gridward {

struct App;
struct MapObject;
struct ObjectCatalogue;

// Row of the list window: IDX, OBJ, DESCRIPTION, X, Y, then offset and three bytes in hex.
inline constexpr std::string_view RowTemplate =
    " ###  ###  \\                             \\   ###   ###    \\\\: \\\\ \\\\ \\\\";
inline constexpr std::string_view ListHeader =
    " IDX  OBJ  DESCRIPTION                        X     Y         FILE    ";

// The row of entry number i laid out by a row template (the list window's or the
// printout's): IDX, OBJ, DESCRIPTION, X, Y, and for entries up to 85 the FILE column.
std::string formatObjectRow(const ObjectCatalogue& catalogue, const MapObject& entry, int i,
                            std::string_view rowTemplate);

// The list row of entry i: the row template, without the FILE column after entry 85.
std::string formatEntryRow(const App& app, int i);

// Redraws the whole list screen with entry top on the first list row.
void drawListWindow(App& app, int top);

// Restores the previous bar row and draws the bar on the row of entry cursor.
void moveCursorBar(App& app, int top, int cursor);

// The whole list screen again at the list's top, with the bar on its cursor.
void redrawListScreen(App& app);

} // namespace gridward
