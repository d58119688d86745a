#pragma once

#include "base/ErrorTable.h"
#include "console/ColourRole.h"

#include <optional>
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
// A question that Esc cancels: none then (and once the input has closed), else the answer,
// empty when nothing was typed. The status line is left blank.
std::optional<std::string> askLine(Console& console, std::string_view question);
// The same for a number, its range shown: "Go to entry (1-45) > ". current for an empty
// answer; an answer out of range rings the bell and the question is asked again.
std::optional<float> askNumber(Console& console, std::string_view label, float current, float low,
                               float high);
// An answer judged as promptNumber judges it: current when empty, its value when in
// low..high, else none after the bell.
std::optional<float> numberAnswer(Console& console, std::string_view answer, float current,
                                  float low, float high);
void showError(Console& console, std::string_view message, ErrorCode code);
void alertBeep(Console& console);

} // namespace gridward
