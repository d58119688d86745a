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
std::string_view mapToolUsage();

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

// What standard output is, for show: a terminal of some width, and whether NO_COLOR is set.
struct ToolTerminal {
    bool outputIsTerminal = false;
    int columns = 0; // the terminal's width; 0 when unknown
    bool noColour = false;
};

// The standard output of this process.
ToolTerminal standardOutputTerminal();

// Draws the map as a text plan of width columns (0: by the terminal), in colour when colour
// is set; mapName "-" reads the map from in.
int showMap(const std::string& mapName, int scheme, int width, bool colour,
            const ToolTerminal& terminal, std::istream& in, std::ostream& out, std::ostream& err);

// A whole command line (the words after the program name); returns the exit status.
int runMapTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, const ToolTerminal& terminal = {});

} // namespace gridward
