#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gridward {

// Where the words of a query stand in an object's description, case aside: the description's
// text from the first matched word to the last, its runs of blanks made one ("runway e/w" in
// "Runway,   E/W,   Red/Blue" gives "Runway, E/W"); none when the words do not stand there.
// Words are runs of letters and digits; the query's words must follow each other in the
// description, each equal to a word of it but the last, which may begin one ("red" finds
// "Red/Blue"). A query without a word matches nothing.
std::optional<std::string> matchedWords(std::string_view description, std::string_view query);

// The text with each run of blanks made one blank.
std::string withSingleBlanks(std::string_view text);

} // namespace gridward
