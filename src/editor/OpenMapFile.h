#pragma once

#include "console/TerminalTitle.h"

#include <string>
#include <string_view>

namespace gridward {

struct App;

inline constexpr std::string_view CreateQuestion =
    "File does not exist.  Create a new file? (Y/N) > ";

// Tests the named file, offers to create a missing one, and loads it into the list.
// True when editing can begin; every failure has been shown and acknowledged.
bool openMapFile(App& app, const std::string& name);

// The facts of the file being edited, for the terminal's title and the wide screen's legend.
TitleFacts fileFacts(const App& app);

// The file to use for a name: the upper-cased name when that exists, else the name as typed.
std::string resolveDiskName(App& app, const std::string& upperName, const std::string& typedName);

} // namespace gridward
