#pragma once

#include "console/ConsoleBackend.h"

namespace gridward {

struct App;

// The terminal as the program drives it: the real backend, with the plan beside the list kept
// at the terminal's size while a command waits on the list screen (a prompt, a question). A
// resize then gives the console's model a new size with the side area blank; before the model
// is shown again the plan is drawn into it at that size. The console knows nothing of it.
class PlanKeeper : public ConsoleBackend {
  public:
    explicit PlanKeeper(ConsoleBackend& terminal) : terminal_(terminal) {}
    void keepFor(App& app) { app_ = &app; }

    TerminalSize size() const override { return terminal_.size(); }
    void show(const TextScreen& screen) override;
    InputEvent waitKey(const TextScreen& screen) override;
    InputEvent pollKey() override { return terminal_.pollKey(); }
    std::optional<InputEvent> eventAhead() override { return terminal_.eventAhead(); }
    void tone(int frequency, int ticks) override { terminal_.tone(frequency, ticks); }
    void bell() override { terminal_.bell(); }
    ErrorCode printerWrite(std::string_view bytes) override {
        return terminal_.printerWrite(bytes);
    }
    ErrorCode printerEndJob() override { return terminal_.printerEndJob(); }
    void setTitle(std::string_view title) override { terminal_.setTitle(title); }
    void copyText(std::string_view text) override { terminal_.copyText(text); }
    void redrawWhole() override { terminal_.redrawWhole(); }
    ErrorCode runInterpreter(const TextScreen& screen) override {
        return terminal_.runInterpreter(screen);
    }

  private:
    void keepPlan(const TextScreen& screen);

    ConsoleBackend& terminal_;
    App* app_ = nullptr; // the program whose plan is kept; none until keepFor
};

} // namespace gridward
