#pragma once

#include "base/WriteAll.h"
#include "tools/ToolInput.h"
#include "tools/ToolStreams.h"

#include <span>
#include <string>
#include <string_view>

namespace gridward {

// "input file is output file" when the output called name ("-": standardOutput) is
// one of inputs, else "". For a check before a long read; writeOutput checks again.
[[nodiscard]] std::string refusedOutput(const std::string& name, int standardOutput,
                                        std::span<const FileIdentity> inputs);

// Writes bytes to the output called name, never destroying an input:
// - "-", or a name for the file that the standard output already is (/dev/stdout), is
//   written to streams.out as it stands: appended, never reopened or truncated; the same
//   for the standard error's file (/dev/stderr) and streams.err;
// - a device or FIFO is opened and written as it is;
// - a regular file, or a missing one, is written to a temporary file beside it that is
//   renamed into place only when complete and synced; the file's mode is kept. With
//   keepTail, the bytes of the earlier file past the new bytes are kept after them.
// An output that is one of inputs is refused before anything is written.
// Returns "" or the words of the failure.
[[nodiscard]] std::string writeOutput(const std::string& name, std::string_view bytes,
                                      const ToolStreams& streams,
                                      std::span<const FileIdentity> inputs, bool keepTail = false);

} // namespace gridward
