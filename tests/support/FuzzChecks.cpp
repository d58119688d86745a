/*
 * Maps a target's name to its check by exact, case-sensitive comparison, so a caller must test the
 * result for null before calling it.
 */
#include "support/FuzzChecks.h"

namespace gridward {

FuzzCheck fuzzCheckNamed(std::string_view target) {
    if (target == "map_file") {
        return checkMapFileInput;
    }
    if (target == "number_reader") {
        return checkNumberInput;
    }
    if (target == "templates") {
        return checkTemplateInput;
    }
    if (target == "editor") {
        return checkEditorInput;
    }
    if (target == "input") {
        return checkInputBytes;
    }
    return nullptr;
}

} // namespace gridward
