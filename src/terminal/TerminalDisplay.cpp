// What the terminal is sent to show: the model through the screen writer, the size notice,
// and the terminal's size as it changes.
#include "terminal/TerminalState.h"

#include "base/WriteAll.h"
#include "console/SizeNotice.h"

#include <algorithm>
#include <sys/ioctl.h>

namespace gridward {

void TerminalBackend::State::updateSize() {
    tooSmall = screenSize.columns < NeededColumns || screenSize.rows < NeededRows;
    if (modesOn) {
        followMouseMode(!tooSmall);
    }
}

// Until the first frame our own strings are kept, to go out in one write with it.
void TerminalBackend::State::send(std::string_view bytes) {
    heldOut += bytes;
    if (!holdingOut && !heldOut.empty()) {
        (void)writeAll(outFd, heldOut); // a terminal that has gone is found by the next read
        heldOut.clear();
    }
}

void TerminalBackend::State::releaseHeldOut() {
    holdingOut = false;
    send({});
}

void TerminalBackend::State::followMouseMode(bool wanted) {
    if (mouseOn.empty() || wanted == mouseActive) {
        return;
    }
    send(wanted ? mouseOn : mouseOff);
    mouseActive = wanted;
}

// The terminal's size as it reports it, as far as it is modelled: a terminal of any size
// must cost no more than the model's bounds. Where it reports none, its description's.
void TerminalBackend::State::takeNewSize() {
    winsize size{};
    if (::ioctl(outFd, TIOCGWINSZ, &size) == 0 && size.ws_row != 0 && size.ws_col != 0) {
        reportedSize = {size.ws_row, size.ws_col};
    } else {
        reportedSize = caps.size;
    }
    screenSize = {std::min(reportedSize.rows, MaxModelRows),
                  std::min(reportedSize.columns, MaxModelColumns)};
    if (!(held.size == screenSize)) {
        held.valid = false;
    }
    held.size = screenSize;
    updateSize();
}

void TerminalBackend::State::applyResize() {
    takeNewSize();
    redrawAll();
}

// One write per update: what was held, the screen's start the first time, the cells.
void TerminalBackend::State::render(const TextScreen& model) {
    haveModel = true;
    if (tooSmall || !writer) {
        // The notice stays until the terminal is large enough; the model is kept for then.
        if (&model != &held.cells) {
            held.cells = model;
        }
        held.valid = false;
        return;
    }
    std::string out;
    if (!started) {
        out = screenStartBytes(caps);
        started = true;
    }
    out += writer->update(held, model, hasMargins);
    holdingOut = false;
    send(out);
}

void TerminalBackend::State::redrawAll() {
    held.valid = false;
    if (tooSmall) {
        drawSizeNotice();
    } else if (haveModel) {
        render(held.cells);
    }
}

void TerminalBackend::State::drawSizeNotice() {
    if (!writer) {
        return;
    }
    std::string out;
    if (!started) {
        out = screenStartBytes(caps);
        started = true;
    }
    const std::vector<std::string> lines =
        sizeNoticeLines(NeededColumns, NeededRows, reportedSize.columns, reportedSize.rows);
    out += writer->sizeNotice(held, lines);
    holdingOut = false;
    send(out);
}

} // namespace gridward
