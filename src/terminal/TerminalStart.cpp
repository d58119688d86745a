// Taking over the terminal: its description read, the editor's modes set, the signals
// handled, and the strings of the editor's modes held to go out with the first screen.
#include "terminal/CommandShell.h"
#include "terminal/TerminalState.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace gridward {

namespace {

// Accepts ESCDELAY only when the whole text is a number from 0 to 10000: "50" gives 50, while
// "50ms", "-1" and "20000" fall back to the default of 25. A number too large for a long comes
// back as its limit, so the range check turns it down too.
int escDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') {
        return DefaultEscDelayMs;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 && value <= 10000 ? static_cast<int>(value)
                                                        : DefaultEscDelayMs;
}

// Being set and non-empty is what counts, so NO_COLOR=0 also turns colours off.
bool noColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
}

} // namespace

// The checks that need no state come first, so a refusal there has nothing to undo.
std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& error, OpenOptions options) {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        error = "TERM is not set, so the terminal type is unknown";
        return nullptr;
    }
    const std::string termName{term};
    if (termName == "dumb") {
        error = "the terminal type \"dumb\" cannot show a full screen";
        return nullptr;
    }
    // The writer's wcwidth and wcrtomb go by this locale. Left in the "C" locale, characters
    // beyond ASCII could come out as '?'.
    std::setlocale(LC_CTYPE, "");

    // What is acquired below is given back by the state's destructor on every failure.
    auto state = std::make_unique<State>();
    std::optional<TerminalCapabilities> caps =
        loadTerminalCapabilities(termName, STDOUT_FILENO, error);
    if (!caps) {
        return nullptr;
    }
    state->caps = std::move(*caps);
    // The writer keeps a pointer to the description it is given, so it is built on state->caps
    // after the move, not on the local caps.
    state->writer.emplace(state->caps, colourSettingsOf(state->caps, noColourWanted()));
    state->modes.capture(STDIN_FILENO);
    if (!state->signals.install()) {
        error = "cannot set up signal handling";
        return nullptr;
    }
    const TerminalCapabilities& described = state->caps;
    state->pasteOn = pasteMode(described, true);
    state->pasteOff = pasteMode(described, false);
    if (options.title) {
        const auto stringOf = [&](Capability cap) {
            return described.has(cap) ? described.get(cap).c_str() : nullptr;
        };
        state->title = TerminalTitle{
            titleStrings(termName, stringOf(Capability::Tsl), stringOf(Capability::Fsl)),
            interpreterPath()};
    }
    // Set before the send below, which otherwise would write these strings at once instead of
    // holding them.
    state->holdingOut = true; // until the first frame
    state->send(described.originalReset + keyModes(described, true) + state->pasteOn +
                state->title.take());
    state->modesOn = true;
    state->linuxConsole = termName.starts_with("linux");
    state->askForMargins();
    if (options.mouse) {
        state->mouseOn = mouseMode(described, true);
        state->mouseOff = mouseMode(described, false);
    }
    state->escDelayMs = escDelayFromEnvironment();
    state->reader.setEscDelay(state->escDelayMs);
    addTerminfoKeys(described, state->reader.decoder());
    state->printer.setInterruption(state->interruption());
    // The handlers are already installed, so the reset is handed over before applyEditor changes
    // the mode: a crash from then on has the caller's mode to restore.
    state->signals.setCrashReset(STDOUT_FILENO,
                                 crashResetBytes(described) + state->title.crashReset(),
                                 state->modes.caller());
    state->modes.applyEditor();
    state->described = true;
    state->takeNewSize();
    // Comes after the mouse strings and the size are set, since it depends on both; a terminal
    // that is too small starts with mouse reporting off.
    state->followMouseMode(!state->tooSmall);
    if (state->tooSmall) {
        state->redrawAll();
    }
    return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(state)));
}

} // namespace gridward
