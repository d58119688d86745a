#include "console/CursesTerminfo.h"

// term.h names every capability as a macro; it is kept to this file.
#include <curses.h>
#include <term.h>

namespace gridward {

bool canMoveCursor() {
    const char* cup = tigetstr("cup");
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1) && tigetflag("hc") <= 0;
}

void keepTerminalPalette() {
    // Curses reads its own copy of the description, so the string is emptied in place.
    char* reset = tigetstr("oc");
    if (reset != nullptr && reset != reinterpret_cast<char*>(-1)) {
        reset[0] = '\0';
    }
}

std::string terminalTypeProblem(const std::string& term, int fd) {
    int status = 0;
    if (setupterm(term.c_str(), fd, &status) != OK) {
        return status == -1 ? "the terminal database cannot be found"
                            : "unknown terminal type \"" + term + "\"";
    }
    const bool canMove = canMoveCursor();
    del_curterm(cur_term);
    if (!canMove) {
        return "the terminal type \"" + term + "\" cannot move the cursor";
    }
    return {};
}

} // namespace gridward
