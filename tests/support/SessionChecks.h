#pragma once

// Checks of the whole editor on the headless platform, shared by the fuzzers, the
// random key-stream test and the replay of kept fuzz inputs. Nothing here uses
// GoogleTest: a check gives "" when every invariant held, else what broke.

#include "console/Console.h"
#include "console/HeadlessBackend.h"
#include "editor/App.h"
#include "mapfile/FileAccess.h"
#include "plan/PlanPicture.h"
#include "support/KeyScript.h"
#include "support/TempDir.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gridward {

// File calls held inside one directory: a relative name is taken inside it; an
// absolute name elsewhere or a name with ".." is refused with EACCES. Typed names
// of a fuzzed run can then never reach another file.
class SandboxFileCalls : public FileCalls {
  public:
    explicit SandboxFileCalls(std::string directory) : directory_(std::move(directory)) {}

    int open(const char* path, int flags, mode_t mode) override;
    int stat(const char* path, struct stat* info) override;

  private:
    // The path to use, or "" when the name is refused.
    std::string inside(const char* path) const;

    std::string directory_;
};

// "" when two lists hold the same entries, count, top, cursor and modified flag, else how
// they differ.
std::string compareLists(const ObjectList& expected, const ObjectList& actual);
// The byte a value becomes in a map file and in hex: rounded ties to even, modulo 256.
unsigned char byteOfValue(double value);
// "" when column 80 of rows 1 and 23, which the bars and the status line never write, is
// untouched; else the row that was written.
std::string columnEightyFailure(const TextScreen& screen);

// The entries that a map file of these bytes holds, as reading must give them: the
// records up to the first code 0 or the end, a short last record padded with zeros,
// at most 190.
std::vector<MapObject> recordsOf(const Bytes& bytes);
// The 256 bytes a save of this list writes: the first 85 entries rounded ties to
// even, then zeros up to offset 255.
Bytes savedBlock(const ObjectList& list);
// "" when a save over a file of before gave after: its first 256 bytes are
// savedBlock(list) and the bytes past offset 255 are as they were.
std::string checkSavedFile(const Bytes& before, const Bytes& after, const ObjectList& list);

// What a command asks once it runs, for a stream of keys to answer it.
enum class CommandAnswers {
    None,
    Entry,          // object number, X and Y, each a typed line
    Number,         // one typed line
    YesNo,          // a yes/no question, when the list has changed
    Pause,          // any key, after a good save
    AnyKey,         // any key ends the page
    Name,           // a typed file name (none to cancel)
    NameAndReplace, // a typed file name, and an answer to a question that may come
};

// The key loop of the real program over one map file, driven by a script of keys, mouse
// reports and the answers to its questions, with a reference model checked after every
// event: the model reads the command table to know which command an event runs, and its
// step for that command says what the list, the clipboard and the history must be after
// it. Also checked: the window position, the rows and the bar on the screen, the file after
// every save, and at every screen shown the untouched column 80 of rows 1 and 23. Leaving
// the file loads it again, as the file loop would.
class CheckedSession {
  public:
    explicit CheckedSession(const std::string& directory);
    CheckedSession(const CheckedSession&) = delete;
    CheckedSession& operator=(const CheckedSession&) = delete;

    // Writes the map file MAP.DAT and shows its list as the file loop does.
    std::string open(const Bytes& mapBytes);
    void addKeys(const KeyScript& keys) { backend.addKeys(keys); }
    // Runs turns of the key loop until the script is used up or the input closes.
    std::string runKeys();
    // Events the key loop has run (answers to questions not counted).
    long keysRun() const { return keysRun_; }
    const std::string& mapPath() const { return mapPath_; }

    HeadlessBackend backend;
    Console console; // after backend, which it uses
    SandboxFileCalls calls;
    App app;

