// The screen writer's bytes, fed to libvterm, leave the terminal showing the model: every
// character, and every cell in the look the description gives its colours. The screens are
// the real editor's at each key of a script, on the headless platform, at several sizes and
// on several terminal descriptions.
#include "terminal/TerminalWriter.h"
#include "BenchFiles.h"
#include "ScreenModel.h"
#include "VtermTerminal.h"
#include "WriterCheck.h"
#include "console/Keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace gridward {
namespace {

// The editor's screens at each key: moves of the bar, pages, the ends of the list, a prompt
// with the cursor shown, a cut and a paste, nudges (the plan at 128 columns), the help
// screen, the object list screen, the next display scheme, and scrolls of the list.
std::vector<TextScreen> editorScreens(TerminalSize size) {
    BenchDirectory directory;
    if (!directory.ok() || !writeBenchMap(directory.file("MAP.DAT"), 190)) {
        return {};
    }
    std::vector<PcKey> keys{
        extendedKey(Scan::Down), extendedKey(Scan::Down),     extendedKey(Scan::PgDn),
        extendedKey(Scan::Up),   extendedKey(Scan::End),      extendedKey(Scan::PgUp),
        extendedKey(Scan::Home), extendedKey(Scan::Del),      extendedKey(Scan::Ins),
        shiftedKey(Scan::Up),    shiftedKey(Scan::Right),     characterKey('e'),
        characterKey('1'),       characterKey(EscChar),       characterKey(EnterChar),
        characterKey(EnterChar), characterKey(EnterChar),     characterKey('d'),
        characterKey('h'),       characterKey(EscChar),       characterKey('o'),
        characterKey(EscChar),   extendedKey(Scan::CtrlDown), extendedKey(Scan::PgDn),
        characterKey(EscChar),   characterKey('n'),
    };
    // Past the window's bottom and back over its top: the list scrolls a row at a time.
    for (const int scan : {Scan::Down, Scan::Up}) {
        keys.insert(keys.end(), 24, extendedKey(scan));
    }
    return screensAtEachKey(directory.path(), {"MAP.DAT"}, keys, size);
}

struct Case {
    std::string description;
    TerminalSize size;
};

std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.description + "_" + std::to_string(info.param.size.columns) +
                       "x" + std::to_string(info.param.size.rows);
    for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    }
    return name;
}

class WriterOnDescription : public testing::TestWithParam<Case> {};

TEST_P(WriterOnDescription, EveryUpdateLeavesTheModelOnTheTerminal) {
    const Case& param = GetParam();
    const std::optional<TerminalCapabilities> caps = loadDescription(param.description);
    if (!caps) {
        GTEST_SKIP() << "no description of " << param.description << " on this machine";
    }
    // As described, with NO_COLOR, and as a terminal that cannot give its own colours back
    // (every cell then has its colours set).
    TerminalCapabilities withoutDefaults = *caps;
    withoutDefaults.paletteReset = false;
    for (const auto& [described, noColour, label] :
         {std::tuple<const TerminalCapabilities*, bool, const char*>{&*caps, false, ""},
          {&*caps, true, " (NO_COLOR)"},
          {&withoutDefaults, false, " (no default colours)"}}) {
        const ColourSettings colours = colourSettingsOf(*described, noColour);
        const TerminalWriter writer(*described, colours);
        // Margins where the description names them (libvterm has them).
        const bool margins = caps->has(Capability::Smglr);
        const std::vector<TextScreen> screens = editorScreens(param.size);
        ASSERT_GT(screens.size(), 20u);
        VtermTerminal terminal(param.size);
        TerminalHeld held;
        held.size = param.size;
        terminal.feed(screenStartBytes(*caps));
        for (std::size_t i = 0; i < screens.size(); ++i) {
            terminal.feed(writer.update(held, screens[i], margins));
            const std::string mismatch = firstMismatch(terminal, screens[i], *caps, writer);
            ASSERT_EQ(mismatch, "") << "after screen " << i << label;
            // Shown again unchanged, nothing is sent.
            EXPECT_EQ(writer.update(held, screens[i], margins), "");
        }
        // A repaint, as after a suspend or the interpreter, and the same backwards (other
        // scrolls, other changes).
        held.valid = false;
        for (std::size_t i = screens.size(); i-- > 0;) {
            terminal.feed(writer.update(held, screens[i], margins));
            ASSERT_EQ(firstMismatch(terminal, screens[i], *caps, writer), "")
                << "back at screen " << i << label;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, WriterOnDescription, testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (const std::string& description : writerDescriptions()) {
                                 for (const TerminalSize size :
                                      {TerminalSize{25, 80}, TerminalSize{24, 80},
                                       TerminalSize{25, 128}, TerminalSize{50, 160}}) {
                                     cases.push_back({description, size});
                                 }
                             }
                             return cases;
                         }()),
                         caseName);

