// Scrolling the terminal ahead of an update. With the side area beside the text screen (the
// plan), a scroll of the text screen's rows leaves the side area where it was, so whole rows
// have not moved. Here the moved rows are scrolled on the terminal first, within left and
// right margins where it has them, else as whole rows, when that costs less than drawing
// them again; curses' copy of the terminal follows, and the update draws only what still
// differs.
#include "terminal/CursesState.h"

#include "terminal/BlockScroll.h"
#include "terminal/CursesTerminfo.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

namespace gridward {

namespace {

// The bytes of setting up and giving up a scroll region, the margins and the scroll itself.
constexpr int MarginScrollCost = 40;
constexpr int RowScrollCost = 24;
// The costs are estimates: a scroll is chosen only when it saves a good part of a redraw.
constexpr int ScrollWorthPercent = 85;

// The reply to the question whether left and right margins can be set (DECRQM of mode 69):
// "CSI ? 69 ; Ps $ y". Ps 2: the mode is there and off.
constexpr std::string_view MarginReplyStart = "\x1b[?69;";
constexpr std::string_view MarginReplyEnd = "$y";
constexpr std::chrono::milliseconds MarginReplyWait{100}; // a slow link's round trip

} // namespace

void CursesBackend::State::askForMargins() {
    // The terminal description names margins (smglr) when the terminal type may have them;
    // the terminal itself then says whether it does. Others are not asked: a terminal that
    // does not know the question could show part of it.
    if (linuxConsole || capability("smglr") == nullptr) {
        return;
    }
    send("\x1b[?69$p");
    marginsAsked = true;
}

bool CursesBackend::State::takeMarginReply(const InputEvent& event) {
    const std::string_view text = event.text;
    if (event.kind != InputKind::Report || !text.starts_with(MarginReplyStart) ||
        !text.ends_with(MarginReplyEnd)) {
        return false;
    }
    const std::string_view value = text.substr(
        MarginReplyStart.size(), text.size() - MarginReplyStart.size() - MarginReplyEnd.size());
    hasMargins = marginsAsked && value == "2";
    marginsAnswered = true;
    return true;
}

void CursesBackend::State::awaitMarginReply() {
    const auto deadline = std::chrono::steady_clock::now() + MarginReplyWait;
    while (marginsAsked && !marginsAnswered && !signals.stopSignal()) {
        if (std::optional<InputEvent> event = reader.next()) {
            takeMarginReply(*event); // the rest, typed after the last key read, is dropped
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || waitForInput(static_cast<int>(left.count())) == Wait::Closed) {
            return;
        }
    }
}

// What the terminal is sent to scroll: the region, the margins when only some columns move,
// the scroll, and everything given back, the cursor where curses left it. Within margins the
// terminal is one that answered for them, of the VT420's kind: its short forms are used.
std::string CursesBackend::State::scrollBytes(const BlockScroll& scroll, bool margins) const {
    std::string out;
    if (margins) {
        out += "\x1b[?69h\x1b[;" + std::to_string(scroll.width) + "s";
    }
    appendParameterised(out, "csr", scroll.top - 1, scroll.bottom - 1);
    const int count = std::abs(scroll.lines);
    const bool up = scroll.lines > 0;
    if (margins) {
        // The scroll moves the region whatever the cursor's row.
        out += "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + (up ? "S" : "T");
        out += "\x1b[s\x1b[?69l\x1b[r"; // the margins and the region back to the whole screen
    } else {
        appendParameterised(out, "cup", up ? scroll.bottom - 1 : scroll.top - 1, 0);
        if (capability(up ? "indn" : "rin") != nullptr) {
            appendParameterised(out, up ? "indn" : "rin", count);
        } else {
            for (int i = 0; i < count; ++i) {
                appendCapability(out, up ? "ind" : "ri");
            }
        }
        appendParameterised(out, "csr", 0, LINES - 1);
    }
    return out; // the cursor is left where the region put it; the update that follows moves it
}

// Curses' copy of the terminal's cells follows the scroll.
void CursesBackend::State::scrollCursesCells(const BlockScroll& scroll) {
    const int width = std::min(scroll.width, COLS);
    std::vector<cchar_t> line(static_cast<std::size_t>(width) + 1);
    cchar_t blank;
    const wchar_t space[2] = {L' ', L'\0'};
    setcchar(&blank, space, A_NORMAL, 0, nullptr);
    const std::vector<cchar_t> blanks(static_cast<std::size_t>(width), blank);
    const bool up = scroll.lines > 0;
    for (int i = 0; i <= scroll.bottom - scroll.top; ++i) {
        // Upwards the rows are taken from the top, downwards from the bottom, so that each
        // row is read before it is overwritten.
        const int row = up ? scroll.top + i : scroll.bottom - i;
        const int from = row + scroll.lines;
        if (from >= scroll.top && from <= scroll.bottom) {
            mvwin_wchnstr(curscr, from - 1, 0, line.data(), width);
            mvwadd_wchnstr(curscr, row - 1, 0, line.data(), width);
        } else {
            mvwadd_wchnstr(curscr, row - 1, 0, blanks.data(), width);
        }
    }
}

std::optional<BlockScroll> CursesBackend::State::scrollAhead(const TextScreen& model,
                                                             std::string& out) {
    // Blanks that a scroll brings in are the terminal's own colours, which only the
    // terminal's default colours match; elsewhere curses sends the cells, and scrolls them.
    if (shown.rows() != model.rows() || shown.columns() != model.columns() ||
        (colour && !terminalDefaults) || capability("csr") == nullptr ||
        capability("cup") == nullptr) {
        return std::nullopt;
    }
    const std::optional<BlockScroll> found = findBlockScroll(shown, model, ScreenColumns);
    if (!found) {
        return std::nullopt;
    }
    const int rows = std::min(model.rows(), LINES);
    if (found->bottom > rows) {
        return std::nullopt;
    }
    const bool up = found->lines > 0;
    const bool rowsCanScroll =
        capability(up ? "indn" : "rin") != nullptr || capability(up ? "ind" : "ri") != nullptr;
    // The cheapest of drawing the rows again, scrolling the text screen's columns within
    // margins, and scrolling whole rows with the side area's cells drawn again.
    const int redraw = costLeftToDraw(shown, model, std::nullopt, found->top, found->bottom);
    int best = redraw * ScrollWorthPercent / 100;
    std::optional<BlockScroll> chosen;
    bool margins = false;
    if (hasMargins) {
        const int cost =
            MarginScrollCost + costLeftToDraw(shown, model, found, found->top, found->bottom);
        if (cost < best) {
            best = cost;
            chosen = found;
            margins = true;
        }
    }
    if (rowsCanScroll) {
        BlockScroll whole = *found;
        whole.width = std::min(model.columns(), COLS);
        const int cost =
            RowScrollCost + costLeftToDraw(shown, model, whole, found->top, found->bottom);
        if (cost < best) {
            chosen = whole;
            margins = false;
        }
    }
    if (!chosen) {
        return std::nullopt;
    }
    // Sent with the update that follows, which draws what still differs after it.
    out += scrollBytes(*chosen, margins);
    scrollCursesCells(*chosen);
    return chosen;
}

} // namespace gridward
