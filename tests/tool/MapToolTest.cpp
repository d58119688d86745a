/*
 * Runs the whole gridward-map command line through runMapTool and checks the exit status, both
 * outputs and the files left behind. Each run gets its own files as standard streams, while the
 * maps and CSV files it works on are in the directory of the test fixture, so a test can run the
 * tool several times over the same files. Status 1 stands for a failure with a file or its
 * content, 2 for a command line that makes no sense. Several tests compare a map's bytes before
 * and after, to show what import keeps and when it writes nothing.
 */
#include "tools/MapTool.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace gridward {
namespace {

const std::string Example = std::string(GRIDWARD_EXAMPLES) + "/AIRFIELD.DAT";

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// The tool on descriptors of files of its own: standard input holds input.
ToolRun run(const std::vector<std::string>& args, const std::string& input = "") {
    TempDir io;
    // Written even when input is empty, since the file must exist to be opened as standard input.
    EXPECT_TRUE(writeFileBytes(io.file("in"), bytesOf(input)));
    ToolStreams streams{::open(io.file("in").c_str(), O_RDONLY),
                        ::open(io.file("out").c_str(), O_WRONLY | O_CREAT, 0600),
                        ::open(io.file("err").c_str(), O_WRONLY | O_CREAT, 0600)};
    ToolRun result;
    result.status = runMapTool(args, streams);
    for (int fd : {streams.in, streams.out, streams.err}) {
        ::close(fd);
    }
    // value() throws when the file cannot be read, so a lost output is not taken for an empty one.
    result.out = readFileText(io.file("out")).value();
    result.err = readFileText(io.file("err")).value();
    return result;
}

// dir must stay the first member: members are initialised in the order they are declared, and the
// two paths are made from it. Neither file exists until a test or the tool writes it.
class MapToolTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::string map = dir.file("MAP01.DAT");
    std::string csv = dir.file("map01.csv");
};

TEST_F(MapToolTest, ExportThenImportGivesTheSameFile) {
    const Bytes example = readFileBytes(Example).value();
    for (const std::string scheme : {"cga", "ega", "hga"}) {
        SCOPED_TRACE(scheme);
        ToolRun exported = run({"export", "--scheme", scheme, Example});
        ASSERT_EQ(exported.status, 0) << exported.err;
        ASSERT_TRUE(writeFileBytes(csv, bytesOf(exported.out)));
        // Without this, the map left by the scheme before would already match, and an import that
        // wrote nothing would pass.
        std::filesystem::remove(map);
        // The scheme is joined with an equals sign here and given as a separate argument to
        // export, so both forms are used.
        ToolRun imported = run({"import", "--scheme=" + scheme, csv, map});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out + imported.err, "");
        // A map that cannot be read gives no value, which does not equal the example.
        EXPECT_EQ(readFileBytes(map), example);
    }
}

TEST_F(MapToolTest, ImportKeepsBytesPastTheMapAndReadsStandardInput) {
    // 300 bytes are 44 more than a map takes, and none is zero, so each byte that import writes or
    // leaves can be told apart.
    ASSERT_TRUE(writeFileBytes(map, Bytes(300, 0xAB)));
    ToolRun imported = run({"import", "-", map}, "x,y,code\n12.5,13.5,3\n");
    ASSERT_EQ(imported.status, 0) << imported.err;
    Bytes expected(300, 0xAB); // bytes past the map are kept
    // An object takes three bytes, code, x and y, and the rest of the 256 become zeros. The
    // columns in the CSV come in another order than in the file.
    std::fill_n(expected.begin(), 256, 0);
    expected[0] = 3;
    expected[1] = 12; // halves round to the even neighbour, as a save does
    expected[2] = 14;
    EXPECT_EQ(readFileBytes(map), expected);

    // A header alone is an empty map: 256 zeros.
    ASSERT_EQ(run({"import", "-", map}, "index,object,code,x,y,description\r\n").status, 0);
    // Only the object from the import before has to be cleared; the 44 bytes at the end still hold
    // their old value.
    std::fill_n(expected.begin(), 3, 0);
    EXPECT_EQ(readFileBytes(map), expected);
}

