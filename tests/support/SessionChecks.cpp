#include "support/SessionChecks.h"

#include "base/Rounding.h"
#include "base/Utf8.h"

#include "app/KeyDispatch.h"
#include "app/Program.h"
#include "console/Keys.h"
#include "editor/KeyCode.h"
#include "editor/ListWindow.h"
#include "editor/OpenMapFile.h"
#include "editor/SaveMapList.h"
#include "editor/StatusLine.h"
#include "mapfile/MapFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

namespace gridward {

namespace {

constexpr std::size_t RecordSize = 3;
constexpr const char* MapName = "MAP.DAT";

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

std::string describe(const ObjectList& list) {
    std::ostringstream out;
    out << "count " << list.count << ", top " << list.top << ", cursor " << list.cursor
        << ", modified " << list.modified;
    return out.str();
}

bool isNavigationKey(int keyCode) {
    return keyCode == Scan::PgDn || keyCode == Scan::PgUp || keyCode == Scan::Home ||
           keyCode == Scan::End || keyCode == Scan::Up || keyCode == Scan::Down;
}

bool isCutKey(int keyCode) {
    return keyCode == Scan::Del || keyCode == Scan::AltC;
}

bool isPasteKey(int keyCode) {
    return keyCode == Scan::Ins || keyCode == Scan::AltB;
}

// The move of a Shift+arrow or Ctrl+arrow, or of its key of a plain character: X and Y
// steps; none for another key.
std::optional<std::pair<int, int>> nudgeOf(int keyCode) {
    const std::pair<int, std::pair<int, int>> nudges[] = {
        {shiftedKeyCode(Scan::Left), {-1, 0}},      {shiftedKeyCode(Scan::Right), {1, 0}},
        {shiftedKeyCode(Scan::Up), {0, 1}},         {shiftedKeyCode(Scan::Down), {0, -1}},
        {extendedKeyCode(Scan::CtrlLeft), {-8, 0}}, {extendedKeyCode(Scan::CtrlRight), {8, 0}},
        {extendedKeyCode(Scan::CtrlUp), {0, 8}},    {extendedKeyCode(Scan::CtrlDown), {0, -8}},
        {characterKeyCode(','), {-1, 0}},           {characterKeyCode('.'), {1, 0}},
        {characterKeyCode('<'), {-8, 0}},           {characterKeyCode('>'), {8, 0}},
        {characterKeyCode('-'), {0, -1}},           {characterKeyCode('='), {0, 1}},
        {characterKeyCode('_'), {0, -8}},           {characterKeyCode('+'), {0, 8}},
    };
    for (const auto& [code, move] : nudges) {
        if (code == keyCode) {
            return move;
        }
    }
    return std::nullopt;
}

// A value moved from the byte a save writes, held to 0..255; left alone when it does not
// move.
float nudged(float value, int delta) {
    const int from = toByte(value);
    const int to = std::clamp(from + delta, 0, 255);
    return delta == 0 || to == from ? value : float(to);
}

constexpr int EditKeyCode = 569;
constexpr int EscKeyCode = 527;
constexpr int UndoKeyCode = 585;
constexpr int RedoKeyCode = 582;
constexpr int GoToKeyCode = 571;
constexpr int FindKeyCode = 570;
constexpr int CheckKeyCode = 586;

// The window moves of the navigation keys, step by step as the commands are described.
void navigate(ObjectList& list, int keyCode) {
    switch (keyCode) {
    case Scan::PgDn:
        if (list.top + WindowRows <= list.count) {
            list.top += WindowRows;
        }
        if (list.cursor < list.count) {
            list.cursor = std::min(list.cursor + WindowRows, list.count);
        }
        break;
    case Scan::PgUp:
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
        if (list.top + WindowRows <= list.count) {
            list.top = list.count - WindowRows + 1;
        }
        list.cursor = list.count;
        break;
    case Scan::Up:
        if (list.cursor > 1) {
            --list.cursor;
        }
        list.top = std::min(list.top, list.cursor);
        break;
    case Scan::Down:
        if (list.cursor < list.count) {
            ++list.cursor;
        }
        if (list.cursor >= list.top + WindowRows) {
            list.top = list.cursor - WindowRows + 1;
        }
        break;
    default:
        break;
    }
}

void cut(ObjectList& list, Clipboard& clipboard) {
    if (list.count == 1) {
        if (list.entry(1).code != EmptyCode) {
            list.entry(1) = EmptyEntry;
            list.modified = true;
        }
        return;
    }
    clipboard = list.entry(list.cursor);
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

void paste(ObjectList& list, const Clipboard& clipboard) {
    if (list.count >= ListCapacity) {
        return;
    }
    std::copy_backward(&list.entry(list.cursor), &list.entry(list.count) + 1,
                       &list.entry(list.count) + 2);
    list.entry(list.cursor) = clipboard;
    ++list.count;
    list.modified = true;
}

} // namespace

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

unsigned char byteOfValue(double value) {
    return static_cast<unsigned char>(static_cast<long>(std::nearbyint(value)) & 0xFF);
}

std::string columnEightyFailure(const TextScreen& screen) {
    for (int row : {1, StatusRow}) {
        const Cell& cell = screen.cell(row, ScreenColumns);
        if (cell.ch != U' ' || cell.bg != 0) {
            return "column 80 of row " + std::to_string(row) + " was written";
        }
    }
    return {};
}

std::string SandboxFileCalls::inside(const char* path) const {
    const std::string name = path;
    if (name.find("..") != std::string::npos) {
        return {};
    }
    if (name.starts_with('/')) {
        return name.starts_with(directory_ + "/") ? name : std::string{};
    }
    return directory_ + "/" + name;
}

int SandboxFileCalls::open(const char* path, int flags, mode_t mode) {
    const std::string name = inside(path);
    if (name.empty()) {
        errno = EACCES;
        return -1;
    }
    return FileCalls::open(name.c_str(), flags, mode);
}

int SandboxFileCalls::stat(const char* path, struct stat* info) {
    const std::string name = inside(path);
    if (name.empty()) {
        errno = EACCES;
        return -1;
    }
    return FileCalls::stat(name.c_str(), info);
}

std::vector<MapObject> recordsOf(const Bytes& bytes) {
    std::vector<MapObject> records;
    for (std::size_t offset = 0; offset < bytes.size() && records.size() < ListCapacity;
         offset += RecordSize) {
        unsigned char record[RecordSize] = {0, 0, 0};
        for (std::size_t k = 0; k < RecordSize && offset + k < bytes.size(); ++k) {
            record[k] = bytes[offset + k];
        }
        if (record[0] == 0) {
            break;
        }
        records.push_back({float(record[0]), float(record[1]), float(record[2])});
    }
    return records;
}

Bytes savedBlock(const ObjectList& list) {
    Bytes block(MapFileLength, 0);
    const int entries = std::min(list.count, FileEntryLimit);
    for (int i = 1; i <= entries; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1) * RecordSize;
        block[at] = byteOfValue(list.entry(i).code);
        block[at + 1] = byteOfValue(list.entry(i).x);
        block[at + 2] = byteOfValue(list.entry(i).y);
    }
    return block;
}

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
    if (!std::equal(before.begin() + std::min(before.size(), block.size()), before.end(),
                    after.begin() + std::min(before.size(), block.size()))) {
        return "a save changed bytes past offset 255";
    }
    return {};
}

