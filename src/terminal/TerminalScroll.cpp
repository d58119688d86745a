// Scrolling the terminal ahead of an update. With the side area beside the text screen (the
// plan), a scroll of the text screen's rows leaves the side area where it was, so whole rows
// have not moved. Here the moved rows are scrolled on the terminal first, within left and
// right margins where it has them, else as whole rows, when that costs less than drawing
// them again; the update then draws only what still differs.
#include "terminal/TerminalWriter.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace gridward {

namespace {

// The bytes of setting up and giving up a scroll region, the margins and the scroll itself.
constexpr int MarginScrollCost = 40;
constexpr int RowScrollCost = 24;
// The costs are estimates: a scroll is chosen only when it saves a good part of a redraw.
constexpr int ScrollWorthPercent = 85;

// What the terminal is sent to scroll: the region, the margins when only some columns move,
// the scroll, and everything given back. Within margins the terminal is one that answered for
// them, of the VT420's kind: its short forms are used. The cursor is left uncertain.
std::string scrollBytes(const TerminalCapabilities& caps, const BlockScroll& scroll, bool margins,
                        TerminalSize size) {
    using C = Capability;
    std::string out;
    if (margins) {
        out += "\x1b[?69h\x1b[;" + std::to_string(scroll.width) + "s";
    }
    caps.appendExpanded(out, C::Csr, scroll.top - 1, scroll.bottom - 1);
    const int count = std::abs(scroll.lines);
    const bool up = scroll.lines > 0;
    if (margins) {
        // The scroll moves the region whatever the cursor's row.
        out += "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + (up ? "S" : "T");
        out += "\x1b[s\x1b[?69l\x1b[r"; // the margins and the region back to the whole screen
    } else {
        caps.appendExpanded(out, C::Cup, up ? scroll.bottom - 1 : scroll.top - 1, 0);
        if (caps.has(up ? C::Indn : C::Rin)) {
            caps.appendExpanded(out, up ? C::Indn : C::Rin, count);
        } else {
            for (int i = 0; i < count; ++i) {
                caps.append(out, up ? C::Ind : C::Ri);
            }
        }
        caps.appendExpanded(out, C::Csr, 0, size.rows - 1);
    }
    return out;
}

} // namespace

std::optional<BlockScroll> scrollAhead(const TerminalCapabilities& caps,
                                       const ColourSettings& colours, TextScreen& held,
                                       const TextScreen& model, TerminalSize size, bool margins,
                                       std::string& out) {
    using C = Capability;
    // Blanks that a scroll brings in are the terminal's own colours, which only the
    // terminal's default colours match.
    if (held.rows() != model.rows() || held.columns() != model.columns() ||
        (colours.colour && !colours.terminalDefaults) || !caps.has(C::Csr)) {
        return std::nullopt;
    }
    const std::optional<BlockScroll> found = findBlockScroll(held, model, ScreenColumns);
    if (!found) {
        return std::nullopt;
    }
    const int rows = std::min(model.rows(), size.rows);
    if (found->bottom > rows) {
        return std::nullopt;
    }
    const bool up = found->lines > 0;
    const bool rowsCanScroll = caps.has(up ? C::Indn : C::Rin) || caps.has(up ? C::Ind : C::Ri);
    // The cheapest of drawing the rows again, scrolling the text screen's columns within
    // margins, and scrolling whole rows with the side area's cells drawn again.
    const int redraw = costLeftToDraw(held, model, std::nullopt, found->top, found->bottom);
    int best = redraw * ScrollWorthPercent / 100;
    std::optional<BlockScroll> chosen;
    bool withinMargins = false;
    if (margins) {
        const int cost =
            MarginScrollCost + costLeftToDraw(held, model, found, found->top, found->bottom);
        if (cost < best) {
            best = cost;
            chosen = found;
            withinMargins = true;
        }
    }
    if (rowsCanScroll) {
        BlockScroll whole = *found;
        whole.width = std::min(model.columns(), size.columns);
        const int cost =
            RowScrollCost + costLeftToDraw(held, model, whole, found->top, found->bottom);
        if (cost < best) {
            chosen = whole;
            withinMargins = false;
        }
    }
    if (!chosen) {
        return std::nullopt;
    }
    out += scrollBytes(caps, *chosen, withinMargins, size);
    held = scrolledScreen(held, *chosen);
    return chosen;
}

} // namespace gridward
