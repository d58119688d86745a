// libFuzzer entry: random model changes written by the screen writer on one of several
// terminal descriptions, the terminal (libvterm) checked against the model after each; the
// same check that the writer's tests replay kept inputs with.
#include "writer/WriterCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = gridward::checkWriterInput({data, size});
    if (!failure.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
