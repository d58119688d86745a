#include "terminal/TerminalBackend.h"

#include "terminal/TerminalState.h"

#include <chrono>
#include <cmath>
#include <string>

namespace gridward {

TerminalBackend::TerminalBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalBackend::~TerminalBackend() {
    close();
}

void TerminalBackend::close() {
    state_->end();
}

int TerminalBackend::stopSignal() const {
    return state_->stopSignal != 0 ? state_->stopSignal : state_->signals.stopSignal();
}

// ---- Operations ----

TerminalSize TerminalBackend::size() const {
    if (!state_->described) {
        return {};
    }
    return state_->screenSize;
}

void TerminalBackend::show(const TextScreen& screen) {
    if (state_->described) {
        state_->render(screen);
        state_->send({}); // a title that no changed cell took along
        state_->lastFrame = std::chrono::steady_clock::now();
    }
}

InputEvent TerminalBackend::waitKey(const TextScreen& screen) {
    show(screen);
    return state_->nextKey(true);
}

// While keys already wait (a burst, a held key, a slow link), the next goes ahead without a
// frame of its own: one is drawn when none is left, and one at least every FrameIntervalMs,
// so that a held key still shows movement.
std::optional<InputEvent> TerminalBackend::eventAhead() {
    if (!state_->started || !state_->frameRecent()) {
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

InputEvent TerminalBackend::pollKey() {
    return state_->nextKey(false);
}

void TerminalBackend::tone(int frequency, int ticks) {
    if (state_->soundLeftOut()) {
        return;
    }
    state_->toneClock.startTone(ticks);
    if (state_->linuxConsole) {
        const auto ms = static_cast<long>(std::lround(
            std::chrono::duration<double, std::milli>(ToneClock::ticks(ticks)).count()));
        const std::string pitch =
            "\x1b[10;" + std::to_string(frequency) + "]\x1b[11;" + std::to_string(ms) + "]";
        state_->send(pitch);
        state_->pitchChanged = true;
    }
    state_->ring();
}

void TerminalBackend::bell() {
    if (state_->soundLeftOut()) {
        return;
    }
    state_->toneClock.waitForSilence();
    if (state_->pitchChanged) {
        state_->send("\x1b[10]\x1b[11]");
        state_->pitchChanged = false;
    }
    state_->ring();
}

ErrorCode TerminalBackend::printerWrite(std::string_view bytes) {
    const ErrorCode code = state_->printer.write(bytes);
    if (state_->printer.isTerminal()) {
        // The printout may be on this very terminal: the next show draws everything again.
        state_->held.valid = false;
    }
    return code;
}

ErrorCode TerminalBackend::printerEndJob() {
    return state_->printer.endJob();
}

void TerminalBackend::setTitle(std::string_view title) {
    state_->heldOut += state_->title.change(title); // goes out with the next frame's bytes
}

void TerminalBackend::redrawWhole() {
    state_->held.valid = false;
}

// OSC 52: the text, in base64, for the terminal's clipboard. A terminal that does not take
// it passes the string by; the Linux console, which would show its words, is not sent it.
void TerminalBackend::copyText(std::string_view text) {
    if (!state_->described || state_->linuxConsole) {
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
    state_->heldOut += osc; // goes out with the next frame's bytes
}

ErrorCode TerminalBackend::runInterpreter(const TextScreen& screen) {
    return state_->runInterpreter(screen);
}

} // namespace gridward
