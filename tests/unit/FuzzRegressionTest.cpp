// Every input the fuzzers ever broke an invariant with, run again through the same check.
#include "support/FuzzChecks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace gridward {
namespace {

// Runs every file under root/TARGET/ through the check of TARGET; gives how many ran.
int replayAll(const std::filesystem::path& root) {
    int replayed = 0;
    for (const auto& targetDir : std::filesystem::directory_iterator(root)) {
        if (targetDir.path().filename() == "writer") {
            continue; // the screen writer's own tests replay these, with libvterm
        }
        const FuzzCheck check = fuzzCheckNamed(targetDir.path().filename().string());
        EXPECT_NE(check, nullptr) << "no fuzz target named " << targetDir.path().filename();
        if (check == nullptr) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(targetDir.path())) {
            if (!file.is_regular_file() || file.path().filename().string().starts_with('.')) {
                continue;
            }
            const std::optional<Bytes> bytes = readFileBytes(file.path().string());
            EXPECT_TRUE(bytes) << "cannot read " << file.path();
            EXPECT_EQ(check(bytes.value_or(Bytes{})), "") << file.path();
            ++replayed;
        }
    }
    return replayed;
}

TEST(FuzzRegressions, EveryKeptInputHoldsItsInvariants) {
    replayAll(std::filesystem::path(GRIDWARD_FIXTURES) / "fuzz-regressions");
}

// The seeds of the fuzz corpus: maps, answers, rows and key streams that reach every command.
TEST(FuzzRegressions, EverySeedHoldsItsInvariants) {
    EXPECT_GT(replayAll(std::filesystem::path(GRIDWARD_FIXTURES) / "../../fuzz/seeds"), 0);
}

} // namespace
} // namespace gridward
