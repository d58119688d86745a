// The terminal's last cell, which on most terminals scrolls the screen when it is written the
// usual way (the cursor wraps past it).
#include "terminal/TerminalWriter.h"

namespace gridward {

// Written where the description allows it without a scroll: with wrapping off (no automatic
// margins, or margins that can be turned off for it), or by the insert-character trick (the
// cell written one to the left, then the cell before it inserted in front of it). Else it is
// left blank, erased in its background.
void TerminalWriter::appendLastCell(std::string& out, const TextScreen& model, TerminalSize size,
                                    CellMove& move) const {
    using C = Capability;
    const int row = size.rows;
    const int col = size.columns;
    const Cell& cell = model.cell(row, col);
    const auto moveTo = [&](int toCol) {
        move.row = row;
        move.col = toCol;
        appendMove(out, move, size);
        move.fromRow = row;
        move.fromCol = toCol;
    };
    const bool wrapsOff = caps_->has(C::Rmam) && caps_->has(C::Smam);
    const bool inserts =
        (caps_->has(C::Smir) && caps_->has(C::Rmir)) || caps_->has(C::Ich1) || caps_->has(C::Ich);
    if (!caps_->autoMargins || wrapsOff) {
        moveTo(col);
        if (caps_->autoMargins) {
            caps_->append(out, C::Rmam);
        }
        appendCharacter(out, cell, move.look);
        if (caps_->autoMargins) {
            caps_->append(out, C::Smam);
        }
        move.fromRow = 0; // at the margin the cursor is uncertain
        return;
    }
    if (inserts && col >= 2) {
        moveTo(col - 1);
        appendCharacter(out, cell, move.look);
        move.fromRow = 0;
        move.fromCol = 0;
        if (caps_->has(C::Cub1) && caps_->get(C::Cub1).size() < 3) {
            caps_->append(out, C::Cub1);
            move.fromRow = row;
            move.fromCol = col - 1;
        } else {
            moveTo(col - 1);
        }
        const Cell& before = model.cell(row, col - 1);
        if (caps_->has(C::Smir) && caps_->has(C::Rmir)) {
            caps_->append(out, C::Smir);
            appendCharacter(out, before, move.look);
            caps_->append(out, C::Rmir);
        } else {
            if (caps_->has(C::Ich1)) {
                caps_->append(out, C::Ich1);
            } else {
                caps_->appendExpanded(out, C::Ich, 1);
            }
            appendCharacter(out, before, move.look);
        }
        move.fromRow = row;
        move.fromCol = col;
        return;
    }
    if (caps_->has(C::El)) {
        moveTo(col);
        Look look = looks_.lookOf(Cell{U' ', cell.fg, cell.bg});
        if (look.reverse || look.underline ||
            (!caps_->backgroundErase && backgroundOf(look) >= 0)) {
            look = looks_.lookOf(Cell{});
        }
        if (look != move.look) {
            looks_.appendLookChange(out, move.look, look);
            move.look = look;
        }
        caps_->append(out, C::El);
    }
}

} // namespace gridward
