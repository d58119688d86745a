/*
 * Works out which byte strings set a terminal's title, composes the title text, and tracks whether
 * the title is currently held. Nothing here writes to the terminal: take, change and leave return
 * bytes for the caller to send, or an empty string when there is nothing to do. The strings from
 * titleStrings go into TerminalTitle, whose held_ flag pairs each take with one leave.
 */
#include "console/TerminalTitle.h"

#include "base/Utf8.h"

#include <array>
#include <cstring>

namespace gridward {

namespace {

// Terminal types whose terminals take xterm's title string, by the start of their name.
constexpr std::array XtermLike{"xterm", "nxterm",    "kterm",  "mlterm",  "rxvt",    "dtterm",
                               "putty", "tmux",      "screen", "gnome",   "konsole", "vte",
                               "kitty", "alacritty", "foot",   "wezterm", "iterm"};

constexpr std::string_view Osc = "\x1b]";
constexpr std::string_view XtermTitle = "\x1b]2;";

// In a terminfo string % starts a parameter, so such a string cannot be sent as it stands.
bool hasParameter(const char* text) {
    return std::strchr(text, '%') != nullptr;
}

} // namespace

std::string fileFactsText(const TitleFacts& facts) {
    if (facts.fileName.empty()) {
        return {};
    }
    std::string text = facts.fileName;
    // Place 2 of 3 files adds " (2 of 3)"; a single file or a place of 0 adds nothing.
    if (facts.files > 1 && facts.place > 0) {
        text += " (" + std::to_string(facts.place) + " of " + std::to_string(facts.files) + ")";
    }
    if (facts.modified) {
        text += " [modified]";
    }
    if (facts.readOnly) {
        text += " [read-only]";
    }
    return text;
}

std::string titleText(const TitleFacts& facts) {
    const std::string file = fileFactsText(facts);
    return file.empty() ? std::string{"GRIDWARD"} : "GRIDWARD - " + file;
}

TitleStrings titleStrings(std::string_view termName, const char* tsl, const char* fsl) {
    TitleStrings strings;
    // Both strings are needed, since a title without its end would swallow the output after it.
    // Otherwise the name's start decides: "screen-256color" matches "screen".
    if (tsl != nullptr && *tsl != '\0' && fsl != nullptr && *fsl != '\0' && !hasParameter(tsl)) {
        strings.set = tsl;
        strings.end = fsl;
    } else {
        for (const char* name : XtermLike) {
            if (termName.starts_with(name)) {
                // Made whole, where GCC's Release optimiser warned falsely of overlapping
                // copies when short literals were assigned.
                strings.set = std::string{XtermTitle};
                strings.end = std::string(1, '\a');
                break;
            }
        }
    }
    if (strings.usable() && std::string_view{strings.set}.starts_with(Osc)) {
        strings.save = "\x1b[22;0t";
        strings.restore = "\x1b[23;0t";
    }
    return strings;
}

TerminalTitle::TerminalTitle(TitleStrings strings, std::string_view shell)
    : strings_(std::move(strings)) {
    if (strings_.usable()) {
        // Without a slash, npos + 1 wraps to 0 and the whole name is kept; "/bin/bash" gives
        // "bash".
        const std::string_view name = shell.substr(shell.find_last_of('/') + 1);
        // The restore comes last, so a terminal that ignores it is left with the shell's name.
        giveBack_ = (name.empty() ? std::string{} : bytesOf(name)) + strings_.restore;
    }
}

std::string TerminalTitle::bytesOf(std::string_view title) const {
    // A name may hold anything: what is not printable text would be the terminal's command.
    std::string out = strings_.set;
    std::size_t at = 0;
    while (at < title.size()) {
        const std::size_t length = wellFormedUtf8Length(title, at);
        std::size_t pos = at;
        const char32_t ch = length != 0 ? decodeUtf8(title, pos) : 0;
        const bool control = ch < 0x20 || ch == 0x7f || (ch >= 0x80 && ch < 0xa0);
        if (length != 0 && !control) {
            out += title.substr(at, length);
        } else {
            out += '?';
        }
        // A malformed byte is skipped alone, giving one '?' and keeping the loop moving.
        at += length != 0 ? length : 1;
    }
    out += strings_.end;
    return out;
}

std::string TerminalTitle::take() {
    if (!strings_.usable() || held_) {
        return {};
    }
    held_ = true;
    std::string out = strings_.save;
    if (!wanted_.empty()) {
        out += bytesOf(wanted_);
    }
    shown_ = wanted_;
    return out;
}

std::string TerminalTitle::leave() {
    if (!held_) {
        return {};
    }
    held_ = false;
    shown_.clear();
    return giveBack_;
}

std::string TerminalTitle::change(std::string_view title) {
    // Stored even while not held, so the next take shows it.
    wanted_ = title;
    if (!held_ || shown_ == title) {
        return {};
    }
    shown_ = title;
    return bytesOf(title);
}

} // namespace gridward
