#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// Exit statuses of gridward-map.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1; // a file could not be read or written, or a CSV was refused
inline constexpr int ExitUsage = 2;   // the command line was not understood

inline constexpr std::string_view ToolName = "gridward-map";

// The descriptors gridward-map reads and writes; tests give their own.
struct ToolStreams {
    int in = 0;
    int out = 1;
    int err = 2;
};

// The usage text that --help prints and a usage error shows.
std::string_view mapToolUsage();

// A whole command line (the words after the program name); returns the exit status.
// Failures are shown on streams.err as "gridward-map: NAME: " and the system's words,
// with control characters escaped.
int runMapTool(const std::vector<std::string>& args, const ToolStreams& streams);

} // namespace gridward
