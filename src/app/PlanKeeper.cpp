#include "app/PlanKeeper.h"

#include "app/Program.h"
#include "console/Console.h"
#include "editor/App.h"

namespace gridward {

void PlanKeeper::show(const TextScreen& screen) {
    keepPlan(screen);
    terminal_.show(screen);
}

InputEvent PlanKeeper::waitKey(const TextScreen& screen) {
    keepPlan(screen);
    return terminal_.waitKey(screen);
}

// The model shown is the console's own, so what is drawn into the console is shown with it.
void PlanKeeper::keepPlan(const TextScreen& screen) {
    if (app_ != nullptr && &screen == &app_->console.screen()) {
        keepPlanAtSize(*app_);
    }
}

} // namespace gridward
