#pragma once

#include <string>
#include <vector>

namespace gridward {

// The lines beside the help page on a wide terminal: the commands the page does not name,
// each with its brief words.
std::vector<std::string> helpSideLines();

// The commands as `gridward --help` lists them, one line each.
std::string usageKeyList();

} // namespace gridward
