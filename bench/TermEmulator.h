#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

inline constexpr int TermRows = 25;
inline constexpr int TermColumns = 80;

// One cell as an xterm would hold it: the character and the SGR state it was written with.
struct TermCell {
    char32_t ch = U' ';
    int fg = -1; // ANSI colour 0-255, -1 the default
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;

    bool operator==(const TermCell&) const = default;
};

// Enough of an xterm-256color terminal to follow what curses programs send: cursor
// movement, erasing, scrolling regions, insert/delete, repeat, SGR colours, the line
// drawing set, the alternate screen and the modes a benchmark needs to know about
// (application cursor keys, cursor visibility). Queries it answers are queued as replies.
class TermEmulator {
  public:
    TermEmulator();

    void feed(std::string_view bytes);

    // Bytes the program asked for (cursor position and device attribute reports).
    std::string takeReplies();

    bool applicationCursorKeys() const { return applicationCursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorRow() const { return row_ + 1; }
    int cursorColumn() const { return col_ + 1; }
    int bells() const { return bells_; }

    const TermCell& cell(int row, int col) const; // from 1
    std::string rowText(int row) const;           // 80 characters, UTF-8
    bool rowContains(int row, std::string_view text) const;

  private:
    using Row = std::array<TermCell, TermColumns>;

    void ground(unsigned char byte);
    void print(char32_t ch);
    void control(unsigned char byte);
    void escape(unsigned char byte);
    void csiDispatch(unsigned char final);
    void setModes(bool on);
    void selectGraphics();
    void lineFeed();
    void scrollUp(int top, int bottom, int n);
    void scrollDown(int top, int bottom, int n);
    void eraseCells(int row, int from, int to);
    void clampCursor();
    int param(std::size_t i, int fallback) const;
    TermCell blank() const;

    enum class State { Ground, Escape, EscapeCharset, Csi, Osc, OscEscape };

    std::vector<Row> screen_;
    std::vector<Row> savedMain_; // the main screen while the alternate one is shown
    bool alternate_ = false;
    State state_ = State::Ground;
    std::string csi_;          // parameter and intermediate bytes of the sequence being read
    char32_t pendingUtf8_ = 0; // code point being assembled
    int utf8Left_ = 0;         // continuation bytes still expected
    std::vector<int> params_;
    bool privateMarker_ = false; // CSI ? ...
    bool otherMarker_ = false;   // CSI > ... or CSI = ... (ignored sequences)
    int row_ = 0;
    int col_ = 0;
    bool wrapPending_ = false;
    int savedRow_ = 0;
    int savedCol_ = 0;
    int scrollTop_ = 0;
    int scrollBottom_ = TermRows - 1;
    TermCell pen_{};              // attributes for the next character
    char32_t lastPrinted_ = U' '; // for the repeat sequence
    bool lineDrawing_ = false;    // G0 is the DEC special graphics set
    bool charsetTargetG0_ = true; // the designation being read is for G0
    bool applicationCursor_ = false;
    bool cursorVisible_ = true;
    int bells_ = 0;
    std::string replies_;
};

} // namespace gridward
