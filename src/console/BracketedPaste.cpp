#include "console/BracketedPaste.h"

#include <algorithm>

namespace gridward {

void PasteReader::start() {
    text_.clear();
    matched_ = 0;
    active_ = true;
    finished_ = false;
}

void PasteReader::keep(std::string_view bytes) {
    // The inner min keeps the subtraction from wrapping below zero.
    const std::size_t room = PasteLimit - std::min(PasteLimit, text_.size());
    text_.append(bytes.substr(0, room));
}

std::size_t PasteReader::take(std::string_view input) {
    if (!active_ || finished_) {
        return 0;
    }
    std::size_t i = 0;
    while (i < input.size()) {
        const char c = input[i++];
        if (c == PasteEnd[matched_]) {
            if (++matched_ == PasteEnd.size()) {
                finished_ = true;
                matched_ = 0;
                // Bytes after the mark are left to the caller.
                return i;
            }
            continue;
        }
        // The mark's first byte appears nowhere else in it, so a broken-off mark is text,
        // and only this byte can start a new one.
        keep(PasteEnd.substr(0, matched_));
        // After ESC [ 2 an x makes all four bytes text; another ESC instead keeps those three and
        // starts a new match.
        matched_ = c == PasteEnd[0] ? 1 : 0;
        if (matched_ == 0) {
            keep(std::string_view{&c, 1});
        }
    }
    return i;
}

std::string PasteReader::finish() {
    // A paste broken off inside a possible end mark keeps those bytes as text.
    keep(PasteEnd.substr(0, matched_));
    matched_ = 0;
    active_ = false;
    finished_ = false;
    std::string text = std::move(text_);
    text_.clear();
    return text;
}

std::string bracketedPaste(std::string_view text) {
    std::string bytes{PasteStart};
    bytes += text;
    bytes += PasteEnd;
    return bytes;
}

} // namespace gridward
