/*
 * Keeps one end time, silentFrom_, which startTone sets and the other calls compare with the
 * timer's clock.
 */
#include "console/ToneClock.h"

#include <thread>
#include <utility>

namespace gridward {

namespace {

constexpr double TicksPerSecond = 18.2;

ToneClock::Timer steadyTimer() {
    return {[] { return std::chrono::steady_clock::now(); },
            [](ToneClock::TimePoint until) { std::this_thread::sleep_until(until); }};
}

} // namespace

ToneClock::ToneClock() : ToneClock(steadyTimer()) {}

ToneClock::ToneClock(Timer timer) : timer_(std::move(timer)) {}

// 91 ticks give 91 / 18.2 = 5 seconds; the cast drops any fraction of a clock unit.
ToneClock::Duration ToneClock::ticks(int count) {
    const double seconds = count / TicksPerSecond;
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

void ToneClock::startTone(int tickCount) {
    waitForSilence();
    // The clock is read after the wait, so the tone gets its full length; a count of zero or less
    // only waits.
    if (tickCount > 0) {
        silentFrom_ = timer_.now() + ticks(tickCount);
    }
}

void ToneClock::waitForSilence() {
    if (timer_.now() < silentFrom_) {
        timer_.sleepUntil(silentFrom_);
    }
}

bool ToneClock::sounding() const {
    return timer_.now() < silentFrom_;
}

} // namespace gridward
