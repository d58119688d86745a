#pragma once

#include "tools/ToolStreams.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// Exit statuses of gridward-map.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1; // a file could not be read or written, or a CSV was refused
inline constexpr int ExitUsage = 2;   // the command line was not understood

inline constexpr std::string_view ToolName = "gridward-map";

// The usage text that --help prints and a usage error shows.
inline constexpr std::string_view MapToolUsage =
    "Usage: gridward-map list [--scheme cga|ega|hga] MAPFILE...\n"
    "       gridward-map export [--scheme cga|ega|hga] MAPFILE\n"
    "       gridward-map text [--scheme cga|ega|hga] MAPFILE...\n"
    "       gridward-map import [--scheme cga|ega|hga] CSVFILE MAPFILE\n"
    "       gridward-map render [--scheme cga|ega|hga] [-o OUT.svg] MAPFILE\n"
    "       gridward-map show [--scheme cga|ega|hga] [--width N] MAPFILE...\n"
    "       gridward-map check [--scheme cga|ega|hga] [--quiet] MAPFILE...\n"
    "       gridward-map diff [--scheme cga|ega|hga] [--plan] OLDFILE NEWFILE\n"
    "       gridward-map --help | --version\n"
    "\n"
    "list    print the map list: IDX, OBJ, DESCRIPTION, X, Y and the entry's bytes\n"
    "export  write the map as CSV: index,object,code,x,y,description\n"
    "text    one line per object (object number, description, X, Y), made for diffs\n"
    "import  write MAPFILE from the CSV columns code or object, x and y, found by\n"
    "        name (others are ignored); nothing is written unless every line is\n"
    "        accepted\n"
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
    "\n"
    "A file name - is standard input, or standard output for MAPFILE of import and\n"
    "for OUT.svg; pipes, /dev/stdin and process substitutions are read as files.\n"
    "--scheme names the display scheme whose descriptions are used (default cga).\n"
    "With several maps, list, text and show head each with its name: ==> NAME <==\n"
    "Use -- before a file name that begins with -.\n";

// A whole command line (the words after the program name); returns the exit status.
// Failures are shown on streams.err as "gridward-map: NAME: " and the system's words,
// with control characters escaped.
[[nodiscard]] int runMapTool(const std::vector<std::string>& args, const ToolStreams& streams);

} // namespace gridward
