/*
 * Makes the key sections of the manual page and the README from the command table, and finds or
 * replaces such a section in a document's text. Both makers walk the table in its order and escape
 * each text for their format. sectionOf() and withSection() share one search for the marks, so the
 * part that one reads is exactly the part the other replaces.
 */
#include "support/KeyDocs.h"

#include "app/CommandTable.h"

namespace gridward {

namespace {

// Text for roff: backslashes and minus signs as roff wants them, a line that would start
// with a control character made plain.
std::string roffText(std::string_view text) {
    std::string out;
    // Only the start of the text is tested, so it should be a single line. A label "." becomes
    // "\&."; the \& has no width and prints nothing.
    if (text.starts_with('.') || text.starts_with('\'')) {
        out += "\\&";
    }
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// Text for a cell of a Markdown table.
std::string tableCell(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // A bare bar would end the cell: "a|b" is written as "a\|b".
        if (c == '|') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Where the section between the marks starts and ends in text; none when a mark is missing.
std::optional<std::pair<std::size_t, std::size_t>> sectionRange(std::string_view text,
                                                                SectionMarks marks) {
    // With the line end included, a mark matches only where its line stops, so a mark on an
    // unterminated last line is not found.
    const std::string begin = std::string(marks.begin) + "\n";
    const std::string end = std::string(marks.end) + "\n";
    const std::size_t first = text.find(begin);
    if (first == std::string_view::npos || (first > 0 && text[first - 1] != '\n')) {
        return std::nullopt;
    }
    const std::size_t from = first + begin.size();
    std::size_t to = text.find(end, from);
    // A hit in the middle of a line is passed over. One right at from needs no test, as from
    // follows a line end; the section is then empty.
    while (to != std::string_view::npos && to > from && text[to - 1] != '\n') {
        to = text.find(end, to + 1);
    }
    if (to == std::string_view::npos) {
        return std::nullopt;
    }
    // For marks B and E, "B\nx\nE\n" gives 2 and 4, which is "x\n".
    return std::pair{from, to};
}

} // namespace

std::string manKeySection() {
    std::string text = ".TP 14\n";
    // The first .TP, written above, sets the indent of 14; the later ones have no argument and
    // keep it.
    bool first = true;
    for (const Command& command : commandTable()) {
        if (!first) {
            text += ".TP\n";
        }
        first = false;
        text += ".B " + roffText(command.keyLabel) + "\n";
        text += roffText(std::string(command.description) + std::string(stateNote(command))) + "\n";
    }
    return text;
}

std::string readmeKeySection() {
    std::string text = "| key | command |\n|---|---|\n";
    for (const Command& command : commandTable()) {
        text += "| " + tableCell(command.keyLabel) + " | " +
                tableCell(std::string(command.description) + std::string(stateNote(command))) +
                " |\n";
    }
    return text;
}

std::optional<std::string> sectionOf(std::string_view text, SectionMarks marks) {
    const auto range = sectionRange(text, marks);
    if (!range) {
        return std::nullopt;
    }
    return std::string(text.substr(range->first, range->second - range->first));
}

std::optional<std::string> withSection(std::string_view text, SectionMarks marks,
                                       std::string_view section) {
    const auto range = sectionRange(text, marks);
    if (!range) {
        return std::nullopt;
    }
    // Both marks stay in the result. The new section must bring its own final line end, or the end
    // mark would join its last line and no longer be found.
    std::string out(text.substr(0, range->first));
    out += section;
    out += text.substr(range->second);
    return out;
}

} // namespace gridward
