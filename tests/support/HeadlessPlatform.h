#pragma once

#include "console/Console.h"
#include "console/HeadlessBackend.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridward {

// A console on the headless backend: keys from a script, everything shown, sounded,
// printed and run recorded by the backend.
struct HeadlessPlatform {
    explicit HeadlessPlatform(KeyScript script = {}, std::vector<std::string> args = {});
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    const TextScreen& screen() const { return console.screen(); }

    HeadlessBackend backend;
    Console console; // uses backend, so it comes after it
};

// Success when the program took every key of the script and never waited for one more;
// otherwise a failure that shows the screen, so a test can say where the program stood.
::testing::AssertionResult scriptUsedUp(const HeadlessPlatform& platform);

// EXPECT_TRUE(scriptUsedUp(platform)) reports the caller's line; this reports its own.
void expectScriptUsedUp(const HeadlessPlatform& platform);

} // namespace gridward
