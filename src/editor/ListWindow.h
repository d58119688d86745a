#pragma once

#include "catalogue/RowLayout.h"
#include "console/ColourRole.h"

#include <string>
#include <string_view>

namespace gridward {

struct App;

// The sign in column 1 of a marked entry's row.
inline constexpr char MarkSign = '*';

// The list row of entry i: the row template, without the FILE column after entry 85; a
// marked entry's with the mark sign in column 1.
std::string formatEntryRow(const App& app, int i);
// The colours of entry i's row when the bar is not on it: a marked entry's are its own.
ColourRole rowRole(const App& app, int i);

// Draws the list screen anew, with entry top on the first list row; the status line and the
// plan are the caller's to draw.
void drawListWindow(App& app, int top);

// Restores the previous bar row and draws the bar on the row of entry cursor.
void moveCursorBar(App& app, int top, int cursor);

// The plan of the list beside it, where the terminal has room for it.
void drawListPlan(App& app);

} // namespace gridward
