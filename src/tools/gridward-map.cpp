#include "tools/MapTool.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A closed pipe or a file-size limit is a write that fails and is reported,
    // not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return gridward::runMapTool(args, gridward::ToolStreams{});
}
