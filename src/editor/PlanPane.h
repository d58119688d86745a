#pragma once

#include "console/ConsoleBackend.h"
#include "editor/EntryMarks.h"
#include "plan/PlanPicture.h"

#include <optional>
#include <string>
#include <vector>

namespace gridward {

class Console;
struct App;
struct LookTable;
struct ObjectCatalogue;
struct ObjectList;

// The plan beside the list window on a terminal of at least this size.
inline constexpr int PlanPaneMinColumns = 128;
inline constexpr int PlanPaneMinRows = 24;
inline constexpr int PlanPaneLeft = 82; // the frame's left side: one blank column after the list
inline constexpr int PlanPaneTop = 1;

// The plan pane's field on a terminal of this size: as many rows H as fit right of the list,
// and W = 2H columns, so that it is square on the screen; 0 x 0 when the terminal is too
// small for the pane.
struct PlanField {
    int rows = 0;
    int columns = 0;
};
PlanField planPaneField(TerminalSize size);

// What the plan shows of the work on groups: the marked glyphs in the marked entries' own
// colours, a rubber band's outline, and words on the frame's top side.
struct PlanOverlay {
    const EntryMarks* marks = nullptr;
    std::optional<FieldCell> bandFrom{}; // the corners of a rubber band being drawn
    FieldCell bandTo{};
    std::string frameWords{}; // on the top side of the frame, when not empty
};

// Draws the plan of the list, its cursor entry marked and the objects that are not in the
// saved list underlined, into the side area at the terminal's size; draws nothing on a
// terminal too small for it.
void drawPlanPane(Console& console, const ObjectList& list, const LookTable& looks,
                  const ObjectList& savedList, const PlanOverlay& overlay = {});

// The field cell at a screen row and column, counted as fieldCellOf counts them; none
// outside the field (with clamped, the nearest cell of the field instead) or on a terminal
// without the plan.
std::optional<FieldCell> fieldCellAt(TerminalSize size, int row, int column, bool clamped);

// A place on the map, as a save writes it.
struct PlanPoint {
    int x = 0;
    int y = 0;
};

// The whole numbers at the centre of the plan's cell at a screen row and column, which stand
// in that cell again; none outside the field or on a terminal without the plan.
std::optional<PlanPoint> planPointAt(TerminalSize size, int row, int column);

// The entries drawn in the plan's cell at a screen row and column, lowest number first; none
// outside the field or on a terminal without the plan.
std::vector<int> planEntriesAt(TerminalSize size, const ObjectList& list, const LookTable& looks,
                               int row, int column);

// The looks of the catalogue's codes for the app's scheme, read again only when the scheme
// has changed.
const LookTable& currentLooks(App& app);

} // namespace gridward
