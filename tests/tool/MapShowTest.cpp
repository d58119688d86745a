/*
 * Runs the show command inside the test process through runMapTool, once with standard output a
 * file and once with it a pseudo-terminal of a chosen size, and compares the status and the text
 * on both outputs. The kind of output and the environment decide the width and whether colour is
 * used, so the tests change NO_COLOR and TERM for the whole process and must put them back for the
 * runs that follow.
 */
#include "tools/MapTool.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gridward {
namespace {

const std::string Example = std::string(GRIDWARD_EXAMPLES) + "/AIRFIELD.DAT";

// A file that cannot be opened gives an empty text, which then differs from the tool's output in
// the comparison.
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

// The tool with standard output a file and standard input holding input.
ShowRun intoFile(const std::vector<std::string>& args, const std::string& input = "") {
    TempDir io;
    // The unnamed stream closes at the end of this statement, so the input is all in the file
    // before it is opened for reading.
    std::ofstream(io.file("in"), std::ios::binary) << input;
    ToolStreams streams{::open(io.file("in").c_str(), O_RDONLY),
                        ::open(io.file("out").c_str(), O_WRONLY | O_CREAT, 0600),
                        ::open(io.file("err").c_str(), O_WRONLY | O_CREAT, 0600)};
    ShowRun result;
    result.status = runMapTool(args, streams);
    for (const int fd : {streams.in, streams.out, streams.err}) {
        ::close(fd);
    }
    // Both texts must be read before the return, because io removes its files when it goes.
    result.out = fileText(io.file("out"));
    result.err = fileText(io.file("err"));
    return result;
}

// The tool with standard output a pseudo-terminal of some width, passing bytes unchanged.
ShowRun ontoTerminal(const std::vector<std::string>& args, int columns, int rows = 50) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // A status of -1 with this text makes the caller's status check fail with the cause shown.
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        return {-1, "", "no pseudo-terminal"};
    }
    // Raw mode keeps the terminal from turning LF into CR LF, which would upset the fixtures and
    // the byte counts below.
    termios mode{};
    ::tcgetattr(slave, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave, TCSANOW, &mode);
    TempDir io;
    const int err = ::open(io.file("err").c_str(), O_WRONLY | O_CREAT, 0600);
    ShowRun result;
    result.status = runMapTool(args, ToolStreams{0, slave, err});
    ::close(slave);
    ::close(err);
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    // Output already written can still be read here after the other end is closed. The loop stops
    // when a read fails or gives nothing, as Linux does once that output is used up, or after 100
    // ms without data.
    while (::poll(&ready, 1, 100) > 0) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        result.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    result.err = fileText(io.file("err"));
    return result;
}

TEST(MapShow, PlainIntoAFileAndColouredOnATerminalUnlessNoColourIsSet) {
    const ShowRun plain = intoFile({"show", Example});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, fixture("AIRFIELD.show")); // 64 columns when not a terminal

    ::unsetenv("NO_COLOR");
    const ShowRun coloured = ontoTerminal({"show", "--scheme", "ega", Example}, 52);
    EXPECT_EQ(coloured.status, 0) << coloured.err;
    EXPECT_EQ(coloured.out, fixture("AIRFIELD-ega-48.ansi")); // the terminal's width less 4

    ::setenv("NO_COLOR", "1", 1);
    const ShowRun noColour = ontoTerminal({"show", "--scheme", "ega", Example}, 52);
    ::unsetenv("NO_COLOR");
    EXPECT_EQ(noColour.out.find('\x1b'), std::string::npos);
    // Each line is the 48 columns, two more and the LF: 51 bytes, for 26 lines. The size is exact
    // only when no escape sequence is left.
    EXPECT_EQ(noColour.out.size(), std::size_t(26 * 51));
    // At most 128 columns by the terminal.
    EXPECT_EQ(ontoTerminal({"show", Example}, 500, 200).out.find('\n'), std::size_t(130));

    // On 80 x 24 the whole plan fits with a line for the prompt: 23 lines.
    const ShowRun small = ontoTerminal({"show", Example}, 80, 24);
    // The width alone would allow 76 columns, but 48 already take 26 lines, so here the height
    // sets the size.
    EXPECT_EQ(std::count(small.out.begin(), small.out.end(), '\n'), 23);

    // A terminal without colour gets none.
    const char* term = std::getenv("TERM");
    // The value is copied because setenv may overwrite or move the text that getenv pointed to.
    const std::string before = term != nullptr ? term : "";
    ::setenv("TERM", "dumb", 1);
    const ShowRun dumb = ontoTerminal({"show", Example}, 52);
    EXPECT_EQ(dumb.out.find('\x1b'), std::string::npos);
    // term now serves only to tell a variable that was unset from one that was empty, so that each
    // is restored as it was.
    if (term != nullptr) {
        ::setenv("TERM", before.c_str(), 1);
    } else {
        ::unsetenv("TERM");
    }
}

TEST(MapShow, WidthStandardInputAndTheirErrors) {
    const std::string bytes = fileText(Example);
    EXPECT_EQ(intoFile({"show", "--width", "64", "-"}, bytes).out, fixture("AIRFIELD.show"));
    const ShowRun widest = intoFile({"show", "--width=256", Example});
    // The position of the first LF is the length of the first line: 256 columns and two more.
    EXPECT_EQ(widest.out.find('\n'), std::size_t(258));
    // 15 and 257 are outside the range whose upper end, 256, has just been accepted; 64x must not
    // pass as 64, and an empty width is no number.
    for (const std::string width : {"15", "257", "x", "64x", ""}) {
        const ShowRun refused = intoFile({"show", "--width", width, Example});
        EXPECT_EQ(refused.status, ExitUsage) << width;
        EXPECT_EQ(refused.out, "");
    }
    // The width belongs to show: list refuses the option even with a good value.
    EXPECT_EQ(intoFile({"list", "--width", "64", Example}).status, ExitUsage);

    TempDir dir;
    const ShowRun missing = intoFile({"show", dir.file("NONE.DAT")});
    EXPECT_EQ(missing.status, ExitFailure);
    // The message must name the file, while its other words are left open here.
    EXPECT_NE(missing.err.find(dir.file("NONE.DAT")), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}

} // namespace
} // namespace gridward
