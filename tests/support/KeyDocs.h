#pragma once

// The key sections of the manual page and the README, made from the command table, and the
// reading and writing of those sections in their files.

#include <optional>
#include <string>
#include <string_view>

namespace gridward {

// The marks around a made section: the section is the lines between them.
struct SectionMarks {
    std::string_view begin; // the whole line before the section
    std::string_view end;   // the whole line after it
};

inline constexpr SectionMarks ManKeyMarks{
    ".\\\" The keys: made from the command table (see the README's notes on a new command).",
    ".\\\" End of the keys."};
inline constexpr SectionMarks ReadmeKeyMarks{
    "<!-- The keys: made from the command table (see Adding a command below). -->",
    "<!-- End of the keys. -->"};

// The commands as items of the manual page's KEYS section (roff).
std::string manKeySection();
// The commands as the README's table (Markdown).
std::string readmeKeySection();

// The lines between the marks in text; none when a mark is missing.
std::optional<std::string> sectionOf(std::string_view text, SectionMarks marks);
// text with the lines between the marks replaced by section; none when a mark is missing.
std::optional<std::string> withSection(std::string_view text, SectionMarks marks,
                                       std::string_view section);

} // namespace gridward
