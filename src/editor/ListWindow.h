#pragma once

#include "catalogue/RowLayout.h"

#include <string>
#include <string_view>

namespace gridward {

struct App;

// The list row of entry i: the row template, without the FILE column after entry 85.
std::string formatEntryRow(const App& app, int i);

// Redraws the whole list screen with entry top on the first list row.
void drawListWindow(App& app, int top);

// Restores the previous bar row and draws the bar on the row of entry cursor.
void moveCursorBar(App& app, int top, int cursor);

// The whole list screen again at the list's top, with the bar on its cursor.
void redrawListScreen(App& app);

} // namespace gridward