    // A step of the history as the model keeps it.
    struct HistoryStep {
        ObjectList list;          // the list it goes back to (undone) or forward to (redone)
        EntryMarks marksBefore{}; // the marks before and after the change
        EntryMarks marksAfter{};
        bool setsMarks = false; // undoing or redoing it puts its marks back
    };
    // One turn as the model sees it: the state before, the event, what must be after.
    struct Turn {
        ObjectList before;
        std::vector<MapObject> clipboardBefore;
        InputEvent event;
        ObjectList expected;                      // the list as it must be after the command
        std::vector<MapObject> expectedClipboard; // the clipboard as it must be
        EntryMarks marksBefore{};
        EntryMarks expectedMarks{};
        std::vector<HistoryStep> steps{}; // the history's new steps
    };
    // The model's step of one command: fills in what the turn must leave; "" or what broke.
    // A step that needs more than a few lines is a member function of its own.
    using ModelStep = std::string (*)(CheckedSession& session, Turn& turn);

    // The step of the command of that name; none for a name the model does not know.
    static ModelStep stepOf(std::string_view command);
    // What the command of that name asks for (None for a name the model does not know).
    static CommandAnswers answersOf(std::string_view command);

  private:
    struct ModelRow {
        std::string_view command; // the name in the command table
        ModelStep step;
        CommandAnswers answers;
    };
    static std::span<const ModelRow> modelRows();

    std::string checkTurn(Turn& turn);
    std::string checkScreen() const;
    std::string showList();

    // The steps.
    std::string navigationStep(Turn& turn);
    std::string cutStep(Turn& turn);
    std::string pasteStep(Turn& turn);
    std::string nudgeStep(Turn& turn);
    std::string editStep(Turn& turn);
    std::string undoRedoStep(Turn& turn);
    std::string barOnlyStep(Turn& turn);
    std::string saveStep(Turn& turn);
    std::string leaveStep(Turn& turn);
    std::string unchangedStep(Turn& turn);
    std::string cancelDragStep(Turn& turn);
    std::string pressStep(Turn& turn);
    std::string wheelStep(Turn& turn);
    std::string dragStep(Turn& turn);
    std::string copyStep(Turn& turn);
    std::string markStep(Turn& turn);
    std::string transformStep(Turn& turn);
    std::string insertStep(Turn& turn);
    std::string writeStep(Turn& turn);
    std::string pasteTextStep(Turn& turn);

    // A new step of the history, from the list before the turn and the marks as they stand.
    void pushStep(Turn& turn, bool setsMarks);
    // Objects put in front of the cursor, marked alone; nothing when they find no room.
    void insertModel(Turn& turn, const std::vector<MapObject>& objects);
    // The marked entries moved by dx, dy from where from holds them, held at the bounds.
    void shiftModel(Turn& turn, const ObjectList& from, int dx, int dy);

    // A glyph held in the model: the drag ends with one step of the history when it moved.
    void endModelDrag(Turn& turn);

    // The reference model of U and R: the lists before each change still undone, the lists
    // undone, and how many changes stand between the saved list and this one.
    struct UndoModel {
        std::vector<HistoryStep> undone; // lists to go back to, the last change's last
        std::vector<HistoryStep> redone; // lists to go forward to, the last undone's last
        std::optional<long> savedOffset; // changes from the saved list; none: out of reach
        void reset();
        void changed(const HistoryStep& step);
    };
    // The mouse as the model follows it: the last press and the glyph held.
    struct MouseModel {
        int row = 0;
        int column = 0;
        long timeMs = 0;
        int entry = 0; // the list's entry under the press (0: none)
        bool pressed = false;
        int heldEntry = 0;                     // 0: none held
        MapObject heldFrom{};                  // where the held entry was when pressed
        bool heldMoved = false;                // it has left its cell
        std::optional<ObjectList> groupFrom{}; // a marked glyph held: the list at the press
        bool band = false;                     // a rubber band is drawn
        FieldCell bandFrom{};
        FieldCell bandTo{};
    };

    std::string mapPath_;
    Bytes fileNow_; // the map file as last written here or saved
    UndoModel undoModel_;
    MouseModel mouseModel_;
    int runEntry_ = 0; // the entry of the run of moves that the next move joins; 0 none,
                       // GroupRun a run of moves of the marks runMarks_
    EntryMarks runMarks_{};
    static constexpr int GroupRun = -1;
    long keysRun_ = 0;
    std::string showFailure_; // the first broken invariant seen at a show
};

} // namespace gridward
