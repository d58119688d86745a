/*
 * Finds a typed query inside a description, word by word and without regard to ASCII case. Both
 * texts are split into lower-case words that remember their offset, the query is tried against
 * each run of consecutive words from the left, and the first hit is cut from the original
 * description, so its own capitals and punctuation come back.
 */
#include "catalogue/DescriptionMatch.h"

#include "base/LetterCase.h"

#include <cstddef>
#include <vector>

namespace gridward {

namespace {

struct Word {
    std::size_t begin = 0; // offset in the text
    std::string lower;     // the word in lower case
};

bool isWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<Word> wordsOf(std::string_view text) {
    std::vector<Word> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!isWordChar(text[at])) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        while (at < text.size() && isWordChar(text[at])) {
            ++at;
        }
        words.push_back({begin, lowerCased(text.substr(begin, at - begin))});
    }
    return words;
}

} // namespace

std::string withSingleBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' || out.empty() || out.back() != ' ') {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> matchedWords(std::string_view description, std::string_view query) {
    const std::vector<Word> wanted = wordsOf(query);
    const std::vector<Word> words = wordsOf(description);
    // A query without letters or digits matches nothing, rather than everything.
    if (wanted.empty() || wanted.size() > words.size()) {
        return std::nullopt;
    }
    for (std::size_t first = 0; first + wanted.size() <= words.size(); ++first) {
        bool match = true;
        for (std::size_t k = 0; k < wanted.size() && match; ++k) {
            const std::string& word = words[first + k].lower;
            // Only the last query word may be a mere beginning: "red ho" finds "Red House", but
            // "re house" does not.
            match =
                k + 1 < wanted.size() ? word == wanted[k].lower : word.starts_with(wanted[k].lower);
        }
        if (match) {
            const Word& last = words[first + wanted.size() - 1];
            // Lower-casing keeps the length, so the size of the lower-case word also gives its end
            // in the description.
            const std::size_t begin = words[first].begin;
            // The last word is shown whole, as the description has it.
            return withSingleBlanks(
                description.substr(begin, last.begin + last.lower.size() - begin));
        }
    }
    return std::nullopt;
}

} // namespace gridward
