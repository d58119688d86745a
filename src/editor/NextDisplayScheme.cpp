#include "editor/NextDisplayScheme.h"

#include "editor/App.h"
#include "editor/ListWindow.h"

namespace gridward {

void nextDisplayScheme(App& app) {
    ObjectCatalogue& catalogue = app.catalogue;
    catalogue.currentScheme = catalogue.currentScheme % catalogue.schemeCount + 1;
    loadCatalogue(catalogue, catalogue.currentScheme);
    redrawListScreen(app);
}

} // namespace gridward
