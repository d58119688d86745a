#pragma once

#include <iosfwd>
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
    "Usage: gridward-map list [--scheme cga|ega|hga] MAPFILE\n"
    "       gridward-map export [--scheme cga|ega|hga] MAPFILE\n"
    "       gridward-map import [--scheme cga|ega|hga] CSVFILE MAPFILE\n"
    "       gridward-map render [--scheme cga|ega|hga] [-o OUT.svg] MAPFILE\n"
    "       gridward-map --help | --version\n"
    "\n"
    "list    print the map list: IDX, OBJ, DESCRIPTION, X, Y and the entry's bytes\n"
    "export  write the map as CSV: index,object,code,x,y,description\n"
    "import  write MAPFILE from the CSV columns code or object, x and y, found by\n"
    "        name (others are ignored); CSVFILE - reads standard input. Nothing is\n"
    "        written unless every line is accepted.\n"
    "render  draw the map as an SVG plan, to OUT.svg (-o, --output) or standard output\n"
    "\n"
    "--scheme names the display scheme whose descriptions are used (default cga).\n"
    "Use -- before a file name that begins with -.\n";

// The subcommands. scheme is a display scheme number, 1 to 3. Failures are shown
// on err as "gridward-map: NAME: " and the words of the error code.
int listMap(const std::string& mapName, int scheme, std::ostream& out, std::ostream& err);
int exportMap(const std::string& mapName, int scheme, std::ostream& out, std::ostream& err);
// csvName "-" reads the CSV text from in. The map file is written only when every
// line of the CSV is accepted.
int importMap(const std::string& csvName, const std::string& mapName, int scheme, std::istream& in,
              std::ostream& err);
// outName empty writes the picture to out.
int renderMap(const std::string& mapName, int scheme, const std::string& outName, std::ostream& out,
              std::ostream& err);

// A whole command line (the words after the program name); returns the exit status.
int runMapTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

} // namespace gridward