CheckedSession::CheckedSession(const std::string& directory)
    : console(backend, {}), calls(directory), app{console, calls},
      mapPath_(directory + "/" + MapName) {
    backend.onShow([this](const TextScreen& screen, int) {
        if (showFailure_.empty()) {
            showFailure_ = columnEightyFailure(screen);
        }
    });
}

void CheckedSession::UndoModel::reset() {
    undone.clear();
    redone.clear();
    savedOffset = 0;
}

void CheckedSession::UndoModel::changed(const ObjectList& before) {
    undone.push_back(before);
    redone.clear();
    // The saved list was behind this change, or in the redo part that is now gone.
    savedOffset =
        savedOffset && *savedOffset >= 0 ? std::optional<long>(*savedOffset + 1) : std::nullopt;
    if (undone.size() > 1000) {
        undone.erase(undone.begin());
    }
    if (savedOffset && *savedOffset > static_cast<long>(undone.size())) {
        savedOffset.reset(); // the saved list was the oldest, dropped
    }
}

std::string CheckedSession::showList() {
    undoModel_.reset();
    showLoadedList(app);
    return checkScreen();
}

std::string CheckedSession::open(const Bytes& mapBytes) {
    if (!writeFileBytes(mapPath_, mapBytes)) {
        return "cannot write the map file " + mapPath_;
    }
    startUp(app);
    app.loop.fileName = MapName;
    app.loop.diskName = mapPath_;
    if (!openMapFile(app, mapPath_)) {
        return "a regular map file of " + std::to_string(mapBytes.size()) + " bytes did not load";
    }
    return showList();
}

