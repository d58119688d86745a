#pragma once

#include "base/ErrorTable.h"
#include "console/ColourRole.h"

#include <string>
#include <string_view>

namespace gridward {

class Console;

inline constexpr int StatusRow = 23; // the status line
inline constexpr int StatusWidth =
    79; // status texts, header and title bar are padded or cut to this
inline constexpr int PressKeyRow = 24; // row of the press-any-key text
inline constexpr std::string_view TitleBarText =
    "GRIDWARD - WR-WPA Mapfile Scenery Editor - A.00.00";
inline constexpr std::string_view PressKeyText = "Press any key to continue...";

// The first width characters of text, padded with blanks to width (a UTF-8 sequence is one).
std::string fittedText(std::string_view text, int width);

void showStatus(Console& console, std::string_view text, ColourRole role);
void drawTitleBar(Console& console);
void waitAnyKey(Console& console);
// "Y" or "N"; "N" once the input has closed.
std::string askYesNo(Console& console, std::string_view prompt);
// current for an empty answer (or once the input has closed), else a value in low..high.
float promptNumber(Console& console, std::string_view label, float current, float low, float high);
void showError(Console& console, std::string_view message, ErrorCode code);
void alertBeep(Console& console);

} // namespace gridward
