/*
 * Moves the cursor bar to an entry chosen by its number, by its object or by a problem in it. Each
 * command settles on an entry number and passes it to goToEntry, whose result tells what to
 * redraw. findObject and checkMap both search with nextEntryWhere, which starts after the cursor,
 * so repeating a command steps through the matches, and both add a message for the status line.
 */
#include "editor/GoToEntry.h"

#include "base/Rounding.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DescriptionMatch.h"
#include "catalogue/MapCheck.h"
#include "editor/Navigation.h"
#include "editor/StatusLine.h"
#include "mapfile/ObjectList.h"

#include <algorithm>
#include <optional>
#include <string>

namespace gridward {

namespace {

// The entries after the current one, then from the first round to the current one.
template <class Test> int nextEntryWhere(const ObjectList& list, Test test) {
    // With 5 entries and the cursor on 3, i runs 4, 5, 1, 2, 3. The current entry is tried last,
    // so it is still found when it is the sole match. An empty list gives 0, which is no entry's
    // number.
    for (int step = 1; step <= list.count; ++step) {
        const int i = (list.cursor - 1 + step) % list.count + 1;
        if (test(i)) {
            return i;
        }
    }
    return 0;
}

// An answer that begins so is read as an object number.
bool startsNumber(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '&';
}

} // namespace

ListChange goToEntryAsked(Console& console, ObjectList& list) {
    const std::optional<float> number =
        askNumber(console, "Go to entry", float(list.cursor), 1.0f, float(list.count));
    if (!number) {
        return ListChange::Nothing;
    }
    return goToEntry(list, static_cast<int>(roundHalfEven(*number)));
}

Redraw findObject(Console& console, const ObjectCatalogue& catalogue, ObjectList& list) {
    const float current = float(objectNumberOf(catalogue, list.entry(list.cursor).code));
    const std::string question =
        "Find object (1-" + std::to_string(catalogue.entryCount) + " or a name)";
    std::optional<std::string> answer;
    std::optional<float> number;
    // A number (or nothing, the current entry's object) is judged as G judges one; any other
    // answer is words of a description.
    do {
        // The loop ends in two ways: with number set, or by the break with number empty, which
        // marks the answer as words for all that follows. An answer that numberAnswer rejects is
        // asked for again.
        answer = askLine(console, question);
        if (!answer) {
            return {};
        }
        // Only the first character that is not blank decides, so "3 hangars" is judged as a number
        // and "hangar 3" as words. A blank answer has no such character and goes to numberAnswer
        // with the current object's number.
        const std::size_t lead = answer->find_first_not_of(" \t");
        if (lead != std::string::npos && !startsNumber((*answer)[lead])) {
            break;
        }
        number = numberAnswer(console, *answer, current, 1.0f, float(catalogue.entryCount));
    } while (!number);

    const long wanted = number ? roundHalfEven(*number) : 0;
    // The words of the entry's description that the answer names: the whole description
    // for an object number.
    const auto named = [&](int i) -> std::optional<std::string> {
        const int object = objectNumberOf(catalogue, list.entry(i).code);
        const std::string_view description =
            catalogue.descriptionOfNumber[static_cast<std::size_t>(object)];
        if (number) {
            return object == wanted ? std::optional{withSingleBlanks(description)} : std::nullopt;
        }
        // Object number 0 is left out of a search by words, whatever description stands at index
        // 0.
        return object == 0 ? std::nullopt : matchedWords(description, *answer);
    };
    const int found = nextEntryWhere(list, [&](int i) { return named(i).has_value(); });
    Redraw redraw;
    if (found == 0) {
        alertBeep(console);
        redraw.message = number ? " Object " + std::to_string(wanted) + " not found."
                                : " " + *answer + " not found.";
        return redraw;
    }
    // place counts the matches up to and including the found entry, total all of them: with
    // matches at 2, 5 and 9 and the bar going to 5, the message ends in "2 of 3".
    int place = 0;
    int total = 0;
    for (int i = 1; i <= list.count; ++i) {
        if (named(i)) {
            ++total;
            place += i <= found ? 1 : 0;
        }
    }
    redraw.list = goToEntry(list, found);
    // The found entry has passed this same test, so named has a value here and the empty fallback
    // is not used.
    redraw.message.append(" ")
        .append(named(found).value_or(""))
        .append(" ")
        .append(std::to_string(place))
        .append(" of ")
        .append(std::to_string(total));
    return redraw;
}

Redraw checkMap(Console&, const ObjectCatalogue& catalogue, ObjectList& list) {
    const std::vector<EntryProblem> problems = checkMapList(list, catalogue);
    Redraw redraw;
    if (problems.empty()) {
        redraw.message = " No problems found.";
        return redraw;
    }
    // This relies on each problem naming an entry from 1 to list.count: the search then finds one,
    // and the find_if below has a problem to point to.
    const int entry = nextEntryWhere(list, [&](int i) {
        return std::any_of(problems.begin(), problems.end(),
                           [i](const EntryProblem& p) { return p.entry == i; });
    });
    // An entry with several problems is reported with the first of them in checkMapList's order.
    const auto problem = std::find_if(problems.begin(), problems.end(),
                                      [entry](const EntryProblem& p) { return p.entry == entry; });
    redraw.list = goToEntry(list, entry);
    redraw.message = " Entry " + std::to_string(entry) + ": " + problem->message;
    return redraw;
}

} // namespace gridward
