// P: the printout's pages, headings, rows and form feeds, its failures, and the message
// while it prints; on the headless printer and on a real device.
#include "console/Keys.h"
#include "support/EditorRun.h"
#include "support/ErrorCodePrinting.h"
#include "support/GoldenScreen.h"
#include "terminal/PrinterDevice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gridward {
namespace {

// Printing through a real printer device that writes to a file.
class Printing : public ::testing::Test {
  protected:
    // Puts `count` entries in the list. Whatever the load leaves out is appended in memory, so
    // with 90 wanted and 85 loaded the loop adds entries 86 to 90. Entries count from 1, hence the
    // increment before the index.
    void open(int count, const std::string& shownName = "MAP01") {
        writeMapEntries(dir.file("MAP.DAT"), sampleEntries(count), 256);
        // A list longer than the file holds comes from pastes.
        editor.openList(dir.file("MAP.DAT"));
        for (int i = editor.app.list.count; i < count; ++i) {
            editor.app.list.entry(++editor.app.list.count) = sampleEntries(i + 1).back();
        }
        // Set after the load, because the page heading takes this name and would otherwise not be
        // the short one the tests compare with.
        editor.app.loop.fileName = shownName;
        editor.platform.backend.setPrinterSink(
            [this](std::string_view bytes) { return printer.write(bytes); });
    }
    std::string printed() const {
        const Bytes bytes = readFileBytes(dir.file("lpt1")).value();
        return std::string(bytes.begin(), bytes.end());
    }
    // The printout as lines (CR LF removed), form feeds kept as lines of their own.
    std::vector<std::string> lines() const {
        // A form feed does not end the line being gathered, so the order of the result is right
        // only when each form feed follows a line end. The check after the loop catches a last
        // line left without its LF.
        std::vector<std::string> out;
        std::string current;
        for (char ch : printed()) {
            if (ch == '\n') {
                out.push_back(current);
                current.clear();
            } else if (ch == '\f') {
                out.push_back("\f");
            } else {
                current += ch;
            }
        }
        EXPECT_TRUE(current.empty());
        for (std::string& line : out) {
            if (line != "\f") {
                EXPECT_TRUE(line.ends_with('\r'));
                line.pop_back();
            }
        }
        return out;
    }

    // The order of these members matters: the printer's path lies in the directory, and the
    // editor's sink calls the printer, so the editor must be destroyed first.
    TempDir dir;
    PrinterDevice printer{dir.file("lpt1")};
    EditorRun editor;
};

TEST_F(Printing, PagesOfFiftyRowsWithHeadingsAndFormFeeds) {
    struct Case {
        int count;
        int pages;
    };
    // The counts sit on both sides of a page's limit: 50 rows fill one page, 51 start a second,
    // and 190 make 50 + 50 + 50 + 40. Each case has its own directory, printer and editor, so no
    // output carries over.
    for (const Case c : {Case{1, 1}, Case{50, 1}, Case{51, 2}, Case{190, 4}}) {
        SCOPED_TRACE(c.count);
        TempDir caseDir;
        PrinterDevice casePrinter{caseDir.file("lpt1")};
        EditorRun run;
        writeMapEntries(caseDir.file("MAP.DAT"), sampleEntries(std::min(c.count, 85)), 256);
        run.openList(caseDir.file("MAP.DAT"));
        for (int i = run.app.list.count; i < c.count; ++i) {
            run.app.list.entry(++run.app.list.count) = sampleEntries(i + 1).back();
        }
        run.app.loop.fileName = "MAP01";
        run.platform.backend.setPrinterSink(
            [&](std::string_view bytes) { return casePrinter.write(bytes); });
        const std::string screenBefore = screenText(run.screen());
        run.press("p");
        EXPECT_EQ(screenText(run.screen()), screenBefore);

        const Bytes bytes = readFileBytes(caseDir.file("lpt1")).value();
        const std::string out(bytes.begin(), bytes.end());
        EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), c.pages);
        EXPECT_EQ(out.back(), '\f');
        std::size_t at = 0;
        for (int page = 1; page <= c.pages; ++page) {
            const std::string header =
                "MAP01" + std::string(28, ' ') + "   WR-WPA Mapfile Scenery Editor -- Page " +
                std::to_string(page) +
                "\r\n\r\n"
                "      IDX  OBJ  DESCRIPTION                        X     Y         FILE    \r\n"
                "      ---  ---  -------------------------------   ---   ---    ------------\r\n";
            ASSERT_EQ(out.substr(at, header.size()), header) << "page " << page;
            // The last page takes what is left: for 190 entries, page 4 has min(50, 190 - 150) =
            // 40 rows.
            const int rows = std::min(50, c.count - 50 * (page - 1));
            for (int r = 0; r < rows; ++r) {
                at = out.find("\r\n", at) + 2;
            }
            // The loop above started at the heading, so `at` is still four lines short of the
            // page's end. Adding the heading's 233 characters less 2 stays before the form feed
            // even on a one-row page: 77 + 231 = 308, the CR of that row, with the form feed at
            // 310.
            at = out.find('\f', at + header.size() - 2);
            // Must stop the test here: stepping past npos would wrap to 0 and compare the first
            // page again.
            ASSERT_NE(at, std::string::npos);
            ++at;
        }
        EXPECT_EQ(at, out.size());
    }
}

