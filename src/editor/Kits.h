#pragma once

#include "editor/Redraw.h"

#include <string>
#include <string_view>

namespace gridward {

struct App;

inline constexpr std::string_view InsertKitPrompt = "Insert map file (Esc cancels) > ";
inline constexpr std::string_view WriteMarkedPrompt =
    "Write the marked entries to map file (Esc cancels) > ";
inline constexpr std::string_view WriteAllPrompt = "Write all entries to map file (Esc cancels) > ";
inline constexpr std::string_view ReplaceQuestion = "File exists.  Replace it? (Y/N) > ";

// The folder that I searches for a bare name, when the variable names one.
inline constexpr const char* KitsVariable = "GRIDWARD_KITS";

// I: asks for a map file and inserts its objects in front of the current entry, marked, as
// one step. A file that does not read shows its error as the file loop does; nothing is
// inserted then, nor when the list has no room (the alert). An empty answer or Esc cancels.
Redraw insertKit(App& app);
// W: asks for a file name and writes the marked entries (all when none is marked) to it as
// a map file, asking before it replaces a file; written as a save writes, synced, a failure
// shown as a save's.
Redraw writeKit(App& app);

// The file I reads for a typed name: the name as the file loop takes it (the upper-cased
// name when that exists, else as typed) when that exists or the name has a folder in it,
// else the same in the folder kitsFolder (when not empty).
std::string kitFileName(App& app, const std::string& typed, std::string_view kitsFolder);

} // namespace gridward
