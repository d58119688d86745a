#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gridward {

// A terminal in bracketed-paste mode sends pasted text between these two marks.
inline constexpr std::string_view PasteStart = "\x1b[200~";
inline constexpr std::string_view PasteEnd = "\x1b[201~";
// Bytes of one paste that are kept; the rest of a longer one is read and dropped.
inline constexpr std::size_t PasteLimit = 64 * 1024;

// Collects the text of one bracketed paste as it arrives, looking at every byte once.
class PasteReader {
  public:
    void start(); // the start mark has been read
    bool active() const { return active_; }

    // Takes the bytes at the start of input that belong to the paste, up to and with the end
    // mark; returns how many it took. The paste is finished once the end mark is taken.
    std::size_t take(std::string_view input);
    bool finished() const { return finished_; }

    // Ends the paste (finished, or broken off) and gives its text.
    std::string finish();

  private:
    void keep(std::string_view bytes);

    std::string text_;
    std::size_t matched_ = 0; // bytes of the end mark seen last, not yet known to be text
    bool active_ = false;
    bool finished_ = false;
};

// The bracketed paste of text, as a terminal sends it.
std::string bracketedPaste(std::string_view text);

} // namespace gridward
