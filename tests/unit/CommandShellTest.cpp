/*
 * Checks which command interpreter is chosen and how it is run, with small shell scripts in its
 * place. A test writes a script into the fixture's temporary directory, names it in COMSPEC and
 * calls runInterpreterProgram. What the script did is read from a marker file, because the call's
 * result tells of a failed start but not of the script's own exit status.
 */
#include "terminal/CommandShell.h"

#include "base/ErrorTable.h"
#include "support/ErrorCodePrinting.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace gridward {
namespace {

namespace fs = std::filesystem;

class CommandShellTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

    fs::path script(const std::string& name, const std::string& body, fs::perms mode) {
        const fs::path path = dir_ / name;
        // The unnamed stream closes the file at the end of this statement. That has to come before
        // the mode is set and the script is run, as a system may refuse to execute a file still
        // open for writing.
        std::ofstream{path} << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, mode);
        return path;
    }

    // Must stay above dir_, which is initialised from it: members are set up in the order they are
    // declared.
    TempDir temp_;
    const fs::path dir_{temp_.path()};
};

TEST(InterpreterPath, ComspecThenShellThenBinSh) {
    struct Case {
        const char* comspec;
        const char* shell;
        const char* path;
    };
    // An empty variable is passed over just like a null one.
    for (const Case& c :
         {Case{"/opt/command", "/bin/bash", "/opt/command"},
          Case{nullptr, "/bin/bash", "/bin/bash"}, Case{"", "/bin/bash", "/bin/bash"},
          Case{nullptr, nullptr, "/bin/sh"}, Case{"", "", "/bin/sh"}}) {
        ScopedEnv comspec{"COMSPEC", c.comspec};
        ScopedEnv shell{"SHELL", c.shell};
        EXPECT_EQ(interpreterPath(), c.path);
    }
}

TEST_F(CommandShellTest, RunsTheProgramWithoutArgumentsAndIgnoresItsStatus) {
    const fs::path marker = dir_ / "marker";
    const fs::path program = script("interp", "echo \"$#:$0\" > '" + marker.string() + "'; exit 3",
                                    fs::perms::owner_all);
    ScopedEnv comspec{"COMSPEC", program.c_str()};
    EXPECT_EQ(runInterpreterProgram(), ErrorCode::None);
    std::string line;
    // Read straight after the call, so runInterpreterProgram must wait for the script to end.
    std::getline(std::ifstream{marker}, line);
    EXPECT_EQ(line, "0:" + program.string());
}

TEST_F(CommandShellTest, TheProgramGetsDefaultSignalHandling) {
    // The editor ignores or catches these; the interpreter must be stoppable by each.
    const auto oldTerm = std::signal(SIGTERM, SIG_IGN);
    // An ignored signal stays ignored across exec. Without a reset the script would outlive its
    // own kill and write the marker.
    const auto oldHup = std::signal(SIGHUP, SIG_IGN);
    for (const std::string name : {"TERM", "INT", "HUP", "PIPE"}) {
        const fs::path marker = dir_ / ("survived-" + name);
        const fs::path program = script(
            "interp-" + name, "kill -" + name + " $$; echo alive > '" + marker.string() + "'",
            fs::perms::owner_all);
        ScopedEnv comspec{"COMSPEC", program.c_str()};
        EXPECT_EQ(runInterpreterProgram(), ErrorCode::None);
        EXPECT_FALSE(fs::exists(marker)) << "SIG" << name << " did not stop it";
    }
    // Signal handling belongs to the whole process, so the old handling is put back for the tests
    // that follow.
    std::signal(SIGTERM, oldTerm);
    std::signal(SIGHUP, oldHup);
}

TEST_F(CommandShellTest, AStartFailureGivesItsErrorCode) {
    const fs::path notExecutable = script("plain", "exit 0", fs::perms::owner_read);
    struct Case {
        // Owns its text: string() returns a temporary, and a pointer into it would dangle by the
        // time the loop body runs.
        std::string path;
        ErrorCode code;
    };
    for (const Case& c : {Case{(dir_ / "missing").string(), ErrorCode::FileNotFound},
                          Case{(dir_ / "missing" / "sh").string(), ErrorCode::FileNotFound},
                          Case{notExecutable.string(), ErrorCode::PathFileAccessError},
                          Case{dir_.string(), ErrorCode::PathFileAccessError}}) {
        ScopedEnv comspec{"COMSPEC", c.path.c_str()};
        EXPECT_EQ(runInterpreterProgram(), ErrorCode{c.code}) << c.path;
    }
}

} // namespace
} // namespace gridward
