#include "console/Keys.h"
#include "editor/StatusLine.h"
#include "support/ErrorCodePrinting.h"
#include "support/GoldenScreen.h"
#include "support/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

// A name typed under the title bar, a failed open, and the pause after it, as the user sees
// them while the program waits for the key.
TEST(StatusLineScreen, ErrorLineUnderTheNamePrompt) {
    HeadlessPlatform platform{keys("map01", Key::Enter, "x")};
    drawTitleBar(platform.console);
    const std::string name =
        platform.console.readLine("Map file to create/edit (Press <Enter> to Quit) > ");
    EXPECT_EQ(name, "map01");
    showError(platform.console, "Error accessing file!", ErrorCode{76});
    waitAnyKey(platform.console);
    EXPECT_TRUE(scriptUsedUp(platform));
    EXPECT_TRUE(matchesGoldenScreen(platform.backend.lastShown(), "error-line"));
    EXPECT_EQ(platform.backend.tones().size(), 6u);
}

} // namespace
} // namespace gridward
