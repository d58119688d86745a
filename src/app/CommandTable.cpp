/*
 * Holds the constant table that ties keys and mouse gestures to editor actions, and the lookups
 * over it. An event is turned into a key code or a gesture, and the rows are scanned from the top
 * until one both matches and is taken in the given state; the caller then runs that row's
 * function, which gives back what has to be redrawn. Small adapters above the table decode the
 * event for rows that serve several keys. The help texts are built from the same rows, so a
 * changed key label or wording shows there too.
 */
#include "app/CommandTable.h"

#include "app/CommandText.h"
#include "console/InputEvent.h"
#include "console/Keys.h"
#include "editor/App.h"
#include "editor/Editing.h"
#include "editor/GoToEntry.h"
#include "editor/GroupEditing.h"
#include "editor/HelpScreen.h"
#include "editor/Kits.h"
#include "editor/Marks.h"
#include "editor/MouseCommands.h"
#include "editor/MoveEntry.h"
#include "editor/Navigation.h"
#include "editor/NextDisplayScheme.h"
#include "editor/ObjectListScreen.h"
#include "editor/PrintMapList.h"
#include "editor/SaveMapList.h"
#include "editor/ShellOut.h"
#include "editor/UndoRedo.h"

#include <algorithm>

namespace gridward {

namespace {

// Code for a key known by its scan code. The wrappers are constexpr so that the whole table can be
// built at compile time.
constexpr int ext(int scanCode) {
    return extendedKeyCode(scanCode);
}

constexpr int chr(char c) {
    return characterKeyCode(c);
}

// Must differ from ext of the same scan code: lineUp stands above nudgeEntry, so with equal codes
// Shift+Up would run lineUp and never nudge.
constexpr int shift(int scanCode) {
    return shiftedKeyCode(scanCode);
}

// Fills the slots a row does not use with NoKeyCode, so keysOf(chr('Y')) gives one code and three
// empty slots. A fifth key needs a larger MaxCommandKeys and another parameter here.
constexpr std::array<int, MaxCommandKeys> keysOf(int a, int b = NoKeyCode, int c = NoKeyCode,
                                                 int d = NoKeyCode) {
    return {a, b, c, d};
}

// The bits are 1 and 2, so the value is 3. Rows with it stay reachable while a glyph is held;
// without the Dragging bit a mouse event would find no command then and be dropped by
// dispatchCommand.
constexpr unsigned InListAndDragging =
    stateBits(CommandState::List) | stateBits(CommandState::Dragging);

// The move of a Shift+arrow (by 1) or a Ctrl+arrow (by 8); Up makes Y grow, as on the plan.
Redraw nudge(App& app, const InputEvent& event) {
    int dx = 0;
    int dy = 0;
    // Only the shifted flag tells the two rows apart, since both run this function: Shift+Left
    // gives dx = -NudgeStep, Ctrl+Left gives dx = -LongNudgeStep.
    const int step = event.key.shifted ? NudgeStep : LongNudgeStep;
    switch (event.key.scanCode) {
    case Scan::Left:
    case Scan::CtrlLeft:
        dx = -step;
        break;
    case Scan::Right:
    case Scan::CtrlRight:
        dx = step;
        break;
    case Scan::Up:
    case Scan::CtrlUp:
        dy = step;
        break;
    // The rows that run this name only arrows, so what is left here is Down or Ctrl+Down. A new
    // key added to those rows would also move the entries down.
    default:
        dy = -step;
        break;
    }
    return nudgeCommand(app, dx, dy);
}

// The mirror or turn of a key: | left-right, _ top-bottom, < a quarter anticlockwise, > a
// quarter clockwise.
Redraw transform(App& app, const InputEvent& event) {
    switch (event.key.lead()) {
    case '|':
        return transformCommand(app, Turn::MirrorX);
    case '_':
        return transformCommand(app, Turn::MirrorY);
    // Three quarters clockwise end where one quarter anticlockwise does, so < needs no turn of its
    // own.
    case '<':
        return transformCommand(app, Turn::ThreeQuarters);
    default:
        return transformCommand(app, Turn::Quarter);
    }
}

// A paste on the list; one while a glyph is held lets it go first.
Redraw pasteObjects(App& app, const InputEvent& event) {
    // The drag has to end before the list changes: the paste inserts entries, and a glyph still
    // held would belong to the list as it was before.
    Redraw ended = endDrag(app);
    Redraw pasted = pasteText(app, event.text);
    // The larger ListChange wins, so rows changed by the ended drag are redrawn even when the
    // paste itself changes nothing. The message and the error shown stay those of the paste.
    pasted.list = std::max(pasted.list, ended.list);
    return pasted;
}

// The same moves on keys that every terminal sends (some send plain arrows for Shift and Ctrl
// with them): , and . X by 1, - and = Y by 1; [ and ] X by 8, { and } Y by 8.
Redraw nudgeByCharacter(App& app, const InputEvent& event) {
    const std::string_view key = event.key.text();
    // The place of a key in this string encodes its move, so the order matters: the first four
    // take the short step and the last four the long one, in each four X comes before Y, and in
    // each pair down comes before up.
    const std::string_view keys = ",.-=[]{}";
    const std::size_t at = key.size() == 1 ? keys.find(key[0]) : std::string_view::npos;
    if (at == std::string_view::npos) {
        return {};
    }
    // Worked through for ]: at is 5, so the step is 8, way is 1 because 5 is odd, and 5 % 4 = 1
    // makes it X, giving (8, 0). For - at is 2: step 1, way -1, along Y, giving (0, -1).
    const int step = at < 4 ? NudgeStep : LongNudgeStep;
    const int way = at % 2 == 0 ? -1 : 1;
    const bool alongX = at % 4 < 2;
    return nudgeCommand(app, alongX ? way * step : 0, alongX ? 0 : way * step);
}

// The rows, in the order a key is looked up: the first that takes it in the state runs.
constexpr std::array<Command, 39> Table{{
    {.name = "pageDown",
     .keys = keysOf(ext(Scan::PgDn)),
     .keyLabel = "PgDn",
     .description = "one page down",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return Redraw{pageDown(app.list)}; }},
    {.name = "pageUp",
     .keys = keysOf(ext(Scan::PgUp)),
     .keyLabel = "PgUp",
     .description = "one page up",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return Redraw{pageUp(app.list)}; }},
    {.name = "goFirst",
     .keys = keysOf(ext(Scan::Home)),
     .keyLabel = "Home",
     .description = "the first entry",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return Redraw{goFirst(app.list)}; }},
    {.name = "goLast",
     .keys = keysOf(ext(Scan::End)),
     .keyLabel = "End",
     .description = "the last entry",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return Redraw{goLast(app.list)}; }},
    {.name = "lineUp",
     .keys = keysOf(ext(Scan::Up)),
     .keyLabel = "Up",
     .description = "one line up",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return Redraw{lineUp(app.list)}; }},
    {.name = "lineDown",
     .keys = keysOf(ext(Scan::Down)),
     .keyLabel = "Down",
     .description = "one line down",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return Redraw{lineDown(app.list)}; }},
    {.name = "cutEntry",
     .keys = keysOf(ext(Scan::Del), ext(Scan::AltC)),
     .keyLabel = "Del, Alt+C",
     .description = "cut the current entry, or the marked ones, into the clipboard",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return cutCommand(app); }},
    {.name = "pasteEntry",
     .keys = keysOf(ext(Scan::Ins), ext(Scan::AltB)),
     .keyLabel = "Ins, Alt+B",
     .description = "paste the clipboard in front of the current entry",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return pasteCommand(app); }},
    {.name = "copyEntries",
     .keys = keysOf(chr('Y')),
     .keyLabel = "Y",
     .description = "copy the marked entries, or the current one, into the clipboard",
     .brief = "Copy the marked entries",
     .run = [](App& app, const InputEvent&) { return copyCommand(app); }},
    {.name = "toggleMark",
     .keys = keysOf(chr('M')),
     .keyLabel = "M",
     .description = "mark or unmark the current entry, and move down one",
     .brief = "Mark or unmark, move down",
     .run = [](App& app, const InputEvent&) { return toggleMark(app); }},
    {.name = "markAllOfObject",
     .keys = keysOf(chr('A')),
     .keyLabel = "A",
     .description = "mark every entry of the current object (all marked: unmark them)",
     .brief = "Mark all of this object",
     .run = [](App& app, const InputEvent&) { return markAllOfObject(app); }},
    {.name = "unmarkAll",
     .keys = keysOf(chr('N')),
     .keyLabel = "N",
     .description = "unmark every entry",
     .brief = "Unmark every entry",
     .run = [](App& app, const InputEvent&) { return unmarkAll(app); }},
    {.name = "transformEntries",
     .keys = keysOf(chr('|'), chr('_'), chr('<'), chr('>')),
     .keyLabel = "| _ < >",
     .description = "mirror (| _) or turn (< >) the marked entries, or all",
     .brief = "Mirror, turn the marked",
     .run = transform},
    {.name = "insertKit",
     .keys = keysOf(chr('I')),
     .keyLabel = "I",
     .description = "insert a map file's objects (a kit) in front of the current one",
     .brief = "Insert a map file (a kit)",
     .run = [](App& app, const InputEvent&) { return insertKit(app); }},
    {.name = "writeKit",
     .keys = keysOf(chr('W')),
     .keyLabel = "W",
     .description = "write the marked entries (all when none is marked) to a map file",
     .brief = "Write the marked to a file",
     .run = [](App& app, const InputEvent&) { return writeKit(app); }},
    {.name = "nudgeEntry",
     .keys = keysOf(shift(Scan::Left), shift(Scan::Right), shift(Scan::Up), shift(Scan::Down)),
     .keyLabel = "Shift+arrows",
     .description = "move the current entry by 1 in X (Left, Right) or Y (Up, Down)",
     .brief = "Move the entry by 1",
     .continuesMoves = true,
     .run = nudge},
    {.name = "nudgeEntryFar",
     .keys =
         keysOf(ext(Scan::CtrlLeft), ext(Scan::CtrlRight), ext(Scan::CtrlUp), ext(Scan::CtrlDown)),
     .keyLabel = "Ctrl+arrows",
     .description = "move it by 8; with marks, both keys move every marked entry",
     .brief = "Move the entry by 8",
     .continuesMoves = true,
     .run = nudge},
    {.name = "nudgeEntryByKey",
     .keys = keysOf(chr(','), chr('.'), chr('-'), chr('=')),
     .keyLabel = ", . - =",
     .description = "move the current entry by 1: X down, up; Y down, up",
     .brief = "Move the entry by 1",
     .continuesMoves = true,
     .run = nudgeByCharacter},
    {.name = "nudgeEntryFarByKey",
     .keys = keysOf(chr('['), chr(']'), chr('{'), chr('}')),
     .keyLabel = "[ ] { }",
     .description = "move it by 8: X down, up; Y down, up",
     .brief = "Move the entry by 8",
     .continuesMoves = true,
     .run = nudgeByCharacter},
    {.name = "editEntry",
     .keys = keysOf(chr('E')),
     .keyLabel = "E",
     .description = "edit the current entry: its object number, X and Y",
     .onHelpPage = true,
     .run =
         [](App& app, const InputEvent&) {
             return Redraw{editEntry(app.console, app.catalogue, app.list, app.history)};
         }},
    {.name = "undoChange",
     .keys = keysOf(chr('U')),
     .keyLabel = "U",
     .description = "undo the last change to the list",
     .brief = "Undo the last change to the list",
     .run =
         [](App& app, const InputEvent&) {
             return undoChange(app.console, app.list, app.history, app.marks);
         }},
    {.name = "redoChange",
     .keys = keysOf(chr('R')),
     .keyLabel = "R",
     .description = "redo the last change undone",
     .brief = "Redo the last change undone",
     .run =
         [](App& app, const InputEvent&) {
             return redoChange(app.console, app.list, app.history, app.marks);
         }},
    {.name = "goToEntry",
     .keys = keysOf(chr('G')),
     .keyLabel = "G",
     .description = "go to an entry by its number (Esc cancels)",
     .brief = "Go to an entry by its number",
     .run = [](App& app,
               const InputEvent&) { return Redraw{goToEntryAsked(app.console, app.list)}; }},
    {.name = "findObject",
     .keys = keysOf(chr('F')),
     .keyLabel = "F",
     .description = "find an object's next entry, by number or words (Esc cancels)",
     .brief = "Find the next entry of an object",
     .run = [](App& app,
               const InputEvent&) { return findObject(app.console, app.catalogue, app.list); }},
    {.name = "checkMap",
     .keys = keysOf(chr('V')),
     .keyLabel = "V",
     .description = "check the map: go to the next entry with a problem",
     .brief = "Check the map for problems",
     .run = [](App& app,
               const InputEvent&) { return checkMap(app.console, app.catalogue, app.list); }},
    {.name = "saveMapList",
     .keys = keysOf(SaveKeyCode),
     .keyLabel = "S",
     .description = "save the map list to the file",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return saveMapList(app, false); }},
    {.name = "saveAndLeave",
     .keys = keysOf(QuitKeyCode),
     .keyLabel = "Q",
     .description = "save the map list and leave the file",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return saveMapList(app, true); }},
    {.name = "cancelDrag",
     .keys = keysOf(chr(EscChar)),
     .keyLabel = "Esc",
     .description = "put the glyph back where it was",
     .brief = "Put a dragged glyph back",
     .states = stateBits(CommandState::Dragging),
     .run = [](App& app, const InputEvent&) { return cancelDrag(app); }},
    {.name = "leaveMapFile",
     .keys = keysOf(chr(EscChar)),
     .keyLabel = "Esc",
     .description = "leave the file without saving (asks when the list has changed)",
     .onHelpPage = true,
     .run =
         [](App& app, const InputEvent&) {
             // Gives no Redraw of its own, so an empty one is returned. The key loop ends through
             // app.loop.leaveFile, which editCurrentFile tests before each turn; while that stays
             // false, the list simply goes on.
             leaveMapFile(app);
             return Redraw{};
         }},
    {.name = "nextDisplayScheme",
     .keys = keysOf(chr('D')),
     .keyLabel = "D",
     .description = "next display scheme: the CGA, EGA or Hercules colours",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return Redraw{nextDisplayScheme(app.catalogue)}; }},
    {.name = "shellOut",
     .keys = keysOf(chr('C')),
     .keyLabel = "C",
     .description = "shell to the command interpreter; exit comes back to the list",
     .onHelpPage = true,
     .run = [](App& app, const InputEvent&) { return shellOut(app.console); }},
    {.name = "printMapList",
     .keys = keysOf(chr('P')),
     .keyLabel = "P",
     .description = "print the map list",
     .onHelpPage = true,
     .run =
         [](App& app, const InputEvent&) {
             // An empty Redraw is enough even when P is pressed while a glyph is held:
             // dispatchCommand raises list to what endDrag changed before this ran.
             printMapList(app);
             return Redraw{};
         }},
    {.name = "showHelp",
     .keys = keysOf(chr('H')),
     .keyLabel = "H",
     .description = "the help page",
     .onHelpPage = true,
     .run = [](App& app,
               const InputEvent&) { return Redraw{showHelp(app.console, helpSideLines())}; }},
    {.name = "showObjectList",
     .keys = keysOf(chr('O')),
     .keyLabel = "O",
     .description = "the list of valid objects with their numbers",
     .onHelpPage = true,
     .run = [](App& app,
               const InputEvent&) { return Redraw{showObjectList(app.console, app.catalogue)}; }},
    {.name = "redrawScreen",
     .keys = keysOf(chr('\x0c')),
     .keyLabel = "Ctrl+L",
     .description = "redraw the whole screen",
     .brief = "Draw the screen again",
     .states = stateBits(CommandState::Everywhere)},
    {.name = "mousePress",
     .gesture = Gesture::Press,
     .keyLabel = "Click",
     .description = "bar on a row or a plan cell (twice: edit); an empty cell: a band",
     .brief = "Put the bar on an entry",
     .states = InListAndDragging,
     .run = [](App& app, const InputEvent& event) { return mousePress(app, event.mouse); }},
    {.name = "mouseWheel",
     .gesture = Gesture::Wheel,
     .keyLabel = "Wheel",
     .description = "move the bar three entries up or down",
     .brief = "Move three entries",
     .states = InListAndDragging,
     .run = [](App& app, const InputEvent& event) { return mouseWheel(app, event.mouse); }},
    {.name = "mouseDrag",
     .gesture = Gesture::Drag,
     .keyLabel = "Drag",
     .description = "a glyph on the plan: move it (marked: all marked); a band marks",
     .brief = "Move a glyph; a band marks",
     .states = InListAndDragging,
     .run = [](App& app, const InputEvent& event) { return mouseDrag(app, event.mouse); }},
    {.name = "pasteObjects",
     .gesture = Gesture::Paste,
     .keyLabel = "Paste",
     .description = "lines of objects (gridward-map text): insert them, marked",
     .brief = "Insert pasted objects",
     .states = InListAndDragging,
     .run = pasteObjects},
}};

