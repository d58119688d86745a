/*
 * Advances the 1-based scheme number, wrapping at the end (with three schemes, 3 % 3 + 1 is 1),
 * and reloads the catalogue.
 */
#include "editor/NextDisplayScheme.h"

#include "catalogue/Catalogue.h"

namespace gridward {

ListChange nextDisplayScheme(ObjectCatalogue& catalogue) {
    catalogue.currentScheme = catalogue.currentScheme % catalogue.schemeCount + 1;
    loadCatalogue(catalogue, catalogue.currentScheme);
    return ListChange::List;
}

} // namespace gridward
