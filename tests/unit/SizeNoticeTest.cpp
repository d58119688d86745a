/*
 * Checks the notice for a terminal that is too small, first its exact lines at chosen sizes and
 * then its limits over a sweep of sizes. The sweep asks that the lines fit and still name the size
 * needed, whatever the wording.
 */
#include "console/SizeNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridward {
namespace {

// Puts single spaces back where lines were broken, so a size split over two lines is still found.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

TEST(SizeNotice, FitsEveryTerminalAndAlwaysGivesTheSizeNeeded) {
    struct Case {
        int cols;
        int rows;
        std::vector<std::string> lines;
    };
    // As room shrinks the wording shortens, down to the bare size. At 3 columns even "80x24" is
    // too wide and is cut to "80x".
    const std::vector<Case> cases = {
        {60, 20, {"GRIDWARD needs a terminal of 80 x 24;", "this one is 60 x 20."}},
        {79, 24, {"GRIDWARD needs a terminal of 80 x 24;", "this one is 79 x 24."}},
        {20, 10, {"GRIDWARD needs a", "terminal of 80 x 24;", "this one is 20 x 10."}},
        {40, 1, {"GRIDWARD needs 80 x 24; this is 40 x 1."}},
        {30, 1, {"Needs 80 x 24, has 30 x 1."}},
        {12, 3, {"Needs", "80 x 24, has", "12 x 3."}},
        {7, 1, {"80 x 24"}},
        {5, 1, {"80x24"}},
        {3, 1, {"80x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sizeNoticeLines(80, 24, c.cols, c.rows), c.lines) << c.cols << " x " << c.rows;
    }
    // Starts at 5 because "80x24", the shortest full form, is five characters wide.
    for (int cols = 5; cols < 80; ++cols) {
        for (int rows = 1; rows < 24; rows += 3) {
            const auto lines = sizeNoticeLines(80, 24, cols, rows);
            EXPECT_LE(lines.size(), static_cast<std::size_t>(rows)) << cols << " x " << rows;
            for (const std::string& line : lines) {
                EXPECT_LE(line.size(), static_cast<std::size_t>(cols)) << cols << " x " << rows;
            }
            const std::string text = joined(lines);
            EXPECT_TRUE(text.find("80 x 24") != std::string::npos ||
                        text.find("80x24") != std::string::npos)
                << cols << " x " << rows << ": " << text;
        }
    }
}

} // namespace
} // namespace gridward
