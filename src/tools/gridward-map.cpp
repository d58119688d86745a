#include "tools/MapTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return gridward::runMapTool(args, std::cin, std::cout, std::cerr,
                                gridward::standardOutputTerminal());
}
