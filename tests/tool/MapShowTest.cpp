#include "tools/MapTool.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace gridward {
namespace {

const std::string Example = std::string(GRIDWARD_EXAMPLES) + "/AIRFIELD.DAT";

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(GRIDWARD_FIXTURES) + "/tool/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ShowRun {
    int status = 0;
    std::string out;
    std::string err;
};

ShowRun show(const std::vector<std::string>& args, const ToolTerminal& terminal,
             const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    ShowRun result;
    result.status = runMapTool(args, in, out, err, terminal);
    result.out = out.str();
    result.err = err.str();
    return result;
}

constexpr ToolTerminal Pipe{};
constexpr ToolTerminal ColourTerminal{true, 52, false};

TEST(MapShow, PlainIntoAPipeAndColouredOnATerminal) {
    const ShowRun plain = show({"show", Example}, Pipe);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, fixture("AIRFIELD.show")); // 64 columns when not a terminal
    const ShowRun coloured = show({"show", "--scheme", "ega", Example}, ColourTerminal);
    EXPECT_EQ(coloured.status, 0) << coloured.err;
    EXPECT_EQ(coloured.out, fixture("AIRFIELD-ega-48.ansi")); // the terminal's width less 4
    // NO_COLOR leaves the same plan without the escapes.
    const ShowRun noColour =
        show({"show", "--scheme", "ega", Example}, ToolTerminal{true, 52, true});
    EXPECT_EQ(noColour.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(noColour.out.size(), std::size_t(26 * 51));
}

TEST(MapShow, WidthStandardInputAndTheirErrors) {
    const std::string bytes = fileText(Example);
    const ShowRun piped = show({"show", "--width=64", "-"}, ColourTerminal, bytes);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(show({"show", "--width", "64", "-"}, Pipe, bytes).out, fixture("AIRFIELD.show"));

    const ShowRun widest = show({"show", "--width", "256", Example}, Pipe);
    EXPECT_EQ(widest.out.find('\n'), std::size_t(258));
    EXPECT_EQ(show({"show", Example}, ToolTerminal{true, 500, false}).out.find('\n'),
              std::size_t(130)); // at most 128 by the terminal
    for (const std::string width : {"15", "257", "x", "64x", ""}) {
        const ShowRun refused = show({"show", "--width", width, Example}, Pipe);
        EXPECT_EQ(refused.status, ExitUsage) << width;
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_EQ(show({"list", "--width", "64", Example}, Pipe).status, ExitUsage);

    TempDir dir;
    const ShowRun missing = show({"show", dir.file("NONE.DAT")}, Pipe);
    EXPECT_EQ(missing.status, ExitFailure);
    EXPECT_EQ(missing.err, "gridward-map: " + dir.file("NONE.DAT") + ": File not found.\n");
    EXPECT_EQ(missing.out, "");
}

} // namespace
} // namespace gridward