std::string CheckedSession::checkScreen() const {
    const ObjectList& list = app.list;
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
    const int barRow = list.cursor - list.top + 2;
    for (int row = 2; row <= WindowRows + 1; ++row) {
        const int entry = list.top + row - 2;
        std::string expected = entry <= list.count ? formatEntryRow(app, entry) : std::string{};
        const std::size_t length = expected.size();
        expected.resize(ScreenColumns, ' ');
        if (listRow(row) != expected) {
            return "row " + std::to_string(row) + " shows \"" + listRow(row) +
                   "\" instead of entry " + std::to_string(entry) + " (" + describe(list) + ")";
        }
        for (int col = 1; col <= ScreenColumns; ++col) {
            const Cell& cell = screen.cell(row, col);
            const bool inBar = row == barRow && static_cast<std::size_t>(col) <= length;
            if (inBar ? (cell.fg != 0 || cell.bg != 7) : cell.bg != 0) {
                return "the cursor bar is not on row " + std::to_string(barRow) + " alone (" +
                       describe(list) + ")";
            }
        }
    }
    return showFailure_;
}

std::string CheckedSession::checkKey(const Before& before, int keyCode) {
    const ObjectList& after = app.list;
    ObjectList expected = before.list;
    Clipboard expectedClipboard = before.clipboard;
    std::string failure;
    if (isNavigationKey(keyCode)) {
        navigate(expected, keyCode);
        failure = compareLists(expected, after);
    } else if (isCutKey(keyCode)) {
        cut(expected, expectedClipboard);
        failure = compareLists(expected, after);
    } else if (isPasteKey(keyCode)) {
        paste(expected, expectedClipboard);
        failure = compareLists(expected, after);
    } else if (keyCode == UndoKeyCode || keyCode == RedoKeyCode) {
        auto& from = keyCode == UndoKeyCode ? undoModel_.undone : undoModel_.redone;
        auto& to = keyCode == UndoKeyCode ? undoModel_.redone : undoModel_.undone;
        if (!from.empty()) {
            const ObjectList target = from.back();
            from.pop_back();
            to.push_back(before.list);
            expected.entries = target.entries;
            expected.count = target.count;
            if (undoModel_.savedOffset) {
                *undoModel_.savedOffset += keyCode == UndoKeyCode ? -1 : 1;
            }
            expected.modified = undoModel_.savedOffset != 0;
        }
        expected.top = after.top;
        expected.cursor = after.cursor;
        failure = compareLists(expected, after);
        if (failure.empty() && !from.empty() && after.cursor > after.count) {
            failure = "the bar is past the list after an undo or redo";
        }
    } else if (const auto nudge = nudgeOf(keyCode)) {
        MapObject& moved = expected.entry(expected.cursor);
        moved.x = nudged(moved.x, nudge->first);
        moved.y = nudged(moved.y, nudge->second);
        expected.modified = before.list.modified || !(moved == before.list.entry(expected.cursor));
        failure = compareLists(expected, after);
    } else if (keyCode == GoToKeyCode || keyCode == FindKeyCode || keyCode == CheckKeyCode) {
        expected.top = after.top; // only the bar and the window move
        expected.cursor = after.cursor;
        failure = compareLists(expected, after);
    } else if (keyCode == EditKeyCode) {
        const MapObject& edited = after.entry(after.cursor);
        expected.entry(expected.cursor) = edited;
        expected.modified = true;
        failure = compareLists(expected, after);
        const auto& codes = app.catalogue.codeOfNumber;
        const bool knownCode =
            std::find(codes.begin(), codes.begin() + app.catalogue.entryCount + 1,
                      int(edited.code)) != codes.begin() + app.catalogue.entryCount + 1;
        if (failure.empty() && (!knownCode || !(edited.x >= 0 && edited.x <= 255 && edited.y >= 0 &&
                                                edited.y <= 255))) {
            failure = "an edit stored a value out of range";
        }
    } else if (keyCode == SaveKeyCode || keyCode == QuitKeyCode) {
        expected.modified = false;
        failure = compareLists(expected, after);
        const std::optional<Bytes> file = readFileBytes(mapPath_);
        if (failure.empty() && !file) {
            failure = "the map file cannot be read after a save";
        }
        if (failure.empty()) {
            failure = checkSavedFile(before.file, *file, after);
        }
        std::string message(1, ' ');
        message += std::to_string(std::min(after.count, FileEntryLimit));
        message += " objects saved to ";
        message += MapName;
        if (failure.empty() && console.screen().rowText(StatusRow).substr(0, StatusWidth) !=
                                   fittedText(message, StatusWidth)) {
            failure = "the save shows \"" + console.screen().rowText(StatusRow) + "\"";
        }
        if (failure.empty() && app.loop.leaveFile != (keyCode == QuitKeyCode)) {
            failure = "a save left the file, or Q after a good save did not";
        }
    } else {
        // Every other key leaves the list alone; Esc may leave the file.
        failure = compareLists(expected, after);
        if (failure.empty() && keyCode == EscKeyCode && !before.list.modified &&
            !app.loop.leaveFile) {
            failure = "Esc on an unchanged list did not leave the file";
        }
    }
    if (failure.empty() && !(app.clipboard == expectedClipboard)) {
        failure = "the clipboard is not what it should be";
    }
    if (!failure.empty()) {
        return "after key code " + std::to_string(keyCode) + ": " + failure;
    }
    const bool moved =
        nudgeOf(keyCode) && !(before.list.entry(before.list.cursor) == after.entry(after.cursor));
    if (moved && runEntry_ == after.cursor && undoModel_.savedOffset != 0) {
        // A move joins the run of moves of its entry: the step before it stays the one.
    } else if (moved || changesEntries(before.list, after, keyCode)) {
        undoModel_.changed(before.list);
    }
    // A run goes on while only moves come (one that cannot move too); anything else ends it.
    if (!nudgeOf(keyCode)) {
        runEntry_ = 0;
    } else if (moved) {
        runEntry_ = after.cursor;
    }
    if ((keyCode == SaveKeyCode || keyCode == QuitKeyCode) && !after.modified) {
        undoModel_.savedOffset = 0;
    }
    if (app.loop.leaveFile) {
        return {}; // the list is loaded again before the next key
    }
    if (std::string screenFailure = checkScreen(); !screenFailure.empty()) {
        return "after key code " + std::to_string(keyCode) + ": " + screenFailure;
    }
    return {};
}

