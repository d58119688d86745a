#include "app/CommandText.h"

#include "app/CommandTable.h"

#include <algorithm>

namespace gridward {

namespace {

constexpr std::size_t UsageKeyWidth = 13; // the keys' column of --help, with a blank after

} // namespace

std::vector<std::string> helpSideLines() {
    std::vector<std::string> lines{"More single-key commands:"};
    std::vector<std::string_view> briefs{""}; // each line's brief
    for (const Command& command : commandTable()) {
        if (command.onHelpPage) {
            continue;
        }
        // Commands that do the same on other keys share a line, so the lines fit 25 rows.
        const auto same = std::find(briefs.begin(), briefs.end(), command.brief);
        if (same != briefs.end()) {
            std::string& line = lines[static_cast<std::size_t>(same - briefs.begin())];
            line.insert(line.find(": "), std::string(" ").append(command.keyLabel));
            continue;
        }
        std::string line = "   ";
        line.append(command.keyLabel).append(": ").append(command.brief);
        lines.push_back(std::move(line));
        briefs.push_back(command.brief);
    }
    lines.push_back("See gridward --help and gridward(1).");
    return lines;
}

std::string usageKeyList() {
    std::string text = "Keys and the mouse on the list:\n";
    for (const Command& command : commandTable()) {
        std::string line = "  ";
        line.append(command.keyLabel);
        line.resize(std::max(line.size() + 1, UsageKeyWidth + 2), ' ');
        line.append(command.description).append(stateNote(command));
        text.append(line).append("\n");
    }
    return text;
}

} // namespace gridward
