/*
 * Declares the one function that runs a whole gridward-map command, along with the constants its
 * callers and its messages share. A caller hands runMapTool the words after the program name and a
 * ToolStreams, and gets the exit status back as the return value; failure messages go to the err
 * stream. The function is marked nodiscard so that a caller who drops the status draws a compiler
 * warning. The constants are inline constexpr, so the source files that include this header share
 * one definition of each. MapToolUsage spells out options, output and exit statuses for each
 * subcommand, so a change in any of those has to be made in that text too.
 */
#pragma once

#include "tools/ToolStreams.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// Exit statuses of gridward-map.
inline constexpr int ExitSuccess = 0;
// By the usage text, 1 does not always mean that something went wrong: check gives it when a map
// has problems, diff when the maps differ, find when nothing matches, merge when there are
// conflicts and edit when a map was refused. Comparing two readable maps that differ in one object
// therefore ends with 1. A script has to read this status together with the subcommand it ran, and
// a new meaning for 1 has to be weighed against those.
inline constexpr int ExitFailure = 1; // a file could not be read or written, or a CSV was refused
// The usage text gives the same number to trouble in diff, merge, edit and find, and to a file
// that check cannot read. For these a 2 may come from the command line or from a file, and the
// message on standard error tells which. Keep this value apart from ExitFailure: a script that
// runs diff needs to tell maps that differ (1) from a comparison that did not happen (2).
inline constexpr int ExitUsage = 2;   // the command line was not understood

// The same word is written out again in each synopsis line of MapToolUsage, because adjacent
// string literals are joined before any constant could be put between them. A change of name has
// to be made in both places, and the continuation lines there realigned. The joining adds nothing
// between the pieces, so each line of the usage text needs its own \n.
inline constexpr std::string_view ToolName = "gridward-map";

// The usage text that --help prints and a usage error shows.
inline constexpr std::string_view MapToolUsage =
    "Usage: gridward-map list [--scheme cga|ega|hga] MAPFILE...\n"
    "       gridward-map export [--scheme cga|ega|hga] [--format csv|tmx|tmj]\n"
    "                           [-o OUT] MAPFILE\n"
    "       gridward-map text [--scheme cga|ega|hga] MAPFILE...\n"
    "       gridward-map import [--scheme cga|ega|hga] INFILE MAPFILE\n"
    "       gridward-map render [--scheme cga|ega|hga] [-o OUT.svg] MAPFILE\n"
    "       gridward-map show [--scheme cga|ega|hga] [--width N] MAPFILE...\n"
    "       gridward-map check [--scheme cga|ega|hga] [--quiet] MAPFILE...\n"
    "       gridward-map diff [--scheme cga|ega|hga] [--plan] OLDFILE NEWFILE\n"
    "       gridward-map merge [-o OUT] BASE OURS THEIRS\n"
    "       gridward-map edit [--dry-run] [--object WHAT] [--area X1,Y1,X2,Y2]\n"
    "                         --move DX,DY | --replace N | --delete | --mirror x|y |\n"
    "                         --rotate 90|180|270  MAPFILE...\n"
    "       gridward-map find [--area X1,Y1,X2,Y2] WHAT MAPFILE...\n"
    "       gridward-map stats [--csv] MAPFILE...\n"
    "       gridward-map tiled-types [-o OUT]\n"
    "       gridward-map --help | --version\n"
    "\n"
    "list    print the map list: IDX, OBJ, DESCRIPTION, X, Y and the entry's bytes\n"
    "export  write the map as CSV: index,object,code,x,y,description; --format tmx\n"
    "        or tmj: as a Tiled map (TMX or JSON), an object layer of points named\n"
    "        by their descriptions, typed by their kinds, with a code property;\n"
    "        north up (Tiled's y is 255 - Y); to OUT (-o) or standard output\n"
    "text    one line per object (object number, description, X, Y), made for diffs\n"
    "import  write MAPFILE from INFILE: a Tiled map (.tmx or .tmj, told by its\n"
    "        first character), each object by its code property, or CSV with the\n"
    "        columns code or object, x and y, found by name (others are ignored);\n"
    "        nothing is written unless every object or line is accepted\n"
    "render  draw the map as an SVG plan with a table of its entries, to OUT.svg\n"
    "        (-o, --output) or standard output\n"
    "show    draw the map as a text plan, X to the right and Y upwards, N columns\n"
    "        wide (16-256; default: the terminal's width less 4, at most 128, or 64\n"
    "        when standard output is not a terminal), in colour on a terminal unless\n"
    "        NO_COLOR is set\n"
    "check   name every problem of each map, one line each as FILE:ENTRY: message\n"
    "        (unknown codes, the same object twice at one place, entries past 85,\n"
    "        coordinates a save rounds, empty entries before the last object, a\n"
    "        code 0 that ends the list early); exit 0 when none, 1 when there are\n"
    "        problems, 2 when a file cannot be read; --quiet prints nothing\n"
    "diff    the objects added (+), removed (-) and moved (>) from OLDFILE to\n"
    "        NEWFILE, one line each; the same object nearest its old place has\n"
    "        moved; --plan also draws NEWFILE's plan as show does (--width N), the\n"
    "        changes marked; exit 0 when the maps hold the same objects, 1 when\n"
    "        they differ, 2 for trouble\n"
    "merge   three-way merge by object, matched as diff matches them: a change on\n"
    "        one side is taken, the same change on both once; an object moved,\n"
    "        changed or removed differently on the two sides is a conflict, ours\n"
    "        kept and a CONFLICT line on standard error; ours' order, theirs'\n"
    "        additions after it; to OUT (-o, which may be OURS) or standard output;\n"
    "        exit 0 when merged cleanly, 1 with conflicts, 2 for trouble\n"
    "edit    one change to the objects chosen (all, or --object WHAT: an object\n"
    "        number or a kind such as hangar; --area: within the rectangle) in\n"
    "        every map: --move by DX,DY, --replace by object N, --delete, --mirror\n"
    "        x (east and west change places) or y, --rotate clockwise about the\n"
    "        map's centre, directions turned with the objects; each map rewritten\n"
    "        whole; --dry-run (-n) writes nothing and prints the changes as diff;\n"
    "        a map where an object would leave 0-255 is left as it was; a summary\n"
    "        line on standard error; exit 0, 1 when a map was refused, 2 for trouble\n"
    "find    every entry holding WHAT (an object number or a kind), as\n"
    "        FILE:ENTRY: 5 Hangar, N/S at 150,84; exit 0 when found, 1 when not, 2\n"
    "        for trouble\n"
    "stats   how many objects of each kind each map holds, and the totals;\n"
    "        --csv as CSV, the totals in a last row with an empty file field\n"
    "tiled-types  Tiled's object types file: a type for each kind, with its colour\n"
    "\n"
    "A file name - is standard input, or standard output for MAPFILE of import and\n"
    "for OUT.svg; pipes, /dev/stdin and process substitutions are read as files.\n"
    "--scheme names the display scheme whose descriptions are used (default cga).\n"
    "With several maps, list, text, show and edit --dry-run head each with its name:\n"
    "==> NAME <==; each map's output is written as soon as it is made.\n"
    "Use -- before a file name that begins with -.\n";

// A whole command line (the words after the program name); returns the exit status.
// Failures are shown on streams.err as "gridward-map: NAME: " and the system's words,
// with control characters escaped.
[[nodiscard]] int runMapTool(const std::vector<std::string>& args, const ToolStreams& streams);

} // namespace gridward
