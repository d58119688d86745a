/*
 * Runs an editor session and checks it against a second model of the list, written out in plain
 * steps. After open has written and loaded the map file, runKeys copies the application's state,
 * lets the key loop take one event, and hands both to checkTurn. That finds the event's command,
 * runs the model step that modelRows gives for it on the copy, and compares list, clipboard, marks
 * and screen with the application's. What outlives one event is kept in the session: the undo
 * model, the mouse model, the current run of moves and the bytes last known to be on disk. Checks
 * return an empty string for success and a message for the first failure.
 */
#include "support/SessionChecks.h"

#include "base/Rounding.h"
#include "base/Utf8.h"

#include "app/CommandTable.h"
#include "app/Program.h"
#include "catalogue/ObjectText.h"
#include "catalogue/ObjectTransform.h"
#include "console/Keys.h"
#include "editor/KeyCode.h"
#include "editor/ListWindow.h"
#include "editor/MouseCommands.h"
#include "editor/OpenMapFile.h"
#include "editor/PlanPane.h"
#include "editor/SaveMapList.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"
#include "plan/PlanPicture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

namespace gridward {

namespace {

using MapTurn = Turn; // a mirror or a turn, beside the session's Turn

// One byte each for code, x and y, in that order.
constexpr std::size_t RecordSize = 3;
// Joined to the sandbox directory to make the path on disk, and also the name that saveStep
// expects in the status message.
constexpr const char* MapName = "MAP.DAT";

// Compares entries 1 to count and nothing beyond, since a cut leaves old values in the slots past
// the end.
bool sameEntries(const ObjectList& a, const ObjectList& b) {
    if (a.count != b.count) {
        return false;
    }
    for (int i = 1; i <= a.count; ++i) {
        if (!(a.entry(i) == b.entry(i))) {
            return false;
        }
    }
    return true;
}

// The position and count that compareLists checks before it looks at the entries; the entries
// themselves are not printed.
std::string describe(const ObjectList& list) {
    std::ostringstream out;
    out << "count " << list.count << ", top " << list.top << ", cursor " << list.cursor
        << ", modified " << list.modified;
    return out.str();
}

// A value moved from the byte a save writes, held to 0..255; left alone when it does not
// move.
float nudged(float value, int delta) {
    // Worked in int, so that a step below 0 or above 255 is seen before it is clamped. From 250 a
    // step of 8 gives 255; from 255 it gives 255 again, and the value comes back as it was,
    // fraction included.
    const int from = toByte(value);
    const int to = std::clamp(from + delta, 0, 255);
    return delta == 0 || to == from ? value : float(to);
}

// The window moves of the navigation keys, step by step as the commands are described.
void navigate(ObjectList& list, int keyCode) {
    switch (keyCode) {
    case Scan::PgDn:
        // The window moves by a whole page when an entry lies below it. If it stays, the last
        // entry is already in view, so the bar's own move, held to count, cannot leave the window.
        if (list.top + WindowRows <= list.count) {
            list.top += WindowRows;
        }
        if (list.cursor < list.count) {
            list.cursor = std::min(list.cursor + WindowRows, list.count);
        }
        break;
    case Scan::PgUp:
        // Window and bar go back by the same page and stop at 1 separately, so on the first page
        // the window stays while the bar goes to entry 1.
        if (list.top > 1) {
            list.top = std::max(list.top - WindowRows, 1);
        }
        if (list.cursor > 1) {
            list.cursor = std::max(list.cursor - WindowRows, 1);
        }
        break;
    case Scan::Home:
        list.top = 1;
        list.cursor = 1;
        break;
    case Scan::End:
        // Moves the window when entries lie below it, and then puts the last entry on the bottom
        // row; otherwise the last entry already shows and top stays.
        if (list.top + WindowRows <= list.count) {
            list.top = list.count - WindowRows + 1;
        }
        list.cursor = list.count;
        break;
    case Scan::Up:
        if (list.cursor > 1) {
            --list.cursor;
        }
        // When the bar steps off the top row, the window follows by one line.
        list.top = std::min(list.top, list.cursor);
        break;
    case Scan::Down:
        if (list.cursor < list.count) {
            ++list.cursor;
        }
        // When the bar steps past the bottom row, top becomes the value that puts the bar on the
        // bottom row again.
        if (list.cursor >= list.top + WindowRows) {
            list.top = list.cursor - WindowRows + 1;
        }
        break;
    default:
        break;
    }
}

// The bar on an entry, the window moved by whole pages until it shows.
void goTo(ObjectList& list, int number) {
    // The upper bound is at least 1, because std::clamp needs its bounds in order even for an
    // empty list.
    list.cursor = std::clamp(number, 1, std::max(list.count, 1));
    // With W rows in the window, top 1 and target 2W + 1, top goes to W + 1 and then 2W + 1, which
    // leaves the bar on the first row. Down would scroll just far enough to put it on the last.
    while (list.cursor >= list.top + WindowRows && list.top + WindowRows <= list.count) {
        list.top += WindowRows;
    }
    // Stopping at 1 also ends the loop, since the bar is at least 1.
    while (list.cursor < list.top) {
        list.top = std::max(list.top - WindowRows, 1);
    }
}

// Names the input in a failure message, so that the failing step of a long run can be found.
std::string describeEvent(const InputEvent& event) {
    if (event.isMouse()) {
        return "mouse action " + std::to_string(static_cast<int>(event.mouse.action)) +
               " of button " + std::to_string(event.mouse.button) + " at " +
               std::to_string(event.mouse.row) + "," + std::to_string(event.mouse.column);
    }
    return "key code " + std::to_string(keyCodeOf(event.key));
}

// Takes out the entry under the bar and puts it in the clipboard. A list keeps at least one entry:
// the last one left is emptied in place, and the clipboard is then not touched, which cutStep
// relies on.
void cut(ObjectList& list, Clipboard& clipboard) {
    if (list.count == 1) {
        // Cutting an entry that is already empty is no change, so modified keeps its value.
        if (list.entry(1).code != EmptyCode) {
            list.entry(1) = EmptyEntry;
            list.modified = true;
        }
        return;
    }
    clipboard = list.entry(list.cursor);
    // The later entries close the gap and the bar keeps its number, now on the entry that
    // followed. Cutting the last entry leaves nothing to follow, so the bar steps up and the
    // window with it if needed.
    if (list.cursor < list.count) {
        std::copy(&list.entry(list.cursor + 1), &list.entry(list.count) + 1,
                  &list.entry(list.cursor));
    } else {
        --list.cursor;
        list.top = std::min(list.top, list.cursor);
    }
    --list.count;
    list.modified = true;
}

// Puts the entry in front of the one under the bar; the bar keeps its number and so stands on the
// new entry. A full list is left as it is.
void paste(ObjectList& list, const Clipboard& clipboard) {
    if (list.count >= ListCapacity) {
        return;
    }
    // Copied from the back, because the ranges overlap and a forward copy would overwrite entries
    // before they had moved. The pointers use the old count, so count is raised afterwards.
    std::copy_backward(&list.entry(list.cursor), &list.entry(list.count) + 1,
                       &list.entry(list.count) + 2);
    list.entry(list.cursor) = clipboard;
    ++list.count;
    list.modified = true;
}

} // namespace

// Returns an empty string when the lists agree. Counts and positions go first, as their values
// make a more useful message than the entries do and sameEntries would otherwise hide a moved bar.
std::string compareLists(const ObjectList& expected, const ObjectList& actual) {
    if (expected.count != actual.count || expected.top != actual.top ||
        expected.cursor != actual.cursor || expected.modified != actual.modified) {
        return "expected " + describe(expected) + ", got " + describe(actual);
    }
    if (!sameEntries(expected, actual)) {
        return "the entries are not the ones expected";
    }
    return {};
}

// Rounds to the nearest whole number, in the default rounding mode with halves to the even one
// (2.5 gives 2, 3.5 gives 4), then keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
unsigned char byteOfValue(double value) {
    return static_cast<unsigned char>(static_cast<long>(std::nearbyint(value)) & 0xFF);
}

// The last column of the top row and of the status row must stay blank on background 0. The
// constructor has this run on the screens the backend shows, so a screen that is soon replaced is
// looked at too.
std::string columnEightyFailure(const TextScreen& screen) {
    for (int row : {1, StatusRow}) {
        const Cell& cell = screen.cell(row, ScreenColumns);
        if (cell.ch != U' ' || cell.bg != 0) {
            return "column 80 of row " + std::to_string(row) + " was written";
        }
    }
    return {};
}

// Maps a path into the session's directory, or returns an empty string to refuse it. A relative
// name gets the directory put in front.
std::string SandboxFileCalls::inside(const char* path) const {
    const std::string name = path;
    // Looks for two dots anywhere in the text, so a plain name such as a..b is refused as well.
    if (name.find("..") != std::string::npos) {
        return {};
    }
    // The slash after the directory matters: without it, a sandbox at /tmp/a would also take in
    // /tmp/ab.
    if (name.starts_with('/')) {
        return name.starts_with(directory_ + "/") ? name : std::string{};
    }
    return directory_ + "/" + name;
}

// A refused path fails as the system call would, with -1 and EACCES, so the program under test
// takes its ordinary error path and nothing on disk is touched.
int SandboxFileCalls::open(const char* path, int flags, mode_t mode) {
    const std::string name = inside(path);
    if (name.empty()) {
        errno = EACCES;
        return -1;
    }
    return FileCalls::open(name.c_str(), flags, mode);
}

// Refuses in the same way as open, so that a file which cannot be opened cannot be seen to exist
// either.
int SandboxFileCalls::stat(const char* path, struct stat* info) {
    const std::string name = inside(path);
    if (name.empty()) {
        errno = EACCES;
        return -1;
    }
    return FileCalls::stat(name.c_str(), info);
}

// Reads map bytes into entries without the editor's loader, so that runKeys can compare the two.
// Reading stops at a code of 0, at the end of the bytes or at ListCapacity; an empty file gives no
// records.
std::vector<MapObject> recordsOf(const Bytes& bytes) {
    std::vector<MapObject> records;
    for (std::size_t offset = 0; offset < bytes.size() && records.size() < ListCapacity;
         offset += RecordSize) {
        // Zeros stand in for bytes a cut-off last record lacks: a file ending in 5, 10 gives code
        // 5, x 10, y 0.
        unsigned char record[RecordSize] = {0, 0, 0};
        for (std::size_t k = 0; k < RecordSize && offset + k < bytes.size(); ++k) {
            record[k] = bytes[offset + k];
        }
        // A zero code ends the list, and whatever follows it is ignored.
        if (record[0] == 0) {
            break;
        }
        records.push_back({float(record[0]), float(record[1]), float(record[2])});
    }
    return records;
}

// The block a save should write at the start of the file. Entries past FileEntryLimit are left
// out, and unused bytes stay 0, which recordsOf reads as the end of the list.
Bytes savedBlock(const ObjectList& list) {
    Bytes block(MapFileLength, 0);
    const int entries = std::min(list.count, FileEntryLimit);
    for (int i = 1; i <= entries; ++i) {
        // Entries count from 1 and offsets from 0: entry 4 takes bytes 9, 10 and 11.
        const std::size_t at = static_cast<std::size_t>(i - 1) * RecordSize;
        block[at] = byteOfValue(list.entry(i).code);
        block[at + 1] = byteOfValue(list.entry(i).x);
        block[at + 2] = byteOfValue(list.entry(i).y);
    }
    return block;
}

// A save replaces the start of the file with the block and keeps the rest. A shorter file
// therefore grows to the block's length, and a longer one keeps its own length and tail.
std::string checkSavedFile(const Bytes& before, const Bytes& after, const ObjectList& list) {
    const Bytes block = savedBlock(list);
    const std::size_t length = std::max(before.size(), block.size());
    if (after.size() != length) {
        return "the saved file is " + std::to_string(after.size()) + " bytes long, not " +
               std::to_string(length);
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (after[i] != block[i]) {
            return "the saved file differs at offset " + std::to_string(i);
        }
    }
    // The minimum keeps the start of the range inside the old bytes. When the old file was shorter
    // than the block, both ends meet and there is no tail to compare.
    if (!std::equal(before.begin() + std::min(before.size(), block.size()), before.end(),
                    after.begin() + std::min(before.size(), block.size()))) {
        return "a save changed bytes past offset 255";
    }
    return {};
}

// The backend, the console and the file calls are wired to the application here; no map is loaded
// until open.
CheckedSession::CheckedSession(const std::string& directory)
    : console(backend, {}), calls(directory), app{console, calls},
      mapPath_(directory + "/" + MapName) {
    // Keeps the first failure, which checkScreen and runKeys report later. The callback holds
    // this, so the session must stay at its address while the backend can show screens.
    backend.onShow([this](const TextScreen& screen, int) {
        if (showFailure_.empty()) {
            showFailure_ = columnEightyFailure(screen);
        }
    });
}

// A list just loaded equals the file. savedOffset counts the undo steps that lead back to the
// saved list: 0 is here, a negative number lies in the redo part, and no value means it cannot be
// reached.
void CheckedSession::UndoModel::reset() {
    undone.clear();
    redone.clear();
    savedOffset = 0;
}

// Two changes after a save make the offset 2, and one undo makes it 1. An undo right after a save
// makes it -1; a new change then clears the redo part, and the saved list is out of reach.
void CheckedSession::UndoModel::changed(const HistoryStep& before) {
    undone.push_back(before);
    redone.clear();
    // The saved list was behind this change, or in the redo part that is now gone.
    savedOffset =
        savedOffset && *savedOffset >= 0 ? std::optional<long>(*savedOffset + 1) : std::nullopt;
    // The history holds 1000 steps, and one more pushes out the oldest.
    if (undone.size() > 1000) {
        undone.erase(undone.begin());
    }
    // With 1000 steps kept, an offset of 1000 is still reached by undoing them all, but 1001 is
    // not.
    if (savedOffset && *savedOffset > static_cast<long>(undone.size())) {
        savedOffset.reset(); // the saved list was the oldest, dropped
    }
}

// Starts over on the list now loaded: the old undo steps and run of moves belong to another list.
// The model is cleared before drawing, so that it matches the screen checked at the end.
std::string CheckedSession::showList() {
    undoModel_.reset();
    runEntry_ = 0;
    showLoadedList(app);
    return checkScreen();
}

// Must come before runKeys. It writes the bytes to disk, starts the program, names the file for
// the loop and loads it through the editor's own code.
std::string CheckedSession::open(const Bytes& mapBytes) {
    if (!writeFileBytes(mapPath_, mapBytes)) {
        return "cannot write the map file " + mapPath_;
    }
    // Kept as the content before the next save, which checkSavedFile needs to tell whether the
    // tail survived.
    fileNow_ = mapBytes;
    startUp(app);
    app.loop.fileName = MapName;
    app.loop.diskName = mapPath_;
    if (!openMapFile(app, mapPath_)) {
        return "a regular map file of " + std::to_string(mapBytes.size()) + " bytes did not load";
    }
    return showList();
}

// Compares the list area cell by cell with what the list and marks call for. It reads the
// application's own list, so checkTurn compares that with the model first.
std::string CheckedSession::checkScreen() const {
    const ObjectList& list = app.list;
    // The bar lies on an existing entry inside the window, so count is at least 1. The row
    // arithmetic below depends on this.
    if (!(1 <= list.top && list.top <= list.cursor && list.cursor <= list.count &&
          list.count <= ListCapacity && list.cursor <= list.top + WindowRows - 1)) {
        return "the window position broke its invariant: " + describe(list);
    }
    const TextScreen& screen = console.screen();
    // The text screen's part of a row; a plan beside it at a large size is not the list's.
    const auto listRow = [&screen](int row) {
        std::string text;
        for (int col = 1; col <= ScreenColumns; ++col) {
            appendUtf8(text, screen.cell(row, col).ch);
        }
        return text;
    };
    // The list starts on screen row 2: with top 10 and cursor 12, the bar is on row 4.
    const int barRow = list.cursor - list.top + 2;
    for (int row = 2; row <= WindowRows + 1; ++row) {
        const int entry = list.top + row - 2;
        std::string expected = entry <= list.count ? formatEntryRow(app, entry) : std::string{};
        // Taken before the padding, because the bar and the mark colours cover the entry's text
        // and not the blanks after it.
        const std::size_t length = expected.size();
        expected.resize(ScreenColumns, ' ');
        if (listRow(row) != expected) {
            return "row " + std::to_string(row) + " shows \"" + listRow(row) +
                   "\" instead of entry " + std::to_string(entry) + " (" + describe(list) + ")";
        }
        const bool marked = entry <= list.count && app.marks[std::size_t(entry)];
        constexpr PcColours Marked = coloursOf(ColourRole::Marked);
        for (int col = 1; col <= ScreenColumns; ++col) {
            const Cell& cell = screen.cell(row, col);
            const bool inText = static_cast<std::size_t>(col) <= length;
            const bool inBar = row == barRow && inText;
            // Three cases: text under the bar must be 0 on 7, marked text is left to the next
            // test, and the rest must have background 0. The bar goes before the mark when an
            // entry has both.
            if (inBar                ? (cell.fg != 0 || cell.bg != 7)
                : (marked && inText) ? false
                                     : cell.bg != 0) {
                return "the cursor bar is not on row " + std::to_string(barRow) + " alone (" +
                       describe(list) + ")";
            }
            if (!inBar && marked && inText && (cell.fg != Marked.fg || cell.bg != Marked.bg)) {
                return "the marked row " + std::to_string(row) + " is not in its colours";
            }
        }
    }
    // The rows are right by now, so what remains is a failure seen while some earlier screen was
    // shown.
    return showFailure_;
}

// Ties command names to model steps and to the answers the commands ask for. A command that
// checkTurn meets without a row here is a failure, so a new command needs a row too.
std::span<const CheckedSession::ModelRow> CheckedSession::modelRows() {
    using A = CommandAnswers;
    // Static, because the returned span points into the array after the function has ended.
    static constexpr ModelRow Rows[] = {
        {"pageDown", [](CheckedSession& s, Turn& t) { return s.navigationStep(t); }, A::None},
        {"pageUp", [](CheckedSession& s, Turn& t) { return s.navigationStep(t); }, A::None},
        {"goFirst", [](CheckedSession& s, Turn& t) { return s.navigationStep(t); }, A::None},
        {"goLast", [](CheckedSession& s, Turn& t) { return s.navigationStep(t); }, A::None},
        {"lineUp", [](CheckedSession& s, Turn& t) { return s.navigationStep(t); }, A::None},
        {"lineDown", [](CheckedSession& s, Turn& t) { return s.navigationStep(t); }, A::None},
        {"cutEntry", [](CheckedSession& s, Turn& t) { return s.cutStep(t); }, A::None},
        {"pasteEntry", [](CheckedSession& s, Turn& t) { return s.pasteStep(t); }, A::None},
        {"nudgeEntry", [](CheckedSession& s, Turn& t) { return s.nudgeStep(t); }, A::None},
        {"nudgeEntryFar", [](CheckedSession& s, Turn& t) { return s.nudgeStep(t); }, A::None},
        {"nudgeEntryByKey", [](CheckedSession& s, Turn& t) { return s.nudgeStep(t); }, A::None},
        {"nudgeEntryFarByKey", [](CheckedSession& s, Turn& t) { return s.nudgeStep(t); }, A::None},
        {"editEntry", [](CheckedSession& s, Turn& t) { return s.editStep(t); }, A::Entry},
        {"undoChange", [](CheckedSession& s, Turn& t) { return s.undoRedoStep(t); }, A::None},
        {"redoChange", [](CheckedSession& s, Turn& t) { return s.undoRedoStep(t); }, A::None},
        {"goToEntry", [](CheckedSession& s, Turn& t) { return s.barOnlyStep(t); }, A::Number},
        {"findObject", [](CheckedSession& s, Turn& t) { return s.barOnlyStep(t); }, A::Number},
        {"checkMap", [](CheckedSession& s, Turn& t) { return s.barOnlyStep(t); }, A::None},
        {"saveMapList", [](CheckedSession& s, Turn& t) { return s.saveStep(t); }, A::None},
        {"saveAndLeave", [](CheckedSession& s, Turn& t) { return s.saveStep(t); }, A::Pause},
        {"cancelDrag", [](CheckedSession& s, Turn& t) { return s.cancelDragStep(t); }, A::None},
        {"leaveMapFile", [](CheckedSession& s, Turn& t) { return s.leaveStep(t); }, A::YesNo},
        {"nextDisplayScheme", [](CheckedSession& s, Turn& t) { return s.unchangedStep(t); },
         A::None},
        {"shellOut", [](CheckedSession& s, Turn& t) { return s.unchangedStep(t); }, A::None},
        {"printMapList", [](CheckedSession& s, Turn& t) { return s.unchangedStep(t); }, A::None},
        {"showHelp", [](CheckedSession& s, Turn& t) { return s.unchangedStep(t); }, A::AnyKey},
        {"showObjectList", [](CheckedSession& s, Turn& t) { return s.unchangedStep(t); },
         A::AnyKey},
        {"redrawScreen", [](CheckedSession& s, Turn& t) { return s.unchangedStep(t); }, A::None},
        {"mousePress", [](CheckedSession& s, Turn& t) { return s.pressStep(t); }, A::None},
        {"mouseWheel", [](CheckedSession& s, Turn& t) { return s.wheelStep(t); }, A::None},
        {"mouseDrag", [](CheckedSession& s, Turn& t) { return s.dragStep(t); }, A::None},
        {"copyEntries", [](CheckedSession& s, Turn& t) { return s.copyStep(t); }, A::None},
        {"toggleMark", [](CheckedSession& s, Turn& t) { return s.markStep(t); }, A::None},
        {"markAllOfObject", [](CheckedSession& s, Turn& t) { return s.markStep(t); }, A::None},
        {"unmarkAll", [](CheckedSession& s, Turn& t) { return s.markStep(t); }, A::None},
        {"transformEntries", [](CheckedSession& s, Turn& t) { return s.transformStep(t); },
         A::None},
        {"insertKit", [](CheckedSession& s, Turn& t) { return s.insertStep(t); }, A::Name},
        {"writeKit", [](CheckedSession& s, Turn& t) { return s.writeStep(t); }, A::NameAndReplace},
        {"pasteObjects", [](CheckedSession& s, Turn& t) { return s.pasteTextStep(t); }, A::None},
    };
    return Rows;
}

// Null means that no row names the command; checkTurn turns that into a failure.
CheckedSession::ModelStep CheckedSession::stepOf(std::string_view command) {
    for (const ModelRow& row : modelRows()) {
        if (row.command == command) {
            return row.step;
        }
    }
    return nullptr;
}

// An unknown command gives None, the same as one that asks for nothing; stepOf is the one that
// tells them apart.
CommandAnswers CheckedSession::answersOf(std::string_view command) {
    for (const ModelRow& row : modelRows()) {
        if (row.command == command) {
            return row.answers;
        }
    }
    return CommandAnswers::None;
}

// Serves six commands, told apart by the event's key code, and touches neither the clipboard nor
// the marks.
std::string CheckedSession::navigationStep(Turn& turn) {
    navigate(turn.expected, keyCodeOf(turn.event.key));
    return {};
}

// Records the list and marks from before the change, so it must run before a step alters
// expectedMarks. The marks afterwards are left blank here and filled in by checkTurn. setsMarks
// says whether undo and redo bring the marks back as well.
void CheckedSession::pushStep(Turn& turn, bool setsMarks) {
    turn.steps.push_back({turn.before, turn.expectedMarks, {}, setsMarks});
}

// With no marks the entry under the bar goes, by the plain cut above; with marks all marked
// entries go together as one undo step, and the clipboard takes them in list order.
std::string CheckedSession::cutStep(Turn& turn) {
    ObjectList& expected = turn.expected;
    if (turn.expectedMarks.none()) {
        // Starts as the present clipboard entry and is overwritten by cut if an entry is really
        // taken out.
        MapObject taken = turn.expectedClipboard.front();
        cut(expected, taken);
        // An unchanged count means the last entry left was emptied or already empty, and the
        // clipboard then keeps what it held.
        if (expected.count < turn.before.count) {
            turn.expectedClipboard = {taken};
        }
        if (!sameEntries(turn.before, expected)) {
            pushStep(turn, turn.before.count > 1); // emptying the only entry keeps the marks
        }
        return {};
    }
    // Before the marks are cleared further down, so that an undo can bring them back.
    pushStep(turn, true);
    std::vector<MapObject> kept;
    turn.expectedClipboard.clear();
    int cursor = expected.cursor;
    for (int i = 1; i <= expected.count; ++i) {
        if (turn.expectedMarks[std::size_t(i)]) {
            turn.expectedClipboard.push_back(expected.entry(i));
            // The bar moves up by the number of marked entries in front of it. With the bar on 5
            // and entries 2, 4 and 5 marked it goes to 3, where the old entry 6 now stands.
            cursor -= i < expected.cursor ? 1 : 0;
        } else {
            kept.push_back(expected.entry(i));
        }
    }
    // Cutting the whole list leaves one empty entry, as the list may not have a count of 0.
    if (kept.empty()) {
        kept.push_back(EmptyEntry);
    }
    expected.count = int(kept.size());
    std::copy(kept.begin(), kept.end(), &expected.entry(1));
    expected.cursor = std::clamp(cursor, 1, expected.count);
    // Moves the window as little as needed: the lower bound puts the bar on the bottom row, the
    // upper bound on the top row.
    expected.top =
        std::clamp(expected.top, std::max(1, expected.cursor - WindowRows + 1), expected.cursor);
    expected.modified = true;
    turn.expectedMarks.reset();
    return {};
}

// Inserts objects in front of the bar as one undo step; shared by paste, kit insertion and pasted
// text. With the bar on 3, two objects become entries 3 and 4, the old entry 3 becomes 5, and the
// bar stays on 3.
void CheckedSession::insertModel(Turn& turn, const std::vector<MapObject>& objects) {
    ObjectList& expected = turn.expected;
    const int n = int(objects.size());
    // All or nothing: if the objects do not all fit, none goes in and no step is recorded.
    if (n == 0 || expected.count + n > ListCapacity) {
        return;
    }
    pushStep(turn, true);
    std::vector<MapObject> entries(&expected.entry(1), &expected.entry(1) + expected.count);
    entries.insert(entries.begin() + (expected.cursor - 1), objects.begin(), objects.end());
    expected.count = int(entries.size());
    std::copy(entries.begin(), entries.end(), &expected.entry(1));
    // Marks go by entry number, so the old ones would now point at other entries. The new objects
    // alone are marked, ready to be moved or turned as a group.
    turn.expectedMarks.reset();
    for (int i = 0; i < n; ++i) {
        turn.expectedMarks.set(std::size_t(expected.cursor + i));
    }
    expected.modified = true;
}

// One entry pasted while nothing is marked leaves the marks empty. In the other cases insertModel
// does the work, and the pasted entries end up marked.
std::string CheckedSession::pasteStep(Turn& turn) {
    if (turn.expectedMarks.none() && turn.expectedClipboard.size() == 1) {
        paste(turn.expected, turn.expectedClipboard.front());
        // A full list refuses the paste and must not gain an undo step. A paste that goes in
        // changes the count, so it differs even when the entry equals its neighbour.
        if (!sameEntries(turn.before, turn.expected)) {
            pushStep(turn, true);
        }
        return {};
    }
    insertModel(turn, turn.expectedClipboard);
    return {};
}

// Takes the marked entries in list order, or the one under the bar if none is marked. The list and
// marks do not change, so there is no undo step.
std::string CheckedSession::copyStep(Turn& turn) {
    turn.expectedClipboard.clear();
    for (int i = 1; i <= turn.expected.count; ++i) {
        if (turn.expectedMarks[std::size_t(i)]) {
            turn.expectedClipboard.push_back(turn.expected.entry(i));
        }
    }
    if (turn.expectedClipboard.empty()) {
        turn.expectedClipboard.push_back(turn.expected.entry(turn.expected.cursor));
    }
    // The text sent to the terminal is checked by its line count alone: one newline for each entry
    // copied.
    const std::vector<std::string>& copied = backend.copiedTexts();
    if (copied.empty() || std::count(copied.back().begin(), copied.back().end(), '\n') !=
                              long(turn.expectedClipboard.size())) {
        return "Y did not put a line for each entry on the terminal's clipboard";
    }
    return {};
}

// Serves three commands by key: M flips the mark under the bar and steps down, N clears the marks,
// and the remaining one works on the entries with the bar's code.
std::string CheckedSession::markStep(Turn& turn) {
    ObjectList& expected = turn.expected;
    EntryMarks& marks = turn.expectedMarks;
    const int key = keyCodeOf(turn.event.key);
    if (key == characterKeyCode('M')) {
        marks.flip(std::size_t(expected.cursor));
        navigate(expected, Scan::Down);
    } else if (key == characterKeyCode('N')) {
        marks.reset();
    } else {
        // Marks the entries that share this code, or unmarks them if they are all marked already.
        // With codes 7, 3, 7 and the first marked, the first use marks both 7s and the second
        // unmarks both.
        const float code = expected.entry(expected.cursor).code;
        bool all = true;
        for (int i = 1; i <= expected.count; ++i) {
            all = all && (expected.entry(i).code != code || marks[std::size_t(i)]);
        }
        for (int i = 1; i <= expected.count; ++i) {
            if (expected.entry(i).code == code) {
                marks[std::size_t(i)] = !all;
            }
        }
    }
    return {};
}

// Moves the marked entries of from together and writes the result into the expected list. It
// starts from the list given and not from the present one, so a drag can call it again for later
// motions without adding up the shifts.
void CheckedSession::shiftModel(Turn& turn, const ObjectList& from, int dx, int dy) {
    // Begin at the opposite ends, so that the first marked entry sets both.
    int low[2] = {255, 255};
    int high[2] = {0, 0};
    for (int i = 1; i <= from.count; ++i) {
        if (turn.expectedMarks[std::size_t(i)]) {
            const int values[2] = {toByte(from.entry(i).x), toByte(from.entry(i).y)};
            for (int k = 0; k < 2; ++k) {
                low[k] = std::min(low[k], values[k]);
                high[k] = std::max(high[k], values[k]);
            }
        }
    }
    // The shift that keeps every marked entry on the map.
    const int moveX = std::clamp(dx, -low[0], 255 - high[0]);
    // One shift serves the whole group and its shape is kept. With marked values 3 and 250 and a
    // step of 8, the bounds are -3 and 5, so both move by 5, to 8 and 255.
    const int moveY = std::clamp(dy, -low[1], 255 - high[1]);
    for (int i = 1; i <= from.count; ++i) {
        MapObject entry = from.entry(i);
        if (turn.expectedMarks[std::size_t(i)]) {
            // An axis that does not move keeps its exact value; going through the byte would drop
            // a fraction.
            entry.x = moveX != 0 ? float(toByte(entry.x) + moveX) : entry.x;
            entry.y = moveY != 0 ? float(toByte(entry.y) + moveY) : entry.y;
        }
        turn.expected.entry(i) = entry;
    }
}

// Mirrors or turns the marked entries, or the whole list when none is marked, about the middle of
// the box around them. Empty entries are left out, so they do not stretch the box.
std::string CheckedSession::transformStep(Turn& turn) {
    ObjectList& expected = turn.expected;
    std::vector<int> entries;
    for (int i = 1; i <= expected.count; ++i) {
        if ((turn.expectedMarks.none() || turn.expectedMarks[std::size_t(i)]) &&
            expected.entry(i).code != EmptyCode) {
            entries.push_back(i);
        }
    }
    if (entries.empty()) {
        return {};
    }
    int lowX = 255, highX = 0, lowY = 255, highY = 0;
    for (const int i : entries) {
        lowX = std::min<int>(lowX, toByte(expected.entry(i).x));
        highX = std::max<int>(highX, toByte(expected.entry(i).x));
        lowY = std::min<int>(lowY, toByte(expected.entry(i).y));
        highY = std::max<int>(highY, toByte(expected.entry(i).y));
    }
    // Twice the box's centre on each axis, which stays whole when the centre falls on a half. A
    // mirror is then the sum minus the value: 10 and 14 add to 24 and change places.
    const int sx = lowX + highX;
    const int sy = lowY + highY;
    // Floor and ceil rather than integer division, which rounds towards zero and would go the
    // wrong way for negative differences: -19 must give -10 here, not -9.
    const auto down = [](int doubled) { return int(std::floor(doubled / 2.0)); };
    const auto up = [](int doubled) { return int(std::ceil(doubled / 2.0)); };
    // The mirrors and the three-quarter turn have their own characters; whatever else reaches this
    // step is a quarter turn.
    const char key = turn.event.key.lead();
    const MapTurn turnOf = key == '|'   ? MapTurn::MirrorX
                           : key == '_' ? MapTurn::MirrorY
                           : key == '<' ? MapTurn::ThreeQuarters
                                        : MapTurn::Quarter;
    // Worked on a copy, so that an entry found off the map halfway through leaves the expected
    // list untouched.
    ObjectList after = expected;
    for (const int i : entries) {
        MapObject& entry = after.entry(i);
        const int x = toByte(entry.x);
        const int y = toByte(entry.y);
        int nx = x;
        int ny = y;
        switch (turnOf) {
        case MapTurn::MirrorX:
            nx = sx - x;
            break;
        case MapTurn::MirrorY:
            ny = sy - y;
            break;
        case MapTurn::Quarter: // clockwise: north becomes east
            // Points (10,20) and (11,20) have sums 21 and 40 and go to (10,20) and (10,19).
            nx = y + down(sx - sy);
            ny = down(sx + sy) - x;
            break;
        default:
            // Rounds up where the quarter turn rounds down, so that one undoes the other. From
            // (10,20) and (10,19) the sums are 20 and 39, which gives (10,20) and (11,20) again.
            nx = up(sx + sy) - y;
            ny = x + up(sy - sx);
            break;
        }
        if (nx < 0 || nx > 255 || ny < 0 || ny > 255) {
            return {}; // refused whole
        }
        // A mirror leaves the other axis alone, so its exact value is kept and not replaced by its
        // byte.
        if (turnOf != MapTurn::MirrorY) {
            entry.x = float(nx);
        }
        if (turnOf != MapTurn::MirrorX) {
            entry.y = float(ny);
        }
        // An object for which turnedCode has no answer keeps its code and just moves.
        entry.code = float(turnedCode(toByte(entry.code), turnOf).value_or(toByte(entry.code)));
    }
    // Reached once every entry is known to fit. The turn counts as a change even if nothing ends
    // up elsewhere, as when a single entry is mirrored about itself.
    pushStep(turn, true);
    expected = after;
    expected.modified = true;
    return {};
}

// Takes the number of new objects from the growth of the list, checks everything around them, and
// passes them to insertModel so that the marks and the undo step follow the common rules.
std::string CheckedSession::insertStep(Turn& turn) {
    // What the named file holds is the stream's secret: the list must be the one before, or
    // it with some entries put in front of the cursor, those marked alone.
    const ObjectList& after = app.list;
    const ObjectList& expected = turn.expected;
    // A name that was given up or could not be read leaves everything as it was, which is
    // accepted.
    if (sameEntries(after, expected) && app.marks == turn.expectedMarks) {
        return {};
    }
    const int n = after.count - expected.count;
    const int at = expected.cursor;
    bool fits = n > 0;
    for (int i = 1; fits && i <= after.count; ++i) {
        const bool inserted = i >= at && i < at + n;
        // With the bar on 3 and two objects inserted, entries 3 and 4 must be marked, entries 1
        // and 2 must be unchanged, and entry 5 must equal the old entry 3.
        fits = app.marks[std::size_t(i)] == inserted &&
               (inserted || after.entry(i) == expected.entry(i < at ? i : i - n));
    }
    if (!fits) {
        return "I changed the list other than by inserting objects in front of the cursor";
    }
    insertModel(turn, std::vector<MapObject>(&after.entry(at), &after.entry(at) + n));
    return {};
}

std::string CheckedSession::writeStep(Turn&) {
    return {}; // the list, the marks and the clipboard stay as they are
}

// Pasted text first lets go of a held glyph, so the drag's undo step comes before that of the
// insertion. Text that does not read as objects changes nothing more.
std::string CheckedSession::pasteTextStep(Turn& turn) {
    endModelDrag(turn);
    const std::optional<std::vector<MapObject>> objects =
        objectsOfLines(app.catalogue, turn.event.text);
    if (objects) {
        insertModel(turn, *objects);
    }
    return {};
}

// Turns the key into a shift, then moves the marked entries as a group or, with no marks, the one
// under the bar. Moves that follow one another share one undo step.
std::string CheckedSession::nudgeStep(Turn& turn) {
    const PcKey& key = turn.event.key;
    // For the arrow keys: 1 with shift, 8 without. The plain characters carry their own step in
    // the table below.
    const int step = key.shifted ? 1 : 8;
    int dx = 0;
    int dy = 0;
    // The keys of plain characters that every terminal sends: X and Y steps.
    struct CharacterNudge {
        char key;
        int dx;
        int dy;
    };
    constexpr CharacterNudge CharacterNudges[] = {
        {',', -1, 0}, {'.', 1, 0}, {'-', 0, -1}, {'=', 0, 1},
        {'[', -8, 0}, {']', 8, 0}, {'{', 0, -8}, {'}', 0, 8},
    };
    if (!key.isExtended()) {
        for (const CharacterNudge& nudge : CharacterNudges) {
            if (key.text() == std::string_view{&nudge.key, 1}) {
                dx = nudge.dx;
                dy = nudge.dy;
            }
        }
    } else if (key.scanCode == Scan::Left || key.scanCode == Scan::CtrlLeft) {
        dx = -step;
    } else if (key.scanCode == Scan::Right || key.scanCode == Scan::CtrlRight) {
        dx = step;
    } else if (key.scanCode == Scan::Up || key.scanCode == Scan::CtrlUp) {
        dy = step;
    } else {
        dy = -step;
    }
    ObjectList& expected = turn.expected;
    if (turn.expectedMarks.any()) {
        shiftModel(turn, turn.before, dx, dy);
        if (!sameEntries(turn.before, expected)) {
            expected.modified = true;
            // The group run goes on while the same entries stay marked. At the saved list a new
            // step is needed, or an undo would jump past the saved state to the start of the run.
            if (runEntry_ != GroupRun || runMarks_ != turn.expectedMarks ||
                undoModel_.savedOffset == 0) {
                pushStep(turn, true);
            }
            runEntry_ = GroupRun;
            runMarks_ = turn.expectedMarks;
        }
        return {};
    }
    MapObject& moved = expected.entry(expected.cursor);
    moved.x = nudged(moved.x, dx);
    moved.y = nudged(moved.y, dy);
    if (!(moved == turn.before.entry(expected.cursor))) {
        expected.modified = true;
        // A move joins the run of moves of its entry: the step before it stays the one.
        if (runEntry_ != expected.cursor || undoModel_.savedOffset == 0) {
            // Three nudges of one entry are taken back by a single undo. The marks are not part of
            // the step, so undoing it leaves them as they are then.
            pushStep(turn, false);
        }
        runEntry_ = expected.cursor; // a move that cannot move goes on with the run too
    }
    return {};
}

std::string CheckedSession::editStep(Turn& turn) {
    // Every edit is a step, one that keeps the values too.
    const MapObject& edited = app.list.entry(app.list.cursor);
    turn.expected.entry(turn.expected.cursor) = edited;
    turn.expected.modified = true;
    pushStep(turn, false);
    // Looks through slots 0 to entryCount; the end is one past the last slot used.
    const auto& codes = app.catalogue.codeOfNumber;
    const auto last = codes.begin() + app.catalogue.entryCount + 1;
    const bool knownCode = std::find(codes.begin(), last, int(edited.code)) != last;
    // Written as a negated range, so that a value that is not a number fails too, since
    // comparisons with it are false.
    if (!knownCode || !(edited.x >= 0 && edited.x <= 255 && edited.y >= 0 && edited.y <= 255)) {
        return "an edit stored a value out of range";
    }
    return {};
}

// One routine for both directions: a step leaves one stack, the list takes its content, and the
// step goes to the other stack.
std::string CheckedSession::undoRedoStep(Turn& turn) {
    const bool undo = keyCodeOf(turn.event.key) == characterKeyCode('U');
    auto& from = undo ? undoModel_.undone : undoModel_.redone;
    auto& to = undo ? undoModel_.redone : undoModel_.undone;
    ObjectList& expected = turn.expected;
    const bool walked = !from.empty();
    if (walked) {
        const HistoryStep target = from.back();
        from.pop_back();
        // The step crosses over with the list from before this key in place of its own, so walking
        // the other way returns exactly there. Its two sets of marks stay as recorded.
        HistoryStep back = target;
        back.list = turn.before;
        to.push_back(back);
        // Entries and count alone; the step's own bar, window and modified flag are not brought
        // back.
        expected.entries = target.list.entries;
        expected.count = target.list.count;
        if (target.setsMarks) {
            turn.expectedMarks = undo ? target.marksBefore : target.marksAfter;
        }
        if (undoModel_.savedOffset) {
            *undoModel_.savedOffset += undo ? -1 : 1;
        }
        // Zero means that the walk has arrived at the saved list, which clears the flag. An offset
        // without a value is not equal to 0, so the list then counts as modified.
        expected.modified = undoModel_.savedOffset != 0;
    }
    // The model takes the bar and window from the application. They are not left unchecked: the
    // bar is tested next, and checkScreen tests the window's invariant.
    expected.top = app.list.top;
    expected.cursor = app.list.cursor;
    if (walked && app.list.cursor > app.list.count) {
        return "the bar is past the list after an undo or redo";
    }
    return {};
}

// For commands whose target the model does not work out. Entries, marks and clipboard must still
// be unchanged, and checkScreen holds the new position to its invariant.
std::string CheckedSession::barOnlyStep(Turn& turn) {
    turn.expected.top = app.list.top; // only the bar and the window move
    turn.expected.cursor = app.list.cursor;
    return {};
}

// Serves both the save and the save that leaves. The list is compared here already, because the
// file and the message are then checked against it.
std::string CheckedSession::saveStep(Turn& turn) {
    const bool leave = keyCodeOf(turn.event.key) == QuitKeyCode;
    const ObjectList& after = app.list;
    turn.expected.modified = false;
    if (std::string failure = compareLists(turn.expected, after); !failure.empty()) {
        return failure;
    }
    const std::optional<Bytes> file = readFileBytes(mapPath_);
    if (!file) {
        return "the map file cannot be read after a save";
    }
    // The earlier bytes are needed to see that the tail was kept; the new ones then become the
    // base for the next save.
    if (std::string failure = checkSavedFile(fileNow_, *file, after); !failure.empty()) {
        return failure;
    }
    fileNow_ = *file;
    std::string message(1, ' ');
    // The message counts what the file holds, so a list longer than FileEntryLimit shows the
    // limit.
    message += std::to_string(std::min(after.count, FileEntryLimit));
    message += " objects saved to ";
    message += MapName;
    if (console.screen().rowText(StatusRow).substr(0, StatusWidth) !=
        fittedText(message, StatusWidth)) {
        return "the save shows \"" + console.screen().rowText(StatusRow) + "\"";
    }
    if (app.loop.leaveFile != leave) {
        return "a save left the file, or Q after a good save did not";
    }
    // The history survives a save; only the place of the saved list in it moves. An undo after
    // this makes the list modified again.
    undoModel_.savedOffset = 0;
    return {};
}

// An unmodified list must leave without more ado. For a modified one both staying and leaving
// pass, as that depends on the answer given.
std::string CheckedSession::leaveStep(Turn& turn) {
    if (!turn.before.modified && !app.loop.leaveFile) {
        return "Esc on an unchanged list did not leave the file";
    }
    return {};
}

std::string CheckedSession::unchangedStep(Turn&) {
    return {};
}

// Finishes what the last press began: marks the entries in a band, or records one undo step for a
// moved group or glyph. Besides the release, a new press, pasted text or a key that no drag
// command takes brings this about.
void CheckedSession::endModelDrag(Turn& turn) {
    MouseModel& mouse = mouseModel_;
    if (mouse.band) {
        // The entries drawn inside the band are marked.
        mouse.band = false;
        const PlanField field = planPaneField(console.terminalSize());
        const auto within = [](int value, int a, int b) {
            return std::min(a, b) <= value && value <= std::max(a, b);
        };
        // A field without rows means that there is no plan to draw in, and then nothing is marked.
        // The band adds to the marks already set and makes no undo step.
        for (int i = 1; i <= turn.expected.count && field.rows > 0; ++i) {
            const FieldCell cell = fieldCellOf(turn.expected.entry(i), field.rows, field.columns);
            if (currentLooks(app).of(turn.expected.entry(i).code) &&
                within(cell.row, mouse.bandFrom.row, mouse.bandTo.row) &&
                within(cell.column, mouse.bandFrom.column, mouse.bandTo.column)) {
                turn.expectedMarks.set(std::size_t(i));
            }
        }
        return;
    }
    const int held = mouse.heldEntry;
    mouse.heldEntry = 0;
    // However many motions the drag had, it becomes one step back to the list at the press. A
    // group brought back to its starting place makes none.
    if (mouse.groupFrom) {
        const ObjectList from = *mouse.groupFrom;
        mouse.groupFrom.reset();
        if (mouse.heldMoved && !sameEntries(from, turn.expected)) {
            turn.steps.push_back({from, turn.expectedMarks, {}, true});
            turn.expected.modified = true;
            runEntry_ = 0;
        }
        return;
    }
    if (held == 0 || !mouse.heldMoved || held > turn.expected.count) {
        return;
    }
    // A glyph carried about and put back where it was held is no change.
    const MapObject& now = turn.expected.entry(held);
    if (now.x == mouse.heldFrom.x && now.y == mouse.heldFrom.y) {
        return;
    }
    // The list before the drag is rebuilt from the present one, because turn.before already has
    // the glyph moved by earlier motions.
    ObjectList prior = turn.expected;
    prior.entry(held) = mouse.heldFrom;
    turn.steps.push_back({prior, turn.expectedMarks, {}, false});
    turn.expected.modified = true;
    runEntry_ = 0;
}

// Drops the drag without an undo step and without touching modified. A band goes without marking
// anything.
std::string CheckedSession::cancelDragStep(Turn& turn) {
    MouseModel& mouse = mouseModel_;
    mouse.band = false;
    if (mouse.groupFrom) {
        // Puts back the entries but not the bar or window, which stay where the drag took them.
        if (mouse.heldMoved) {
            turn.expected.entries = mouse.groupFrom->entries;
        }
        mouse.groupFrom.reset();
    } else if (mouse.heldMoved && mouse.heldEntry <= turn.expected.count) {
        turn.expected.entry(mouse.heldEntry) = mouse.heldFrom;
    }
    mouse.heldEntry = 0;
    return {};
}

// A press in the list moves the bar or edits; one in the plan picks up a glyph or starts a band. A
// drag still open is finished first, whichever button was pressed.
std::string CheckedSession::pressStep(Turn& turn) {
    endModelDrag(turn);
    const MouseEvent& press = turn.event.mouse;
    if (press.button != 0) {
        return {};
    }
    MouseModel& mouse = mouseModel_;
    ObjectList& expected = turn.expected;
    const bool onList =
        press.row >= 2 && press.row <= WindowRows + 1 && press.column <= ScreenColumns;
    // Row 2 shows the entry at top: with top 10, a press on row 4 means entry 12. Outside the list
    // the value is 0.
    const int entry = onList ? expected.top + press.row - 2 : 0;
    // A double click: two presses on one row, on one entry, close together.
    const bool again = mouse.pressed && mouse.row == press.row &&
                       mouse.column / 80 == press.column / 80 && mouse.entry == entry &&
                       press.timeMs - mouse.timeMs <= DoubleClickMs;
    // Replaces the whole record, which also clears the old held glyph and band, so the
    // double-click test has to come first.
    mouse = MouseModel{press.row, press.column, press.timeMs, entry, true};
    if (onList) {
        if (entry < 1 || entry > expected.count) {
            return {};
        }
        if (again) {
            mouse.pressed = false; // a third press starts again
        }
        // If the bar has left the entry since the first press, the second one just brings it back.
        if (again && entry == expected.cursor) {
            return editStep(turn); // a double click edits, as E
        }
        expected.cursor = entry;
        return {};
    }
    // In the plan: the entry drawn in the cell, or the next that shares it; the glyph held
    // is the current entry's when it is in the cell.
    const std::vector<int> entries = planEntriesAt(console.terminalSize(), turn.before,
                                                   currentLooks(app), press.row, press.column);
    if (entries.empty()) {
        // An empty cell of the field starts a rubber band.
        const std::optional<FieldCell> cell =
            fieldCellAt(console.terminalSize(), press.row, press.column, false);
        if (cell) {
            mouse.band = true;
            mouse.bandFrom = *cell;
            mouse.bandTo = *cell;
        }
        return {};
    }
    // Repeated presses walk through the glyphs that share a cell. With entries 4 and 9 there and
    // the bar on 4, entry 4 is held and the bar goes to 9; the next press holds 9 and goes to 4.
    int next = entries.front();
    int held = entries.front();
    const auto current = std::find(entries.begin(), entries.end(), expected.cursor);
    if (current != entries.end()) {
        held = *current;
        next = std::next(current) != entries.end() ? *std::next(current) : entries.front();
    }
    mouse.heldEntry = held;
    mouse.heldFrom = expected.entry(held);
    // Holding a marked glyph takes all marked entries along. The copy made here is what later
    // motions are measured from and what a cancelled drag returns to.
    if (turn.expectedMarks[std::size_t(held)]) {
        mouse.groupFrom = expected;
    }
    goTo(expected, next);
    return {};
}

// One notch is three steps of the arrow key, so it moves the bar, stops at either end and scrolls
// just as they do.
std::string CheckedSession::wheelStep(Turn& turn) {
    const int key = turn.event.mouse.action == MouseEvent::Action::WheelUp ? Scan::Up : Scan::Down;
    for (int i = 0; i < 3; ++i) {
        navigate(turn.expected, key);
    }
    return {};
}

// Handles motion and release. A band moves its far corner; a held glyph, or its group, goes to the
// point under the mouse, while the undo step waits for endModelDrag.
std::string CheckedSession::dragStep(Turn& turn) {
    const MouseEvent& motion = turn.event.mouse;
    if (motion.action == MouseEvent::Action::Release) {
        endModelDrag(turn);
        return {};
    }
    MouseModel& mouse = mouseModel_;
    if (mouse.band) {
        if (motion.button == 0) {
            if (const std::optional<FieldCell> cell =
                    fieldCellAt(console.terminalSize(), motion.row, motion.column, true)) {
                mouse.bandTo = *cell;
            }
        }
        return {};
    }
    const std::optional<PlanPoint> point =
        planPointAt(console.terminalSize(), motion.row, motion.column);
    // Motion with another button, with nothing held or outside the plan leaves the glyph where it
    // was last put.
    if (motion.button != 0 || mouse.heldEntry == 0 || mouse.heldEntry > turn.expected.count ||
        !point) {
        return {};
    }
    ObjectList& expected = turn.expected;
    MapObject& entry = expected.entry(mouse.heldEntry);
    const MapObject target{entry.code, float(point->x), float(point->y)};
    const PlanField field = planPaneField(console.terminalSize());
    const FieldCell from = fieldCellOf(entry, field.rows, field.columns);
    const FieldCell to = fieldCellOf(target, field.rows, field.columns);
    goTo(expected, mouse.heldEntry);
    // Motion within one cell moves the bar to the held entry but not the entry itself, so a
    // slightly unsteady click keeps the exact position.
    if (from.row == to.row && from.column == to.column) {
        return {};
    }
    mouse.heldMoved = true;
    if (mouse.groupFrom) {
        const MapObject& was = mouse.groupFrom->entry(mouse.heldEntry);
        // The shift is measured from the position at the press. A glyph picked up at x 100 and
        // carried to 110, then 105, shifts the group by 10 and then by 5, both from the original
        // list.
        shiftModel(turn, *mouse.groupFrom, point->x - toByte(was.x), point->y - toByte(was.y));
    } else {
        entry = target;
    }
    return {};
}

// Judges one event after the application has handled it. The undo model is brought up to date once
// list, clipboard and marks agree, and the screen is checked last.
std::string CheckedSession::checkTurn(Turn& turn) {
    const InputEvent& event = turn.event;
    // The command the table gives the event; a key that no command of a drag takes lets the
    // held glyph go first.
    const bool held = mouseModel_.heldEntry != 0 || mouseModel_.band;
    const Command* command = findCommand(event, held ? CommandState::Dragging : CommandState::List);
    if (command == nullptr && held && event.isKey()) {
        // The drag ends before the key's own step runs, so its marks and undo step are in place
        // when that step builds on them.
        endModelDrag(turn);
        command = findCommand(event, CommandState::List);
    }
    // Has to come before the step, so that a nudge after some other key finds no run to join.
    if (event.isKey() && (command == nullptr || !command->continuesMoves)) {
        runEntry_ = 0; // anything but a move ends a run of moves
    }
    // A key without a command changes nothing.
    const ModelStep step = command != nullptr ? stepOf(command->name) : nullptr;
    if (command != nullptr && step == nullptr) {
        return "the model has no step for the command " + std::string(command->name);
    }
    std::string failure = step != nullptr ? step(*this, turn) : std::string{};
    // The step's own message goes first, as it says more than the comparison that would probably
    // fail after it.
    if (failure.empty()) {
        failure = compareLists(turn.expected, app.list);
    }
    if (failure.empty() && !(app.clipboard == turn.expectedClipboard)) {
        failure = "the clipboard is not what it should be";
    }
    if (failure.empty() && app.marks != turn.expectedMarks) {
        failure = "the marks are not what they should be";
    }
    if (!failure.empty()) {
        return "after " + describeEvent(event) + ": " + failure;
    }
    // The marks after the change are known now that the whole event has been modelled. The order
    // matters when one event ends a drag and also changes the list: the drag is the older step.
    for (HistoryStep& prior : turn.steps) {
        prior.marksAfter = turn.expectedMarks;
        undoModel_.changed(prior);
        if (command == nullptr || !command->continuesMoves) {
            runEntry_ = 0; // a step of another kind ends a run of moves
        }
    }
    if (app.loop.leaveFile) {
        return {}; // the list is loaded again before the next event
    }
    if (std::string screenFailure = checkScreen(); !screenFailure.empty()) {
        return "after " + describeEvent(event) + ": " + screenFailure;
    }
    return {};
}

// Feeds the waiting input through the key loop one event at a time and stops at the first failure.
// When the program leaves the file, the same file is loaded again and the session goes on.
std::string CheckedSession::runKeys() {
    while (backend.keysLeft() > 0 && !console.inputClosed()) {
        // Filled field by field: GCC 12's optimiser warned falsely that the event's text
        // might be used uninitialized when the turn was built from a list of its fields.
        Turn turn;
        // The copies must be made before keyLoopTurn, which changes the application. The before
        // values stay fixed, while the expected ones are what the model steps work on.
        turn.before = app.list;
        turn.clipboardBefore = app.clipboard;
        turn.expected = app.list;
        turn.expectedClipboard = app.clipboard;
        turn.marksBefore = app.marks;
        turn.expectedMarks = app.marks;
        const std::optional<InputEvent> event = keyLoopTurn(app);
        if (!event) {
            break;
        }
        if (event->kind == InputKind::None) {
            // A resize or Ctrl+L: the list as it was, the screen at its new size.
            if (std::string failure = compareLists(turn.before, app.list); !failure.empty()) {
                return "after a resize: " + failure;
            }
            continue;
        }
        // Counts keys, mouse events and pasted text alike, but not the events without input
        // handled above.
        ++keysRun_;
        turn.event = *event;
        if (std::string failure = checkTurn(turn); !failure.empty()) {
            return failure;
        }
        if (app.loop.leaveFile) {
            // As the file loop does for the next name: here the same file again, which must
            // hold what the last save wrote.
            const std::optional<Bytes> file = readFileBytes(mapPath_);
            if (!file) {
                return "the map file cannot be read after leaving it";
            }
            fileNow_ = *file;
            if (!openMapFile(app, mapPath_)) {
                return "the map file did not load again after leaving it";
            }
            // The file is read a second time by recordsOf, so the loader is checked against the
            // bytes and not against itself.
            std::vector<MapObject> records = recordsOf(*file);
            // A file without records loads as a single empty entry, in keeping with the least
            // count of 1.
            if (records.empty()) {
                records.push_back(EmptyEntry);
            }
            if (app.list.count != static_cast<int>(records.size()) ||
                !std::equal(records.begin(), records.end(), &app.list.entry(1))) {
                return "the map file loaded again does not hold what is on disk";
            }
            // Clears the undo model as well, since its steps belong to the list that was left.
            if (std::string failure = showList(); !failure.empty()) {
                return "after loading again: " + failure;
            }
        }
    }
    // Reports a failure seen on a screen shown after the last full check, or when the loop ended
    // without a further event.
    return showFailure_;
}

} // namespace gridward
