/*
 * Plays a scripted user, screen, speaker and printer in memory, so a program can run without a
 * terminal. Script entries pass through nextKey, which both waitKey and pollKey use, and byte
 * entries are decoded by the reader first. Sounds are placed on a tick clock that moves only when
 * a key wait lets them finish. Shown screens, sounds and printed bytes are recorded for later
 * inspection.
 */
#include "console/HeadlessBackend.h"

#include <algorithm>
#include <iterator>

namespace gridward {

namespace {

// A program that keeps polling an empty script would never end; after this many polls in
// a row without a key the script counts as used up while the program waited.
constexpr int IdlePollLimit = 10000;

} // namespace

HeadlessBackend::HeadlessBackend(std::vector<KeyboardInput> keys, TerminalSize size)
    : size_(size), script_(keys.begin(), keys.end()) {}

void HeadlessBackend::addKeys(const std::vector<KeyboardInput>& keys) {
    script_.insert(script_.end(), keys.begin(), keys.end());
}

std::vector<SoundEvent> HeadlessBackend::tones() const {
    std::vector<SoundEvent> out;
    std::copy_if(sounds_.begin(), sounds_.end(), std::back_inserter(out),
                 [](const SoundEvent& s) { return !s.bell; });
    return out;
}

int HeadlessBackend::bellCount() const {
    return static_cast<int>(
        std::count_if(sounds_.begin(), sounds_.end(), [](const SoundEvent& s) { return s.bell; }));
}

void HeadlessBackend::failInterpreter(ErrorCode code) {
    interpreter_ = [code](const TextScreen&) { return code; };
}

// The screen and count are updated before the hook runs, so the hook sees a count that includes
// this show.
void HeadlessBackend::show(const TextScreen& screen) {
    lastShown_ = screen;
    ++showCount_;
    if (showHook_) {
        showHook_(screen, showCount_);
    }
}

// Takes decoded events first, then script entries in order. An empty result means that both the
// script and the reader have nothing left.
std::optional<InputEvent> HeadlessBackend::nextKey() {
    for (;;) {
        if (std::optional<InputEvent> event = reader_.next()) {
            return event;
        }
        // An unfinished sequence may continue in the next entry only if that entry holds bytes.
        // Before a ready-made event, a resize or the end of the script, the reader is told of a
        // pause so it can settle what it holds.
        const bool moreBytes = !script_.empty() && script_.front().bytes;
        if (reader_.pending() && !moreBytes) {
            reader_.pause(); // the terminal sent nothing more in time
            continue;
        }
        if (script_.empty()) {
            return std::nullopt;
        }
        KeyboardInput input = std::move(script_.front());
        script_.pop_front();
        if (input.resize) {
            size_ = *input.resize; // as on a real terminal: the wait ends without an event
            return InputEvent{};
        }
        if (!input.bytes) {
            return std::move(input.event);
        }
        reader_.feed(*input.bytes);
    }
}

void HeadlessBackend::letSoundsEnd() {
    clockTick_ = std::max(clockTick_, soundEnd_);
}

InputEvent HeadlessBackend::waitKey(const TextScreen& screen) {
    show(screen);
    // A pending resize ends this wait before any script entry is used, so the next key stays for
    // the following call.
    if (pendingResize_) {
        size_ = *pendingResize_;
        pendingResize_.reset();
        return InputEvent{};
    }
    idlePolls_ = 0;
    // Waiting for the user takes longer than any tone still sounding.
    letSoundsEnd();
    std::optional<InputEvent> event = nextKey();
    if (!event) {
        ranOut_ = true;
        return InputEvent::ofClosed();
    }
    return std::move(*event);
}

InputEvent HeadlessBackend::pollKey() {
    if (std::optional<InputEvent> event = nextKey(); event && event->kind != InputKind::None) {
        idlePolls_ = 0;
        return std::move(*event);
    }
    // The count is not reset at the limit, so further idle polls also report closed input until a
    // key arrives or waitKey is called.
    if (++idlePolls_ >= IdlePollLimit) {
        ranOut_ = true;
        return InputEvent::ofClosed();
    }
    return InputEvent{};
}

// Tones queue behind each other: with the clock at 0, tones of 5 and 3 ticks start at 0 and 5 and
// end at 8. A negative length counts as zero for the queue.
void HeadlessBackend::tone(int frequency, int ticks) {
    const long start = std::max(clockTick_, soundEnd_);
    sounds_.push_back(SoundEvent{false, frequency, ticks, start});
    soundEnd_ = start + std::max(ticks, 0);
}

// A bell is stamped with the end of the queued tones but takes no time itself.
void HeadlessBackend::bell() {
    sounds_.push_back(SoundEvent{true, 0, 0, std::max(clockTick_, soundEnd_)});
}

ErrorCode HeadlessBackend::printerWrite(std::string_view bytes) {
    std::string_view taken = bytes;
    ErrorCode code = ErrorCode::None;
    if (printerFailure_) {
        const std::size_t sent = printerBytes_.size();
        // Byte positions count from 1 over the whole printout, so a setting of 0 acts as 1.
        const std::size_t failAt = std::max<std::size_t>(printerFailure_->atByte, 1);
        if (sent + bytes.size() >= failAt) {
            // Only bytes before the failing one are accepted. With 3 already sent and a failure at
            // byte 5, a 4-byte write keeps 5 - 1 - 3 = 1 byte. The test against sent keeps the
            // unsigned subtraction from wrapping when the failure point is already passed.
            taken = bytes.substr(0, failAt > sent ? failAt - 1 - sent : 0);
            code = printerFailure_->code;
            if (!printerFailure_->sticky) {
                printerFailure_.reset();
            }
        }
    }
    if (printerSink_ && !taken.empty()) {
        const ErrorCode sinkCode = printerSink_(taken);
        if (sinkCode != ErrorCode::None) {
            // A sink error takes precedence over the simulated one, and the bytes are not added to
            // the record.
            return sinkCode;
        }
    }
    printerBytes_ += taken;
    return code;
}

ErrorCode HeadlessBackend::runInterpreter(const TextScreen& screen) {
    ++interpreterRuns_;
    return interpreter_ ? interpreter_(screen) : ErrorCode::None;
}

} // namespace gridward
