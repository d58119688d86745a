/*
 * Keeps a linear history of list changes as steps that hold the data for both directions. applied_
 * splits them into steps that are in the list and steps that were undone: undo moves it back, redo
 * moves it on, and recording drops what lies beyond it. saved_ is the position that matches the
 * saved list, and undo and redo set the modified flag from it. Recording does not touch the list,
 * so the caller makes the change itself.
 */
#include "editor/UndoHistory.h"

#include <algorithm>
#include <string_view>

namespace gridward {

namespace {

// Shifts from the back so that no entry is overwritten before it is copied: with count 3 and index
// 2, entry 3 goes to 4, then 2 to 3. The list needs room at count + 1, and that index appends.
void insertAt(ObjectList& list, int index, const MapObject& entry) {
    for (int i = list.count; i >= index; --i) {
        list.entry(i + 1) = list.entry(i);
    }
    list.entry(index) = entry;
    ++list.count;
}

void removeAt(ObjectList& list, int index) {
    for (int i = index; i < list.count; ++i) {
        list.entry(i) = list.entry(i + 1);
    }
    --list.count;
}

void putEntries(ObjectList& list, const std::vector<MapObject>& entries) {
    list.count = int(entries.size());
    std::copy(entries.begin(), entries.end(), &list.entry(1));
}

} // namespace

std::vector<MapObject> entriesOf(const ObjectList& list) {
    return {&list.entry(1), &list.entry(1) + list.count};
}

bool stepSetsMarks(const ListStep& step) {
    return step.kind == ListStep::Kind::Cut || step.kind == ListStep::Kind::Paste ||
           step.kind == ListStep::Kind::Group;
}

void applyStep(ObjectList& list, const ListStep& step) {
    switch (step.kind) {
    case ListStep::Kind::Edit:
    case ListStep::Kind::Move:
        list.entry(step.index) = step.after;
        break;
    case ListStep::Kind::Cut:
        removeAt(list, step.index);
        break;
    case ListStep::Kind::Clear:
        // The count stays as it is. revertStep restores through step.index, so a Clear step must
        // carry index 1.
        list.entry(1) = EmptyEntry;
        break;
    case ListStep::Kind::Paste:
        insertAt(list, step.index, step.after);
        break;
    case ListStep::Kind::Group:
        putEntries(list, step.entriesAfter);
        break;
    }
}

void revertStep(ObjectList& list, const ListStep& step) {
    switch (step.kind) {
    case ListStep::Kind::Edit:
    case ListStep::Kind::Move:
    case ListStep::Kind::Clear:
        list.entry(step.index) = step.before;
        break;
    case ListStep::Kind::Cut:
        insertAt(list, step.index, step.before);
        break;
    case ListStep::Kind::Paste:
        removeAt(list, step.index);
        break;
    case ListStep::Kind::Group:
        putEntries(list, step.entriesBefore);
        break;
    }
}

std::string describeStep(const ListStep& step) {
    const std::string entry = " of entry " + std::to_string(step.index);
    switch (step.kind) {
    case ListStep::Kind::Edit:
        return "edit" + entry;
    case ListStep::Kind::Cut:
    case ListStep::Kind::Clear:
        return "cut" + entry;
    case ListStep::Kind::Paste:
        return "paste" + entry;
    case ListStep::Kind::Move:
        return "move" + entry;
    case ListStep::Kind::Group:
        break;
    }
    if (step.kind == ListStep::Kind::Group) {
        static constexpr std::string_view Words[] = {"cut",    "paste", "move",
                                                     "mirror", "turn",  "insert"};
        // Words is indexed by Action, so both must keep the same order. Move with a groupSize of 3
        // gives "move of 3 entries".
        return std::string(Words[std::size_t(step.action)]) + " of " +
               std::to_string(step.groupSize) + (step.groupSize == 1 ? " entry" : " entries");
    }
    return "change" + entry;
}

void UndoHistory::clear() {
    steps_.clear();
    applied_ = 0;
    saved_ = 0;
    runOpen_ = false;
}

void UndoHistory::recordMove(const ListStep& step) {
    if (runOpen_ && !atSaved() && applied_ == steps_.size() && !steps_.empty() &&
        steps_.back().kind == ListStep::Kind::Move && steps_.back().index == step.index) {
        // The first before is kept and only after is replaced, so nudges of X from 5 to 6 to 7
        // become one step from 5 to 7.
        steps_.back().after = step.after;
        return;
    }
    record(step);
    // Set after record, which closes any open run.
    runOpen_ = true;
}

void UndoHistory::recordGroupMove(const ListStep& step) {
    if (runOpen_ && !atSaved() && applied_ == steps_.size() && !steps_.empty() &&
        steps_.back().kind == ListStep::Kind::Group &&
        steps_.back().action == ListStep::Action::Move &&
        steps_.back().marksAfter == step.marksBefore) {
        steps_.back().entriesAfter = step.entriesAfter;
        return;
    }
    record(step);
    runOpen_ = true;
}

void UndoHistory::record(const ListStep& step) {
    runOpen_ = false;
    steps_.resize(applied_); // what was undone can no longer be redone
    // With 5 steps, saved at 5 and two undone, a new change drops steps 4 and 5, so no undo or
    // redo leads to the saved list.
    if (saved_ && *saved_ > applied_) {
        saved_.reset();
    }
    steps_.push_back(step);
    ++applied_;
    // Dropping the oldest step shifts every position down by one. A saved position of 0 lay before
    // that step, so it is lost.
    if (steps_.size() > MaxSteps) {
        steps_.pop_front();
        --applied_;
        if (saved_) {
            saved_ = *saved_ == 0 ? std::nullopt : std::optional<std::size_t>(*saved_ - 1);
        }
    }
}

void UndoHistory::markSaved() {
    saved_ = applied_;
    // Keeps a later move from joining a step that is already part of the saved list.
    runOpen_ = false;
}

std::optional<ListStep> UndoHistory::undo(ObjectList& list) {
    if (!canUndo()) {
        return std::nullopt;
    }
    runOpen_ = false;
    const ListStep& step = steps_[--applied_];
    revertStep(list, step);
    // Compared after applied_ has moved, so undoing back to the saved position clears modified.
    list.modified = !atSaved();
    return step;
}

std::optional<ListStep> UndoHistory::redo(ObjectList& list) {
    if (!canRedo()) {
        return std::nullopt;
    }
    runOpen_ = false;
    const ListStep& step = steps_[applied_++];
    applyStep(list, step);
    list.modified = !atSaved();
    return step;
}

} // namespace gridward
