/*
 * Pins the message that errorText gives for each known error code and the one shared message for
 * codes without a row of their own.
 */
#include "base/ErrorTable.h"

#include "support/ErrorCodePrinting.h"

#include <gtest/gtest.h>

namespace gridward {
namespace {

// The messages are compared whole, final full stop included, so any change of wording in the table
// has to be made here too.
TEST(ErrorTable, GivesTheWordsOfEveryCode) {
    const struct {
        int code;
        std::string_view text;
    } cases[] = {
        {24, "Device timeout."},
        {25, "Device fault."},
        {27, "Out of paper."},
        {52, "Bad file name or number."},
        {53, "File not found."},
        {54, "Bad file mode."},
        {55, "File already open."},
        {57, "Device I/O error."},
        {58, "File already exists."},
        {61, "Disk full."},
        {64, "Bad file name."},
        {67, "Too many files."},
        {68, "Device unavailable."},
        {70, "Permission denied."},
        {71, "Disk not ready."},
        {72, "Disk media error."},
        {73, "Advanced feature not available."},
        {75, "Path/File access error."},
        {76, "Path not found."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(ErrorCode{c.code}), c.text) << "code " << c.code;
    }
}

// Most of these lie right beside a code with a row, such as 23 and 26 around 24 and 25, so a
// lookup that took the nearest row would fail. Negative codes must get the same answer.
TEST(ErrorTable, CodesWithoutARowAreUnknown) {
    for (int code : {0, -1, 1, 23, 26, 56, 62, 74, 77, 255, -2}) {
        EXPECT_EQ(errorText(ErrorCode{code}), "Unknown error.") << "code " << code;
    }
}

} // namespace
} // namespace gridward
