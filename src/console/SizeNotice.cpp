#include "console/SizeNotice.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace gridward {

namespace {

// Stands for a blank that a line never breaks at (inside "80 x 24").
constexpr char FixedBlank = '\x01';

// The text wrapped at blanks into lines of at most cols characters, a new line at every line
// end; nullopt when a word is longer than a line or the lines are more than rows.
std::optional<std::vector<std::string>> wrapped(std::string_view text, std::size_t cols,
                                                std::size_t rows) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    bool newLine = true;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        const bool lineEnds = end < text.size() && text[end] == '\n';
        at = end + 1;
        if (word.size() > cols) {
            return std::nullopt;
        }
        if (!newLine && lines.back().size() + 1 + word.size() <= cols) {
            lines.back() += ' ';
            lines.back() += word;
        } else {
            lines.emplace_back(word);
        }
        newLine = lineEnds;
    }
    if (lines.size() > rows) {
        return std::nullopt;
    }
    for (std::string& line : lines) {
        std::replace(line.begin(), line.end(), FixedBlank, ' ');
    }
    return lines;
}

} // namespace

std::vector<std::string> sizeNoticeLines(int neededCols, int neededRows, int cols, int rows) {
    const auto size = [](int c, int r) {
        return std::to_string(c) + FixedBlank + 'x' + FixedBlank + std::to_string(r);
    };
    const std::string needed = size(neededCols, neededRows);
    const std::string has = size(cols, rows);
    // From the whole sentence down to the size needed alone.
    const std::string texts[] = {
        "GRIDWARD needs a terminal of " + needed + ";\nthis one is " + has + ".",
        "GRIDWARD needs a terminal of " + needed + "; this one is " + has + ".",
        "GRIDWARD needs " + needed + "; this is " + has + ".",
        "Needs " + needed + ", has " + has + ".",
        "Needs " + needed,
        needed,
        std::to_string(neededCols) + "x" + std::to_string(neededRows),
    };
    const auto width = static_cast<std::size_t>(std::max(cols, 1));
    const auto height = static_cast<std::size_t>(std::max(rows, 1));
    for (const std::string& text : texts) {
        if (auto lines = wrapped(text, width, height)) {
            return *lines;
        }
    }
    // Smaller than the shortest word: as much of it as fits.
    return {texts[std::size(texts) - 1].substr(0, width)};
}

} // namespace gridward
