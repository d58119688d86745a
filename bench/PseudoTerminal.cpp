/*
 * Opens a pseudo-terminal pair and owns its two descriptors, with -1 marking a side that is closed
 * or has been moved away, so that a descriptor is not closed twice.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <unistd.h>
#include <utility>

namespace gridward {

std::optional<PseudoTerminal> PseudoTerminal::open(std::string& error, TerminalSize size) {
    winsize window{};
    window.ws_row = static_cast<unsigned short>(size.rows);
    window.ws_col = static_cast<unsigned short>(size.columns);
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &window) != 0) {
        error = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return std::nullopt;
    }
    return PseudoTerminal(master, slave);
}

// Leaves -1 in the source, whose destructor then closes nothing; open depends on this when its
// temporary moves into the optional.
PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : master_(std::exchange(other.master_, -1)), slave_(std::exchange(other.slave_, -1)) {}

// The old descriptors pass to other and close when it is destroyed.
PseudoTerminal& PseudoTerminal::operator=(PseudoTerminal&& other) noexcept {
    std::swap(master_, other.master_);
    std::swap(slave_, other.slave_);
    return *this;
}

PseudoTerminal::~PseudoTerminal() {
    closeSlave();
    if (master_ >= 0) {
        close(master_);
    }
}

void PseudoTerminal::closeSlave() {
    if (slave_ >= 0) {
        close(slave_);
        slave_ = -1;
    }
}

} // namespace gridward
