/*
 * Writes the title bar and the status row, and asks the user questions on that same row. Each
 * question starts from a blanked row, so an earlier message can't show through. Typed numbers go
 * through one shared check, and the question repeats until that yields a value or the user
 * cancels. showStatus, showError and drawTitleBar set the colour back to normal, while the
 * question functions leave the question colour in force.
 */
#include "editor/StatusLine.h"

#include "base/ErrorTable.h"
#include "base/LetterCase.h"
#include "base/NumberReader.h"
#include "base/Utf8.h"
#include "console/Console.h"

#include <cmath>
#include <optional>
#include <string>

namespace gridward {

namespace {

constexpr std::string_view AnswerPrompt = " > ";

// The cursor is set twice because writing the blanks moves it, and the caller's prompt has to
// start at column 1.
void clearStatusRow(Console& console) {
    console.setCursor(StatusRow, 1);
    console.setColour(ColourRole::Question);
    console.putText(std::string(StatusWidth, ' '));
    console.setCursor(StatusRow, 1);
}

} // namespace

// Counts UTF-8 sequences, not bytes, so a character of several bytes is copied whole and takes one
// place. "abc" becomes "abc" and two blanks at width 5, and "ab" at width 2.
std::string fittedText(std::string_view text, int width) {
    std::string out;
    std::size_t at = 0;
    int count = 0;
    while (at < text.size() && count < width) {
        const std::size_t length = utf8Length(text, at);
        out += text.substr(at, length);
        at += length;
        ++count;
    }
    // The test keeps a negative width from turning into a huge unsigned count.
    out.append(static_cast<std::size_t>(width > count ? width - count : 0), ' ');
    return out;
}

void showStatus(Console& console, std::string_view text, ColourRole role) {
    console.setCursor(StatusRow, 1);
    console.setColour(role);
    console.putText(fittedText(text, StatusWidth));
    console.setColour(ColourRole::Normal);
}

void drawTitleBar(Console& console) {
    console.clearScreen();
    console.setColour(ColourRole::TitleBar);
    console.putLine(fittedText(" " + std::string{TitleBarText}, StatusWidth));
    console.setColour(ColourRole::Normal);
    console.putLine("");
}

void waitAnyKey(Console& console) {
    console.setCursor(PressKeyRow, 1);
    console.putText(PressKeyText);
    // The whole key, an extended one too, is taken and dropped; "" when the input closed.
    console.waitKey();
}

std::string askYesNo(Console& console, std::string_view prompt) {
    clearStatusRow(console);
    console.putText(prompt);
    console.setCursorVisible(true);
    char answer = upperCased(console.readKeyChar());
    // Without the inputClosed test a closed input could keep this loop beeping forever.
    while (answer != 'Y' && answer != 'N' && !console.inputClosed()) {
        alertBeep(console);
        answer = upperCased(console.readKeyChar());
    }
    console.setCursorVisible(false);
    if (console.inputClosed()) {
        // No answer will come; the run is ending, so nothing is written.
        return "N";
    }
    const std::string letter(1, answer);
    console.putText(letter);
    return letter;
}

float promptNumber(Console& console, std::string_view label, float current, float low, float high) {
    for (;;) {
        clearStatusRow(console);
        console.putText(label);
        const std::string answer = console.readLine(AnswerPrompt);
        const std::optional<float> value = numberAnswer(console, answer, current, low, high);
        console.setCursor(StatusRow, 1);
        console.putText(std::string(StatusWidth, ' '));
        // A closed input gives an empty answer, so this never asks again then.
        if (value) {
            return *value;
        }
    }
}

std::optional<float> numberAnswer(Console& console, std::string_view answer, float current,
                                  float low, float high) {
    // Tested before parsing, so that Enter alone keeps current, which is returned without a range
    // check.
    if (answer.empty()) {
        return current;
    }
    const std::optional<float> value = numericValue(answer);
    // Both limits are accepted values. A NaN is refused here too, since it compares false with
    // either limit.
    if (value && low <= *value && *value <= high) {
        return value;
    }
    console.beep();
    return std::nullopt;
}

std::optional<std::string> askLine(Console& console, std::string_view question) {
    clearStatusRow(console);
    console.putText(question);
    std::optional<std::string> answer = console.readCancellableLine(AnswerPrompt);
    console.setCursor(StatusRow, 1);
    console.putText(std::string(StatusWidth, ' '));
    return answer;
}

std::optional<float> askNumber(Console& console, std::string_view label, float current, float low,
                               float high) {
    std::string question{label};
    question.append(" (")
        .append(std::to_string(std::lround(low)))
        .append("-")
        .append(std::to_string(std::lround(high)))
        .append(")");
    for (;;) {
        // Two kinds of none are kept apart: from askLine it means cancelled and ends the loop,
        // from numberAnswer it means refused and asks again.
        const std::optional<std::string> answer = askLine(console, question);
        if (!answer) {
            return std::nullopt;
        }
        if (const std::optional<float> value = numberAnswer(console, *answer, current, low, high)) {
            return value;
        }
    }
}

void showError(Console& console, std::string_view message, ErrorCode code) {
    std::string line = " ";
    line += message;
    line += "  ";
    line += errorText(code);
    console.setCursor(StatusRow, 1);
    console.setColour(ColourRole::ErrorLine);
    // The text for the code comes last in the line, so a long message pushes it past the cut at 79
    // characters.
    console.putText(fittedText(line, StatusWidth));
    console.setColour(ColourRole::Normal);
    for (int i = 0; i < 3; ++i) {
        alertBeep(console);
    }
}

void alertBeep(Console& console) {
    console.playTone(1000, 1);
    console.playTone(600, 1);
}

} // namespace gridward