TEST_F(MapToolTest, RefusedImportLeavesTheMapFileAlone) {
    struct Case {
        std::string csv;
        std::string message; // after "gridward-map: CSVFILE:"
    };
    std::string header = "index,object,code,x,y,description\n";
    std::string tooMany = header;
    for (int i = 1; i <= 86; ++i) {
        tooMany += std::to_string(i) + ",30,1,10,10,\n";
    }
    // The cases with code 0 and with too many objects have good rows before the bad one, so they
    // would show a map written row by row.
    for (const Case& c : {
             Case{header + "1,1,3,10\n", "2: the line has 4 fields, the header 6"},
             Case{header + "1,1,3,10,10,\"Building\n", "2: a quoted field is not closed"},
             Case{header + "1,40,,10,10,\n", "2: object 40 is not in the catalogue (1 to 31)"},
             Case{header + "1,1,3,1,1,\n2,,0,10,10,\n",
                  "3: code 0 is not an object (it ends the list in a map file)"},
             Case{header + "1,,300,10,10,\n", "2: code 300 is out of range 1 to 255"},
             Case{header + "1,1,3,10,256,\n", "2: y 256 is out of range 0 to 255"},
             Case{header + "1,1,3,-1,10,\n", "2: x -1 is out of range 0 to 255"},
             Case{tooMany, "87: more than 85 objects (a map file holds 85)"},
         }) {
        SCOPED_TRACE(c.message);
        const Bytes before = readFileBytes(Example).value();
        // The map starts as the example again in each case, so one case cannot hide or cause a
        // failure in the next.
        ASSERT_TRUE(writeFileBytes(map, before));
        ASSERT_TRUE(writeFileBytes(csv, bytesOf(c.csv)));
        ToolRun refused = run({"import", csv, map});
        EXPECT_EQ(refused.status, 1);
        // The message reads file, line, reason; c.message already begins with the line number.
        EXPECT_EQ(refused.err, "gridward-map: " + csv + ":" + c.message + "\n");
        EXPECT_EQ(readFileBytes(map), before);
    }
    // Nor is a missing map file created.
    std::filesystem::remove(map);
    // The CSV file still holds the last case, with its 86 objects, so this import is refused for
    // its content as well.
    EXPECT_EQ(run({"import", csv, map}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(map));
}

TEST_F(MapToolTest, ReadingNeverCreatesTheMapFile) {
    // The directory is new and nothing has been written to it, so a map found after a run could
    // only come from the command.
    for (const std::string command : {"list", "export", "render"}) {
        SCOPED_TRACE(command);
        ToolRun missing = run({command, map});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.out, "");
        EXPECT_EQ(missing.err, "gridward-map: " + map + ": No such file or directory\n");
        EXPECT_FALSE(std::filesystem::exists(map));
    }
}

TEST_F(MapToolTest, FileFailuresShowTheSystemsWords) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The directory none does not exist, so neither reading nor creating a file in it can work.
    std::string noDir = dir.file("none/MAP01.DAT");
    // The import case relies on the CSV file not being written yet: the message names that file,
    // not the map. A directory in place of a file fails for reading and for writing alike.
    for (const Case& c : {
             Case{{"list", noDir}, "gridward-map: " + noDir + ": No such file or directory\n"},
             Case{{"export", dir.path()}, "gridward-map: " + dir.path() + ": Is a directory\n"},
             Case{{"import", csv, map}, "gridward-map: " + csv + ": No such file or directory\n"},
             Case{{"render", "-o", noDir, Example},
                  "gridward-map: " + noDir + ": No such file or directory\n"},
             Case{{"render", "-o", dir.path(), Example},
                  "gridward-map: " + dir.path() + ": Is a directory\n"},
         }) {
        SCOPED_TRACE(c.err);
        ToolRun failed = run(c.args);
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, c.err);
    }
    // With a good CSV file in place the import gets as far as the map, and now the map's path is
    // the one named.
    ASSERT_TRUE(writeFileBytes(csv, bytesOf("code,x,y\n3,1,1\n")));
    ToolRun noMapDir = run({"import", csv, noDir});
    EXPECT_EQ(noMapDir.status, 1);
    EXPECT_EQ(noMapDir.err, "gridward-map: " + noDir + ": No such file or directory\n");
}