bool CheckedSession::changesEntries(const ObjectList& before, const ObjectList& after,
                                    int keyCode) {
    // Every edit is a step (one that keeps the values too); a cut or paste is one unless it
    // was refused, which leaves the list as it was.
    if (keyCode == EditKeyCode) {
        return true;
    }
    return (isCutKey(keyCode) || isPasteKey(keyCode)) &&
           (before.count != after.count || before.entries != after.entries);
}

std::string CheckedSession::runKeys() {
    while (backend.keysLeft() > 0 && !console.inputClosed()) {
        Before before{app.list, app.clipboard, {}};
        const int keyCode = readKeyCode(console);
        if (console.inputClosed()) {
            break;
        }
        // The file as the save will find it, to compare what the save leaves.
        if (keyCode == SaveKeyCode || keyCode == QuitKeyCode) {
            std::optional<Bytes> file = readFileBytes(mapPath_);
            if (!file) {
                return "the map file cannot be read before a save";
            }
            before.file = std::move(*file);
        }
        ++keysRun_;
        runKeyCommand(app, keyCode);
        if (std::string failure = checkKey(before, keyCode); !failure.empty()) {
            return failure;
        }
        if (app.loop.leaveFile) {
            // As the file loop does for the next name: here the same file again, which must
            // hold what the last save wrote.
            const std::optional<Bytes> file = readFileBytes(mapPath_);
            if (!file) {
                return "the map file cannot be read after leaving it";
            }
            if (!openMapFile(app, mapPath_)) {
                return "the map file did not load again after leaving it";
            }
            std::vector<MapObject> records = recordsOf(*file);
            if (records.empty()) {
                records.push_back(EmptyEntry);
            }
            if (app.list.count != static_cast<int>(records.size()) ||
                !std::equal(records.begin(), records.end(), &app.list.entry(1))) {
                return "the map file loaded again does not hold what is on disk";
            }
            if (std::string failure = showList(); !failure.empty()) {
                return "after loading again: " + failure;
            }
        }
    }
    return showFailure_;
}

} // namespace gridward
