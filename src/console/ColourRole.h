#pragma once

#include <array>
#include <cstddef>

namespace gridward {

// What a field on the screen is; the colours follow from the one table below.
enum class ColourRole {
    Normal,          // ordinary text, and every blank between fields
    Header,          // column headings and the footer line of a page
    HelpText,        // the lines of the help page
    StatusTitle,     // the status line at rest
    StatusMessage,   // a result told on the status line
    Question,        // a question or prompt on the status line
    TitleBar,        // the program's name across the top row
    CursorBar,       // the line the cursor stands on
    ErrorLine,       // a failure told on the status line
    PrintingMessage, // shown while the printer takes the pages; blinks
    Marked,          // a marked entry's row and its glyph on the plan
};

// PC text colours: foreground 0-15, 16 + n for n blinking, 32 + n for n underlined;
// background 0-7, or ExactColour + n.
struct PcColours {
    int fg;
    int bg;
};

// Added to a foreground: the text blinks, or is underlined.
inline constexpr int Blinking = 16;
inline constexpr int Underlined = 32;

// Added to a background, it asks for that colour as itself, with its foreground: never the
// terminal's own colours, which stand for 7 on 0 elsewhere. For a field that must look the
// same on every theme, such as the plan's black ground.
inline constexpr int ExactColour = 8;

// The colours of each role, in the order of ColourRole.
inline constexpr std::array<PcColours, 11> RoleColours{{
    {7, 0},  // Normal
    {0, 2},  // Header
    {0, 2},  // HelpText
    {0, 2},  // StatusTitle
    {7, 0},  // StatusMessage
    {7, 0},  // Question
    {0, 3},  // TitleBar
    {0, 7},  // CursorBar
    {15, 4}, // ErrorLine
    {16, 2}, // PrintingMessage
    {14, 1}, // Marked: yellow on blue, a ground of its own on light and dark themes alike
}};

static_assert(RoleColours.size() == static_cast<std::size_t>(ColourRole::Marked) + 1);

constexpr PcColours coloursOf(ColourRole role) {
    return RoleColours[static_cast<std::size_t>(role)];
}

} // namespace gridward
