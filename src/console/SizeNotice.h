#pragma once

#include <string>
#include <vector>

namespace gridward {

// The notice shown instead of the screen on a terminal smaller than the size needed: the
// lines that fit cols x rows, wrapped at blanks, shorter words when the full ones do not fit,
// and always the size needed.
std::vector<std::string> sizeNoticeLines(int neededCols, int neededRows, int cols, int rows);

} // namespace gridward
