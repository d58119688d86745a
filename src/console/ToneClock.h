#pragma once

#include <chrono>
#include <functional>

namespace gridward {

// Paces tones on the PC's clock of 18.2 ticks a second: a tone waits until the one still
// sounding has ended, then starts and returns at once, so successive tones sound in turn.
class ToneClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    // Where the time comes from; tests give a fake one.
    struct Timer {
        std::function<TimePoint()> now;
        std::function<void(TimePoint)> sleepUntil;
    };

    ToneClock(); // the steady clock and a real sleep
    explicit ToneClock(Timer timer);

    static Duration ticks(int count); // count clock ticks of 1/18.2 s

    // Waits for a tone still sounding, then starts one of that many ticks.
    void startTone(int tickCount);
    // Waits until no tone sounds.
    void waitForSilence();
    bool sounding() const;

  private:
    Timer timer_;
    TimePoint silentFrom_{}; // when the last tone started ends
};

} // namespace gridward
