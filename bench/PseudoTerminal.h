#pragma once

#include "console/ConsoleBackend.h"

#include <optional>
#include <string>

namespace gridward {

// A pseudo-terminal, 80 x 25 unless asked otherwise: the master side the benchmark reads and
// writes, the slave side a program runs on. Both descriptors are closed when it goes.
class PseudoTerminal {
  public:
    // A new pair of that size, or nothing and the reason.
    static std::optional<PseudoTerminal> open(std::string& error, TerminalSize size = {});
    ~PseudoTerminal();
    PseudoTerminal(PseudoTerminal&& other) noexcept;
    PseudoTerminal& operator=(PseudoTerminal&& other) noexcept; // swaps the descriptors
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int master() const { return master_; }
    int slave() const { return slave_; }
    // Closes the slave side, as the parent does once a child holds it.
    void closeSlave();

  private:
    PseudoTerminal(int master, int slave) : master_(master), slave_(slave) {}

    int master_ = -1;
    int slave_ = -1;
};

} // namespace gridward