Gesture gestureOf(const InputEvent& event) {
    if (event.isPaste()) {
        return Gesture::Paste;
    }
    const MouseEvent& mouse = event.mouse;
    switch (mouse.action) {
    case MouseEvent::Action::Press:
        return Gesture::Press;
    // Both ways share one row; mouseWheel gets the whole mouse event and so can still tell up from
    // down.
    case MouseEvent::Action::WheelUp:
    case MouseEvent::Action::WheelDown:
        return Gesture::Wheel;
    // Letting go is sent to the drag command too, so mouseDrag sees both the moves and the end of
    // a drag.
    case MouseEvent::Action::Motion:
    case MouseEvent::Action::Release:
        return Gesture::Drag;
    default:
        return Gesture::None;
    }
}

} // namespace

bool Command::takes(int keyCode) const {
    // Without the first test NoKeyCode would be found in the unused slots: pageDown has three of
    // them and would take every event that has no key code.
    return keyCode != NoKeyCode && std::find(keys.begin(), keys.end(), keyCode) != keys.end();
}

std::span<const Command> commandTable() {
    // The span points into a constant with static storage, so it, and the pointers findCommand
    // returns, stay good for the whole run.
    return Table;
}

const Command* findCommand(const InputEvent& event, CommandState state) {
    const bool gestured = event.isMouse() || event.isPaste();
    const Gesture gesture = gestured ? gestureOf(event) : Gesture::None;
    // An event that is neither key, mouse nor paste gets NoKeyCode, which takes refuses, so the
    // search runs through and gives null.
    const int keyCode = event.isKey() ? keyCodeOf(event.key) : NoKeyCode;
    for (const Command& command : Table) {
        // Key rows keep the default Gesture::None, so a mouse event without a gesture would match
        // pageDown, the first row, if None were not excluded. Key events cannot hit the mouse
        // rows, whose four slots are all NoKeyCode.
        const bool matches = gestured ? gesture != Gesture::None && command.gesture == gesture
                                      : command.takes(keyCode);
        // The state decides between rows with the same key. Esc with a glyph held goes to
        // cancelDrag, which has only the Dragging bit; in the List state cancelDrag is skipped and
        // leaveMapFile is found. redrawScreen has only the Everywhere bit and is found in neither
        // state.
        if (matches && command.takenIn(state)) {
            return &command;
        }
    }
    // For a key pressed while a glyph is held this is not the final answer: dispatchCommand ends
    // the drag and asks again with the List state.
    return nullptr;
}

std::string_view stateNote(const Command& command) {
    // Has to come before the List test: redrawScreen lacks the List bit as well, and would
    // otherwise be given the note about a held glyph.
    if (command.takenIn(CommandState::Everywhere)) {
        return " (on every screen, prompt and question)";
    }
    // Of the rows here only cancelDrag gets this note. The mouse rows have both bits, so they go
    // on to the empty note.
    if (!command.takenIn(CommandState::List)) {
        return " (while a glyph is held)";
    }
    return {};
}

} // namespace gridward
