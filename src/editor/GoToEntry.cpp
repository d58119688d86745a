/*
 * Jumps to an entry by its number, by the object it holds or by a problem in it. The two searches
 * share nextEntryWhere, which yields an entry number, and all three commands leave the cursor and
 * window to goToEntry. A search without a result moves nothing and answers with a message.
 */
#include "editor/GoToEntry.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapCheck.h"
#include "editor/Navigation.h"
#include "editor/StatusLine.h"
#include "mapfile/ObjectList.h"

#include <algorithm>
#include <string>

namespace gridward {

namespace {

// The entries after the current one, then from the first round to the current one.
template <class Test> int nextEntryWhere(const ObjectList& list, Test test) {
    // With the cursor on 3 of 5 entries, the steps visit 4, 5, 1, 2, 3. Entries count from 1, so 0
    // is free to mean none, which is also the result for an empty list.
    for (int step = 1; step <= list.count; ++step) {
        const int i = (list.cursor - 1 + step) % list.count + 1;
        if (test(i)) {
            return i;
        }
    }
    return 0;
}

} // namespace

ListChange goToEntryAsked(Console& console, ObjectList& list) {
    const float number =
        promptNumber(console, "Go to entry", float(list.cursor), 1.0f, float(list.count));
    return goToEntry(list, static_cast<int>(roundHalfEven(number)));
}

Redraw findObject(Console& console, const ObjectCatalogue& catalogue, ObjectList& list) {
    const float current = float(objectNumberOf(catalogue, list.entry(list.cursor).code));
    const long wanted = roundHalfEven(
        promptNumber(console, "Find object", current, 1.0f, float(catalogue.entryCount)));
    // The current entry is tested last, so it is found only when no other entry holds the object.
    const int found = nextEntryWhere(
        list, [&](int i) { return objectNumberOf(catalogue, list.entry(i).code) == wanted; });
    if (found == 0) {
        alertBeep(console);
        Redraw redraw;
        redraw.message = " Object " + std::to_string(wanted) + " not found.";
        return redraw;
    }
    return {goToEntry(list, found)};
}

Redraw checkMap(Console&, const ObjectCatalogue& catalogue, ObjectList& list) {
    const std::vector<EntryProblem> problems = checkMapList(list, catalogue);
    Redraw redraw;
    if (problems.empty()) {
        redraw.message = " No problems found.";
        return redraw;
    }
    // The search follows list order from the cursor, whatever the order of the problems, so
    // repeated checks step through the entries that have one.
    const int entry = nextEntryWhere(list, [&](int i) {
        return std::any_of(problems.begin(), problems.end(),
                           [i](const EntryProblem& p) { return p.entry == i; });
    });
    // An entry may have several problems; the first in the vector is the one shown.
    const auto problem = std::find_if(problems.begin(), problems.end(),
                                      [entry](const EntryProblem& p) { return p.entry == entry; });
    redraw.list = goToEntry(list, entry);
    redraw.message = " Entry " + std::to_string(entry) + ": " + problem->message;
    return redraw;
}

} // namespace gridward
