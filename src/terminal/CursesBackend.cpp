#include "terminal/CursesBackend.h"

#include "terminal/CursesState.h"
#include "terminal/CursesTerminfo.h"

#include <chrono>
#include <cmath>
#include <string>

namespace gridward {

CursesBackend::CursesBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

CursesBackend::~CursesBackend() {
    close();
}

void CursesBackend::close() {
    state_->end();
}

int CursesBackend::stopSignal() const {
    return state_->stopSignal != 0 ? state_->stopSignal : state_->signals.stopSignal();
}

// ---- Operations ----

TerminalSize CursesBackend::size() const {
    if (!state_->described) {
        return {};
    }
    return state_->screenSize;
}

void CursesBackend::show(const TextScreen& screen) {
    if (state_->described) {
        state_->render(screen);
        state_->lastFrame = std::chrono::steady_clock::now();
    }
}

InputEvent CursesBackend::waitKey(const TextScreen& screen) {
    show(screen);
    state_->startCurses();
    return state_->nextKey(true);
}

// While keys already wait (a burst, a held key, a slow link), the next goes ahead without a
// frame of its own: one is drawn when none is left, and one at least every FrameIntervalMs,
// so that a held key still shows movement.
std::optional<InputEvent> CursesBackend::eventAhead() {
    if (state_->screen == nullptr || !state_->frameRecent()) {
        return std::nullopt;
    }
    InputEvent ready = state_->nextKey(false, true);
    const auto none = [&] { return !ready.closed && ready.kind == InputKind::None; };
    if (none() && state_->takenAhead && state_->waitForInput(BurstSettleMs) != Wait::Timeout) {
        ready = state_->nextKey(false, true);
    }
    state_->takenAhead = !none();
    if (state_->takenAhead) {
        return ready;
    }
    return std::nullopt;
}

InputEvent CursesBackend::pollKey() {
    state_->startCurses();
    return state_->nextKey(false);
}

void CursesBackend::tone(int frequency, int ticks) {
    if (state_->soundLeftOut()) {
        return;
    }
    state_->toneClock.startTone(ticks);
    if (!state_->startCurses()) {
        return;
    }
    if (state_->linuxConsole) {
        const auto ms = static_cast<long>(std::lround(
            std::chrono::duration<double, std::milli>(ToneClock::ticks(ticks)).count()));
        const std::string pitch =
            "\x1b[10;" + std::to_string(frequency) + "]\x1b[11;" + std::to_string(ms) + "]";
        state_->send(pitch); // curses has sent all it had: each update ends flushed
        state_->pitchChanged = true;
    }
    beep();
}

void CursesBackend::bell() {
    if (state_->soundLeftOut()) {
        return;
    }
    state_->toneClock.waitForSilence();
    if (!state_->startCurses()) {
        return;
    }
    if (state_->pitchChanged) {
        state_->send("\x1b[10]\x1b[11]");
        state_->pitchChanged = false;
    }
    beep();
}

ErrorCode CursesBackend::printerWrite(std::string_view bytes) {
    const ErrorCode code = state_->printer.write(bytes);
    if (state_->printer.isTerminal() && state_->startCurses()) {
        // The printout may be on this very terminal: the next show draws everything again.
        clearok(curscr, TRUE);
        state_->shownValid = false;
    }
    return code;
}

void CursesBackend::redrawWhole() {
    if (state_->startCurses()) {
        clearok(curscr, TRUE);
        state_->shownValid = false;
    }
}

// OSC 52: the text, in base64, for the terminal's clipboard. A terminal that does not take
// it passes the string by; the Linux console, which would show its words, is not sent it.
void CursesBackend::copyText(std::string_view text) {
    if (!state_->startCurses() || state_->linuxConsole) {
        return;
    }
    static constexpr std::string_view Digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string osc = "\x1b]52;c;";
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const auto byte = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        const unsigned bits = (byte(0) << 16) | (byte(1) << 8) | byte(2);
        for (std::size_t k = 0; k < 4; ++k) {
            osc += k <= text.size() - i ? Digits[(bits >> (18 - 6 * k)) & 63] : '=';
        }
    }
    osc += "\x07";
    state_->send(osc);
}

ErrorCode CursesBackend::runInterpreter(const TextScreen& screen) {
    state_->startCurses();
    return state_->runInterpreter(screen);
}

} // namespace gridward
