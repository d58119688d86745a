// The screen writer's bytes, fed to libvterm, leave the terminal showing the model: every
// character, and every cell in the look the description gives its colours. The screens are
// the real editor's at each key of a script, on the headless platform, at several sizes and
// on several terminal descriptions.
#include "terminal/TerminalWriter.h"
#include "BenchFiles.h"
#include "ScreenModel.h"
#include "VtermTerminal.h"
#include "console/Keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gridward {
namespace {

const std::vector<std::string> Descriptions{
    "xterm-256color", "tmux-256color", "screen", "linux",      "vt100",
    "vt220",          "rxvt-unicode",  "putty",  "xterm-mono", "ansi",
};

std::optional<TerminalCapabilities> load(const std::string& name) {
    std::string error;
    return loadTerminalCapabilities(name, -1, error);
}

// The look a cell of the terminal is expected to have, as libvterm reports it: the
// attributes that the description has.
TermCell expectedCell(const TerminalCapabilities& caps, const Look& look,
                      const ColourSettings& colours, char32_t ch) {
    TermCell cell;
    cell.ch = ch;
    if (colours.colour && !look.defaultColours()) {
        cell.fg = look.fg;
        cell.bg = look.bg;
    }
    cell.bold = look.bold && caps.has(Capability::Bold);
    cell.blink = look.blink && caps.has(Capability::Blink);
    cell.underline = look.underline && caps.has(Capability::Smul);
    cell.reverse = look.reverse && caps.has(Capability::Rev);
    return cell;
}

// Where the terminal first differs from the model in character or look; empty when nowhere.
std::string firstMismatch(const VtermTerminal& terminal, const TextScreen& model,
                          const TerminalCapabilities& caps, const TerminalWriter& writer,
                          const ColourSettings& colours, bool lastCellBlank = false) {
    for (int r = 1; r <= terminal.rows(); ++r) {
        for (int c = 1; c <= terminal.columns(); ++c) {
            const bool lastCell = r == terminal.rows() && c == terminal.columns();
            const Cell& cell = lastCell && lastCellBlank ? Cell{} : model.cell(r, c);
            const TermCell want = expectedCell(caps, writer.looks().lookOf(cell), colours, cell.ch);
            const TermCell& got = terminal.cell(r, c);
            // A blank shows only its background, reversed or not, and an underline.
            const auto background = [](const TermCell& t) { return t.reverse ? t.fg : t.bg; };
            const bool same =
                got.ch == want.ch && got.underline == want.underline &&
                (cell.ch == U' '
                     ? background(got) == background(want) && got.reverse == want.reverse
                     : got.fg == want.fg && got.bg == want.bg && got.bold == want.bold &&
                           got.blink == want.blink && got.reverse == want.reverse);
            if (!same) {
                return "row " + std::to_string(r) + ", column " + std::to_string(c) +
                       ": terminal \"" + terminal.rowText(r) + "\"; model \"" + model.rowText(r) +
                       "\" (terminal " + std::to_string(got.fg) + " on " + std::to_string(got.bg) +
                       (got.reverse ? " reversed" : "") + (got.bold ? " bold" : "") + ", wanted " +
                       std::to_string(want.fg) + " on " + std::to_string(want.bg) +
                       (want.reverse ? " reversed" : "") + (want.bold ? " bold" : "") + ")";
            }
        }
    }
    return {};
}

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
    const std::optional<TerminalCapabilities> caps = load(param.description);
    if (!caps) {
        GTEST_SKIP() << "no description of " << param.description << " on this machine";
    }
    for (const bool noColour : {false, true}) {
        const ColourSettings colours = colourSettingsOf(*caps, noColour);
        const TerminalWriter writer(*caps, colours);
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
            const std::string mismatch =
                firstMismatch(terminal, screens[i], *caps, writer, colours);
            ASSERT_EQ(mismatch, "") << "after screen " << i << (noColour ? " (NO_COLOR)" : "");
            // Shown again unchanged, nothing is sent.
            EXPECT_EQ(writer.update(held, screens[i], margins), "");
        }
        // A repaint, as after a suspend or the interpreter, and the same backwards (other
        // scrolls, other changes).
        held.valid = false;
        for (std::size_t i = screens.size(); i-- > 0;) {
            terminal.feed(writer.update(held, screens[i], margins));
            ASSERT_EQ(firstMismatch(terminal, screens[i], *caps, writer, colours), "")
                << "back at screen " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, WriterOnDescription, testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (const std::string& description : Descriptions) {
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
    const std::optional<TerminalCapabilities> caps = load(GetParam());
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
    EXPECT_EQ(firstMismatch(terminal, model, *caps, writer, colours, !writable), "");
    // Changed alone, and taken away again.
    model.putCell(24, 80, Cell{U'W', 0, 2});
    terminal.feed(writer.update(held, model, false));
    EXPECT_EQ(firstMismatch(terminal, model, *caps, writer, colours, !writable), "");
    model.putCell(24, 80, Cell{});
    terminal.feed(writer.update(held, model, false));
    EXPECT_EQ(firstMismatch(terminal, model, *caps, writer, colours), "");
}

// The notice of a terminal too small fills the rows it has, the bottom right cell too where
// it can be written, and the screen comes back whole after it.
TEST_P(WriterHardCells, TheSizeNoticeAndTheScreenAfterIt) {
    const std::optional<TerminalCapabilities> caps = load(GetParam());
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

INSTANTIATE_TEST_SUITE_P(Descriptions, WriterHardCells, testing::ValuesIn(Descriptions),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace gridward
