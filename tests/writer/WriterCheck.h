#pragma once

// The screen writer's checks against libvterm, shared by its tests, its fuzz target and the
// replay of the fuzz target's kept inputs.

#include "VtermTerminal.h"
#include "terminal/TerminalWriter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gridward {

// The descriptions the checks run on.
const std::vector<std::string>& writerDescriptions();
std::optional<TerminalCapabilities> loadDescription(const std::string& name);

// Where the terminal first differs from the model in character or look (the look the
// writer gives the cell's colours, in the attributes the description has); empty when
// nowhere. lastCellBlank: the terminal's last cell is to be blank.
std::string firstMismatch(const VtermTerminal& terminal, const TextScreen& model,
                          const TerminalCapabilities& caps, const TerminalWriter& writer,
                          bool lastCellBlank = false);

// Arbitrary changes of a model (cells, runs, scrolls of rows, the cursor), repaints and
// resizes, each written by the writer on one of the descriptions: after each, the terminal
// shows the model. "" when it did, else what broke.
std::string checkWriterInput(std::span<const std::uint8_t> input);

} // namespace gridward