TEST_F(MapToolTest, RenderWritesThePictureToTheNamedFile) {
    std::string svg = dir.file("plan.svg");
    ASSERT_TRUE(
        writeFileBytes(svg, Bytes(100000, 'x'))); // a longer earlier file is cut to the picture
    ToolRun rendered = run({"render", "--scheme", "EGA", "-o", svg, Example});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_EQ(rendered.out, "");
    std::string picture = readFileText(svg).value();
    // The picture must be the same on standard output as in the file, and the scheme's name is
    // taken in either letter case.
    EXPECT_EQ(picture, run({"render", "--scheme=ega", Example}).out);
    EXPECT_TRUE(picture.starts_with("<?xml"));
    EXPECT_TRUE(picture.ends_with("</svg>\n"));
    // The title shows the file's name without its directory, and the scheme in capitals.
    EXPECT_NE(picture.find("AIRFIELD.DAT [EGA]</title>"), std::string::npos);
}

// list, text and show take several maps, each headed by its name as head(1) heads files; one
// that cannot be read is reported, the others still printed, and the status is 1.
TEST_F(MapToolTest, SeveralMapsAreHeadedByTheirNames) {
    // A single map is printed without a heading, so its text can be used to build the expected
    // output for two. An extra LF goes before the second heading but not before the first.
    const std::string one = run({"text", Example}).out;
    const ToolRun two = run({"text", Example, Example});
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.out, "==> " + Example + " <==\n" + one + "\n==> " + Example + " <==\n" + one);
    const ToolRun missing = run({"list", "NONE.DAT", Example});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "gridward-map: NONE.DAT: No such file or directory\n");
    // The heading of the readable map must still be there after the failure of the one before it.
    EXPECT_NE(missing.out.find("==> " + Example + " <==\n"), std::string::npos);
    EXPECT_EQ(run({"show", Example, Example}).out.find("==> "), 0u);
}

TEST_F(MapToolTest, CommandLineProblemsAreUsageErrors) {
    // In turn: no command, an unknown one, too few or too many operands, an unknown scheme, an
    // option without its value, an option of another command, an empty output name and an unknown
    // option. No file A or X is made, so a status of 2 rather than 1 shows that the command line
    // is judged before a map is opened.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"draw", "X"},
             {"list"},
             {"export", "A", "B"},
             {"import", "A.csv"},
             {"list", "--scheme", "vga", "A"},
             {"list", "--scheme"},
             {"list", "-o", "x.svg", "A"},
             {"render", "-o", "", "A"},
             {"list", "--colour", "A"},
         }) {
        ToolRun bad = run(args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_TRUE(bad.err.starts_with("gridward-map: ")) << bad.err;
        EXPECT_TRUE(bad.err.ends_with("\nTry 'gridward-map --help'.\n")) << bad.err;
        // Exactly two lines: the problem, then the hint.
        EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 2) << bad.err;
    }
    EXPECT_EQ(run({"list", "--scheme", "vga", "A"}).err,
              "gridward-map: unknown scheme 'vga' (cga, ega or hga)\nTry 'gridward-map --help'.\n");
}

TEST_F(MapToolTest, HelpAndVersion) {
    ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, MapToolUsage);
    EXPECT_EQ(help.err, "");
    // list without a map is a usage error, but the request for help goes first.
    EXPECT_EQ(run({"list", "--help"}).out, MapToolUsage);
    ToolRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is joined to the text at compile time, so GRIDWARD_VERSION has to be a string
    // literal.
    EXPECT_EQ(version.out, "gridward-map " GRIDWARD_VERSION "\n");
}

TEST_F(MapToolTest, NamesAfterDoubleDashAreOperands) {
    std::string odd = dir.file("-odd.DAT");
    ASSERT_TRUE(writeFileBytes(odd, readFileBytes(Example).value()));
    ToolRun listed = run({"list", "--", odd});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // Two heading lines and one row for each of the 28 objects in the example map.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 30);
}

} // namespace
} // namespace gridward