TEST_F(Printing, RowsShowTheFileColumnUpToEntryEightyFive) {
    open(90);
    editor.press("P");
    const std::vector<std::string> out = lines();
    // Page 1: four heading lines, rows 1-50, a form feed; page 2: four heading lines, rows 51-90.
    const auto row = [&](int i) { return out[std::size_t(i <= 50 ? 3 + i : i + 8)]; };
    EXPECT_EQ(row(1).size(), 75u);
    EXPECT_TRUE(row(1).starts_with("        1    1  Building, Red House w/Roof"));
    EXPECT_EQ(row(85).size(), 75u);
    // The file column starts with the entry's offset in hex: 84 entries of three bytes come before
    // entry 85, and 252 is FC. Rows past 85 end before this 12-character column, at 63.
    EXPECT_EQ(row(85).substr(63, 2), "FC");
    EXPECT_EQ(row(86).size(), 63u);
    EXPECT_TRUE(row(86).starts_with("       86"));
    EXPECT_EQ(editor.row(23), RestingStatusCga);
}

TEST_F(Printing, LongNameIsCutToThirtyThree) {
    open(1, std::string(40, 'N'));
    editor.press("P");
    EXPECT_TRUE(lines()[0].starts_with(std::string(33, 'N') + "   WR-WPA"));
}

TEST_F(Printing, FailureOnPageTwoKeepsPageOneAndIsReported) {
    open(60);
    // Page 1 is 4 heading lines of 75/0/75/75 characters, 50 rows of 75, CR LF each, and a form
    // feed.
    const std::size_t pageOne = 4 * 2 + 75 * 3 + 50 * 77 + 1;
    // The position counts from 1: the tenth byte of page 2 is the one refused, so 4084 + 9 = 4093
    // bytes reach the file. The only form feed among them is page 1's.
    editor.platform.backend.failPrinter({pageOne + 10, ErrorCode{25}});
    // Copied while it is shown, since the "x" answers the pause and the list is back before the
    // key press returns.
    std::optional<TextScreen> errorScreen;
    editor.platform.backend.onShow([&](const TextScreen& screen, int) {
        if (screen.rowText(24).starts_with("Press any key")) {
            errorScreen = screen;
        }
    });
    editor.press("P", keys("x"));
    ASSERT_TRUE(errorScreen);
    EXPECT_TRUE(errorScreen->rowText(23).starts_with(" Unable to print!  Device fault. "));
    const std::string out = printed();
    EXPECT_EQ(out.size(), pageOne + 9);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1);
    EXPECT_EQ(editor.row(23), RestingStatusCga);
    EXPECT_EQ(editor.platform.backend.tones().size(), 6u);
    expectScriptUsedUp(editor.platform);
}

TEST(PrintingDevice, FullDeviceIsOutOfPaper) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(3), 256);
    // On Linux every write to this device fails for lack of space, which gives a real device error
    // without a printer.
    PrinterDevice printer{"/dev/full"};
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    editor.platform.backend.setPrinterSink(
        [&](std::string_view bytes) { return printer.write(bytes); });
    std::string line;
    editor.platform.backend.onShow([&](const TextScreen& screen, int) {
        if (screen.rowText(24).starts_with("Press any key")) {
            line = screen.rowText(23);
        }
    });
    editor.press("P", keys(" "));
    EXPECT_TRUE(line.starts_with(" Unable to print!  Out of paper. ")) << line;
}

TEST(PrintingMessage, BlinksOnTheStatusLineWhilePrinting) {
    TempDir dir;
    writeMapEntries(dir.file("MAP.DAT"), sampleEntries(3), 256);
    EditorRun editor;
    editor.openList(dir.file("MAP.DAT"));
    std::optional<TextScreen> shown;
    editor.platform.backend.onShow([&](const TextScreen& screen, int) {
        if (screen.rowText(23).starts_with(" Printing in progress...")) {
            shown = screen;
        }
    });
    editor.press("P");
    ASSERT_TRUE(shown);
    // Columns count from 1 and the message begins with a blank, so column 2 is its first letter.
    EXPECT_EQ(shown->cell(23, 2).fg, 16);
    EXPECT_EQ(shown->cell(23, 2).bg, 2);
    // With no sink set, the bytes are read from the backend itself. One page of three rows is 225
    // + 8 + 231 + 1 = 465 bytes, the last being the form feed.
    EXPECT_EQ(editor.platform.backend.printerBytes().size(), 3u * 75 + 4 * 2 + 3 * 77 + 1);
}

} // namespace
} // namespace gridward
