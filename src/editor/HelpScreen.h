#pragma once

#include "editor/Redraw.h"

#include <array>
#include <string_view>

namespace gridward {

class Console;

// The help page, line by line.
inline constexpr std::array<std::string_view, 20> HelpText{
    "GRIDWARD creates/edits the scenery for Windrose Pilot Academy",
    "by Veltrane Games.  It edits the MAPxx files, which define the location and",
    "type of each scenery object.  The following single-key commands are used:",
    " ",
    "   Home: Move to first object             E: Edit current line",
    "    End: Move to last object              H: Display this screen",
    "   PgUp: Move up one page                 O: Display object list",
    "   PgDn: Move down one page               D: Select WPA display colors",
    "     Up: Move up one line                 S: Save map list to file",
    "   Down: Move down one line               Q: Save map list and Quit",
    "    Del: Cut current line               ESC: Quit without saving map",
    "    Ins: Paste at current line            P: Print map list to LPT1",
    "                                          C: Shell to MS-DOS Commands",
    " ",
    "The 'E' command prompts for object number and X/Y coordinates.  Use the 'O'",
    "command to display a list of valid object numbers.  Coordinates must be in",
    "the range 0-255.  Use 'Ins' to add more objects. Each Map file holds up to",
    "85 objects.  GRIDWARD will allow you to create up to 190 objects, but only",
    "the first 85 will be saved to the file.  Use the 'Q' command to save the file",
    "and exit when finished.  Refer to the documentation for more information.",
};

// The keys beside the help page on a terminal of this width or more.
inline constexpr int HelpSideMinColumns = 128;
inline constexpr int HelpSideColumn = 83;
inline constexpr std::array<std::string_view, 14> HelpSideText{
    "More single-key commands:",
    " ",
    "   U: Undo the last change to the list",
    "   R: Redo the last change undone",
    "   G: Go to an entry by its number",
    "   F: Find the next entry of an object",
    "   V: Check the map for problems",
    "   Shift+arrows: Move the entry by 1",
    "   Ctrl+arrows: Move the entry by 8",
    "   , . - = and < > _ +: The same moves",
    " ",
    "Drag a glyph on the plan to move it.",
    " ",
    "See gridward --help and gridward(1).",
};

// H: the help page until a key, and on a wide terminal the keys added to it beside it;
// then the list screen again.
ListChange showHelp(Console& console);

} // namespace gridward
