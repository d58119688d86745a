#pragma once

namespace gridward {

struct App;

void editEntry(App& app);  // E: object number, X and Y of the cursor entry
void cutEntry(App& app);   // Del, Alt+C: the cursor entry into the clipboard
void pasteEntry(App& app); // Ins, Alt+B: the clipboard in front of the cursor entry

} // namespace gridward
