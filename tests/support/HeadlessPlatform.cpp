/*
 * Joins a scripted backend to a console and lets a test check that the program took exactly the
 * keys it was given.
 */
#include "support/HeadlessPlatform.h"

#include "support/GoldenScreen.h"

#include <utility>

namespace gridward {

HeadlessPlatform::HeadlessPlatform(KeyScript script, std::vector<std::string> args)
    : backend(std::move(script)), console(backend, std::move(args)) {}

::testing::AssertionResult scriptUsedUp(const HeadlessPlatform& platform) {
    // Too few keys and too many are separate failures, each with the rendered screen.
    if (platform.backend.ranOut()) {
        return ::testing::AssertionFailure()
               << "the program waited for a key after the script was used up; the screen:\n"
               << renderScreen(platform.screen());
    }
    if (platform.backend.keysLeft() > 0) {
        return ::testing::AssertionFailure()
               << platform.backend.keysLeft() << " keys of the script were not taken; the screen:\n"
               << renderScreen(platform.screen());
    }
    return ::testing::AssertionSuccess();
}

// An EXPECT check, so the test carries on after a failure.
void expectScriptUsedUp(const HeadlessPlatform& platform) {
    EXPECT_TRUE(scriptUsedUp(platform));
}

} // namespace gridward
