#pragma once

#include "console/ConsoleBackend.h"
#include "console/TextScreen.h"
#include "terminal/BlockScroll.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalLook.h"

#include <optional>
#include <string>
#include <vector>

namespace gridward {

// What the terminal holds, as far as the editor knows it.
struct TerminalHeld {
    TerminalSize size;  // the terminal's size, as far as it is modelled
    TextScreen cells;   // what it shows, where valid; else the model last written
    bool valid = false; // cells are what it shows; else the next update clears and repaints
    int cursorRow = -1; // where its cursor stands, from 0; -1 when not known
    int cursorCol = -1;
    int cursorVisible = -1; // 1 shown, 0 hidden, -1 not known
};

// The one way cells reach the terminal: from the description, what the terminal holds and
// the model (with its cursor), the bytes that make the terminal show the model. Pure: it
// writes nothing itself, and what the terminal holds follows the bytes.
class TerminalWriter {
  public:
    TerminalWriter(const TerminalCapabilities& caps, ColourSettings colours)
        : caps_(&caps), looks_(caps, colours) {}

    const CellLookTable& looks() const { return looks_; }

    // The update: where held is not valid (the first screen, a resize, a repaint) the screen
    // cleared and every cell drawn; else only the cells that differ, after a scroll of moved
    // rows where that costs less (within left and right margins where the terminal has them:
    // margins). Then the cursor where the model has it, shown or hidden as the model says.
    std::string update(TerminalHeld& held, const TextScreen& model, bool margins) const;
    // The notice of a terminal too small, on a cleared screen, the cursor hidden; the next
    // update repaints.
    std::string sizeNotice(TerminalHeld& held, const std::vector<std::string>& lines) const;
    // The model as plain output for the normal screen: what the user sees while the
    // interpreter runs and after the program has ended, the cursor visible where the model
    // has it. Blanks of normal text are left out.
    std::string normalScreen(const TerminalHeld& held, const TextScreen& model) const;

  private:
    // A move of the cursor to a cell of the model, rows and columns from 1.
    struct CellMove {
        const TextScreen* model = nullptr;
        int fromRow = 0; // where the cursor is; 0 when not known
        int fromCol = 0;
        int row = 0;
        int col = 0;
        Look look; // the look in force, in which cells passed over may be written again
    };

    void appendMove(std::string& out, const CellMove& move, TerminalSize size) const;
    // The cells of model that differ from those of onTerminal (nullptr: a cleared terminal,
    // whose blanks are normal blanks where clearedBlank), from the cursor at (row, col)
    // (from 0; -1 when not known). Returns where the cursor is left (rows, columns from 1;
    // row 0 when not known) in moveFrom.
    // Each row written is copied into onTerminal.
    void appendChangedCells(std::string& out, TextScreen* onTerminal, bool clearedBlank,
                            const TextScreen& model, TerminalSize size, CellMove& cursor) const;
    // The terminal's last cell, which on most terminals scrolls when written in the usual way.
    void appendLastCell(std::string& out, const TextScreen& model, TerminalSize size,
                        CellMove& cursor) const;
    void appendCharacter(std::string& out, const Cell& cell, Look& current) const;

    const TerminalCapabilities* caps_;
    CellLookTable looks_;
};

// A character that takes one column on the terminal; others are shown as '?', since anything
// wider would push the rest of the row out of place.
bool oneColumnWide(wchar_t ch);

// What a terminal is sent once the editor takes it (at the start, after a stop or the
// interpreter), before the first update: the alternate screen, insert mode off and wrapping
// as the description has it.
std::string screenStartBytes(const TerminalCapabilities& caps);

// Where rows of the model have moved since the last update, the scroll that brings them into
// place on the terminal first, when that costs less than drawing them again; its bytes are
// appended to out. held follows it.
std::optional<BlockScroll> scrollAhead(const TerminalCapabilities& caps,
                                       const ColourSettings& colours, TextScreen& held,
                                       const TextScreen& model, TerminalSize size, bool margins,
                                       std::string& out);

} // namespace gridward