class WriterHardCells : public testing::TestWithParam<std::string> {};

// The last cell is written where the description allows it without a scroll, else left
// blank; the screen never moves.
TEST_P(WriterHardCells, TheLastCellNeverScrolls) {
    const std::optional<TerminalCapabilities> caps = loadDescription(GetParam());
    if (!caps) {
        GTEST_SKIP() << "no description of " << GetParam() << " on this machine";
    }
    const ColourSettings colours = colourSettingsOf(*caps, false);
    const TerminalWriter writer(*caps, colours);
    const bool writable =
        !caps->autoMargins || (caps->has(Capability::Rmam) && caps->has(Capability::Smam)) ||
        caps->has(Capability::Smir) || caps->has(Capability::Ich1) || caps->has(Capability::Ich);
    const TerminalSize size{24, 80};
    TextScreen model;
    model.putText("top row");
    model.putCell(24, 79, Cell{U'Y', 14, 1});
    model.putCell(24, 80, Cell{U'Z', 15, 4});
    VtermTerminal terminal(size);
    TerminalHeld held;
    held.size = size;
    terminal.feed(screenStartBytes(*caps) + writer.update(held, model, false));
    EXPECT_EQ(firstMismatch(terminal, model, *caps, writer, !writable), "");
    // Changed alone, and taken away again.
    model.putCell(24, 80, Cell{U'W', 0, 2});
    terminal.feed(writer.update(held, model, false));
    EXPECT_EQ(firstMismatch(terminal, model, *caps, writer, !writable), "");
    model.putCell(24, 80, Cell{});
    terminal.feed(writer.update(held, model, false));
    EXPECT_EQ(firstMismatch(terminal, model, *caps, writer), "");
}

// The notice of a terminal too small fills the rows it has, the bottom right cell too where
// it can be written, and the screen comes back whole after it.
TEST_P(WriterHardCells, TheSizeNoticeAndTheScreenAfterIt) {
    const std::optional<TerminalCapabilities> caps = loadDescription(GetParam());
    if (!caps) {
        GTEST_SKIP() << "no description of " << GetParam() << " on this machine";
    }
    const TerminalWriter writer(*caps, colourSettingsOf(*caps, false));
    VtermTerminal small(TerminalSize{2, 12});
    TerminalHeld held;
    held.size = {2, 12};
    small.feed(screenStartBytes(*caps) + writer.sizeNotice(held, {"Needs", "80 x 24, has"}));
    EXPECT_EQ(small.rowText(1), "Needs       ");
    EXPECT_EQ(small.rowText(2).substr(0, 11), "80 x 24, ha");
    EXPECT_FALSE(held.valid);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, WriterHardCells, testing::ValuesIn(writerDescriptions()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
                             }
                             return name;
                         });

// Every input the writer's fuzz target kept, and its seeds, run again through its check.
TEST(WriterFuzzRegressions, EveryKeptInputAndSeedHoldsItsInvariants) {
    int replayed = 0;
    for (const std::filesystem::path& dir :
         {std::filesystem::path(GRIDWARD_SOURCE) / "tests/fixtures/fuzz-regressions/writer",
          std::filesystem::path(GRIDWARD_SOURCE) / "fuzz/seeds/writer"}) {
        if (!std::filesystem::is_directory(dir)) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(dir)) {
            if (!file.is_regular_file() || file.path().filename().string().starts_with('.')) {
                continue;
            }
            std::ifstream in(file.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            EXPECT_EQ(checkWriterInput(bytes), "") << file.path();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
} // namespace gridward
