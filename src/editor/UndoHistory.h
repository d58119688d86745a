#pragma once

#include "editor/EntryMarks.h"
#include "mapfile/ObjectList.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace gridward {

// One change to the list, enough to make it and to take it back.
struct ListStep {
    enum class Kind {
        Edit,  // entry index went from before to after
        Cut,   // entry index (before) was taken out; the entries behind it moved up
        Clear, // the only entry (before) became the empty entry
        Paste, // after was put in at index; the entries from there moved down
        Move,  // entry index went from before to after by X and Y alone (a nudge, a drag)
        Group, // a command on many entries: the list went from entriesBefore to entriesAfter
    };
    // What a group command did, for the status line.
    enum class Action { Cut, Paste, Move, Mirror, Turn, Insert };
    Kind kind = Kind::Edit;
    int index = 1; // a group's: the entry the bar stood on
    MapObject before{};
    MapObject after{};
    // A group command's: entries 1 to count before and after it, the marks before and after
    // it (a cut or paste of one entry, made with none marked, has none either side), what it
    // did and to how many entries.
    std::vector<MapObject> entriesBefore{};
    std::vector<MapObject> entriesAfter{};
    EntryMarks marksBefore{};
    EntryMarks marksAfter{};
    Action action = Action::Cut;
    int groupSize = 0;
};

// The changes made to the list of one file, in order, for U and R. At least MaxSteps are
// kept; the list as it was last read or saved is a place in them.
class UndoHistory {
  public:
    static constexpr std::size_t MaxSteps = 1000;

    // A new file: nothing to undo or redo; the list as read is the saved one.
    void clear();
    // A change just made to the list: it can be undone; the changes undone before it can no
    // longer be redone.
    void record(const ListStep& step);
    // A move of an entry: joins the move just recorded when it is of the same entry and
    // nothing else came between (endRun), so that a run of nudges is undone at once.
    void recordMove(const ListStep& step);
    // A move of the marked entries: joins the group move just recorded when it moved the
    // same marks and nothing else came between.
    void recordGroupMove(const ListStep& step);
    // Anything but a move came: the next move is a step of its own.
    void endRun() { runOpen_ = false; }
    // The list as it stands is the saved one.
    void markSaved();

    // Takes the last change back, or makes the last change undone again; nullopt when there
    // is none. The list's count, entries and modified follow; the entry that changed is
    // given back in the step (its index).
    std::optional<ListStep> undo(ObjectList& list);
    std::optional<ListStep> redo(ObjectList& list);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }

  private:
    bool atSaved() const { return saved_ && *saved_ == applied_; }

    std::deque<ListStep> steps_;
    std::size_t applied_ = 0;             // steps_[0..applied_) are in the list
    bool runOpen_ = false;                // the last step is a move that the next may join
    std::optional<std::size_t> saved_{0}; // applied_ when the list was the saved one; none when
                                          // that list cannot be reached any more
};

// Makes a step's change to the list, or takes it back.
// The entries 1 to count of a list, as a group step keeps them.
std::vector<MapObject> entriesOf(const ObjectList& list);
// The marks a step leaves after it is undone (before) or made again (after): a step that
// moves entries in the list brings its own, an edit or a move of one entry leaves them.
bool stepSetsMarks(const ListStep& step);
void applyStep(ObjectList& list, const ListStep& step);
void revertStep(ObjectList& list, const ListStep& step);

// What a step did, for the status line: "edit of entry 12".
std::string describeStep(const ListStep& step);

} // namespace gridward
