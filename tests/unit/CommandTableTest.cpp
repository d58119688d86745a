// The command table and what is made from it: the key dispatch's rows, the text beside the
// help page, the key list of --help and the key sections of the manual page and the README.
#include "app/CommandTable.h"
#include "app/CommandText.h"
#include "console/InputEvent.h"
#include "support/KeyDocs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace gridward {
namespace {

TEST(CommandTable, EveryRowHasItsKeysItsWordsAndItsFunction) {
    std::set<std::string_view> names;
    for (const Command& command : commandTable()) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(names.insert(command.name).second) << "two commands of one name";
        EXPECT_NE(command.takes(command.keys[0]), command.gesture != Gesture::None)
            << "a command has keys or a gesture, not both";
        EXPECT_FALSE(command.keyLabel.empty());
        EXPECT_FALSE(command.description.empty());
        EXPECT_NE(command.onHelpPage, !command.brief.empty())
            << "the words beside the help page are for the commands it does not name";
        EXPECT_EQ(command.run == nullptr, command.takenIn(CommandState::Everywhere))
            << "only a key that the console takes itself has no function";
    }
}

TEST(CommandTable, AKeyOrAGestureHasOneCommandInEachState) {
    for (const CommandState state :
         {CommandState::List, CommandState::Dragging, CommandState::Everywhere}) {
        std::set<int> keys;
        std::set<Gesture> gestures;
        for (const Command& command : commandTable()) {
            if (!command.takenIn(state)) {
                continue;
            }
            for (const int key : command.keys) {
                if (key != NoKeyCode) {
                    EXPECT_TRUE(keys.insert(key).second) << command.name << " " << key;
                }
            }
            if (command.gesture != Gesture::None) {
                EXPECT_TRUE(gestures.insert(command.gesture).second) << command.name;
            }
        }
    }
    // The lookup finds each row by each of its keys.
    for (const Command& command : commandTable()) {
        for (const int key : command.keys) {
            if (key == NoKeyCode || command.takenIn(CommandState::Everywhere)) {
                continue;
            }
            const PcKey pc = key >= 1000  ? shiftedKey(key - 1000)
                             : key >= 500 ? characterKey(static_cast<char>(key - 500))
                                          : extendedKey(key);
            const CommandState state =
                command.takenIn(CommandState::List) ? CommandState::List : CommandState::Dragging;
            EXPECT_EQ(findCommand(InputEvent::ofKey(pc), state), &command) << command.name;
        }
    }
}

// Every line made from the table fits where it goes: --help in 79 columns, the lines
// beside the help page in the 46 columns right of it at 128.
TEST(CommandTable, TheMadeLinesFitTheirPlaces) {
    const std::string usage = usageKeyList();
    std::size_t from = 0;
    while (from < usage.size()) {
        const std::size_t end = usage.find('\n', from);
        EXPECT_LE(end - from, 79u) << usage.substr(from, end - from);
        from = end + 1;
    }
    for (const std::string& line : helpSideLines()) {
        EXPECT_LE(line.size() + 2, 46u) << line;
    }
}

// The README and the manual page hold the key sections the table makes, byte for byte;
// with GRIDWARD_WRITE_KEY_DOCS=1 the test writes them there instead.
TEST(CommandTable, TheReadmeAndTheManualPageListTheTablesKeys) {
    struct Doc {
        const char* path;
        SectionMarks marks;
        std::string section;
    };
    const Doc docs[] = {
        {GRIDWARD_SOURCE_ROOT "/docs/gridward.1", ManKeyMarks, manKeySection()},
        {GRIDWARD_SOURCE_ROOT "/README.md", ReadmeKeyMarks, readmeKeySection()},
    };
    const bool write = std::getenv("GRIDWARD_WRITE_KEY_DOCS") != nullptr;
    for (const Doc& doc : docs) {
        const std::optional<std::string> text = readFileText(doc.path);
        ASSERT_TRUE(text) << doc.path;
        if (write) {
            const std::optional<std::string> written = withSection(*text, doc.marks, doc.section);
            ASSERT_TRUE(written) << doc.path << " has not the marks " << doc.marks.begin;
            ASSERT_TRUE(writeFileBytes(doc.path, Bytes(written->begin(), written->end())));
            continue;
        }
        const std::optional<std::string> section = sectionOf(*text, doc.marks);
        ASSERT_TRUE(section) << doc.path << " has not the marks " << doc.marks.begin;
        EXPECT_EQ(*section, doc.section)
            << doc.path << " does not list the command table's keys; "
            << "GRIDWARD_WRITE_KEY_DOCS=1 ctest -R TheReadmeAndTheManualPage writes them";
    }
}

// gridward --help lists the keys as the table makes them.
TEST(CommandTable, HelpOptionListsTheTablesKeys) {
    std::FILE* pipe = ::popen(GRIDWARD_EDITOR_BIN " --help", "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    ASSERT_EQ(::pclose(pipe), 0);
    const std::string keys = usageKeyList();
    const std::size_t at = out.find(keys.substr(0, keys.find('\n') + 1));
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(at, keys.size()), keys);
    EXPECT_TRUE(out.substr(at + keys.size()).starts_with("See gridward(1).\n\nEnvironment:\n"))
        << out;
}

} // namespace
} // namespace gridward
