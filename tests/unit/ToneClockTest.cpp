/*
 * Checks how tones follow one another, measured in ticks, mostly on a simulated clock. Starting a
 * tone returns at once when nothing sounds; otherwise it first sleeps until the earlier tone ends.
 * FakeTime records each sleep and jumps to its end, so tests can count the waits without spending
 * time.
 */
#include "console/ToneClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace gridward {
namespace {

using namespace std::chrono_literals;

// A clock that only moves when the code under test sleeps.
struct FakeTime {
    ToneClock::TimePoint now{};
    std::vector<ToneClock::TimePoint> sleeps;

    ToneClock::Timer timer() {
        // Both callbacks hold this, so the FakeTime must outlive the clock and stay where it is.
        return {[this] { return now; },
                [this](ToneClock::TimePoint until) {
                    sleeps.push_back(until);
                    now = until;
                }};
    }
};

TEST(ToneClock, OneTickIsAnEighteenPointTwothOfASecond) {
    EXPECT_NEAR((std::chrono::duration<double, std::milli>(ToneClock::ticks(1)).count()), 54.945,
                0.001);
    // 182 ticks at 18.2 a second make 10 seconds.
    EXPECT_NEAR(std::chrono::duration<double>(ToneClock::ticks(182)).count(), 10.0, 1e-6);
}

TEST(ToneClock, ATwoToneAlertSoundsInTurnAndReturnsAtOnce) {
    FakeTime time;
    ToneClock clock{time.timer()};
    const auto start = time.now;

    clock.startTone(1); // 1000 Hz
    EXPECT_TRUE(time.sleeps.empty()) << "the first tone starts at once";
    EXPECT_TRUE(clock.sounding());

    clock.startTone(1); // 600 Hz waits for the first
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps[0], start + ToneClock::ticks(1));
    EXPECT_TRUE(clock.sounding()) << "the second returns while it sounds";

    clock.waitForSilence(); // a bell after it
    // One tick was slept before the second tone and one more here.
    EXPECT_EQ(time.now, start + 2 * ToneClock::ticks(1));
    EXPECT_FALSE(clock.sounding());
}

TEST(ToneClock, ATonePastItsEndDoesNotDelayTheNext) {
    FakeTime time;
    ToneClock clock{time.timer()};
    clock.startTone(3);
    // Three ticks are about 165 ms, so the first tone is long over and the next needs no sleep.
    time.now += 1s;
    clock.startTone(1);
    clock.waitForSilence();
    EXPECT_EQ(time.sleeps.size(), 1u); // only the wait for the last one
    clock.startTone(0);                // no length: nothing sounds
    EXPECT_FALSE(clock.sounding());
}

TEST(ToneClock, TheRealClockSleeps) {
    ToneClock clock;
    const auto start = std::chrono::steady_clock::now();
    clock.startTone(1);
    clock.waitForSilence();
    EXPECT_GE(std::chrono::steady_clock::now() - start, ToneClock::ticks(1));
}

} // namespace
} // namespace gridward
