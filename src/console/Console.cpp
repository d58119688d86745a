#include "console/Console.h"

#include "base/Utf8.h"
#include "console/KeyDecoder.h"
#include "console/Keys.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace gridward {

namespace {

constexpr std::size_t MaxLineLength = 255; // characters of a typed line
constexpr int LastLineColumn = 79;         // the line editor never writes column 80
constexpr int PrinterWidth = 80;
constexpr char DeleteChar = 127;
constexpr char LineFeedChar = 10;

// The line being typed: one element per character (its UTF-8 bytes) and the insertion point.
struct EditLine {
    std::vector<std::string> chars;
    std::size_t pos = 0;

    std::string text() const {
        std::string out;
        for (const auto& c : chars) {
            out += c;
        }
        return out;
    }
};

enum class EditResult { Taken, Refused, Finished };

// A terminal that hands over a character byte by byte: a byte that goes on the unfinished
// character before the insertion point joins it instead of making a character of its own.
bool continuesCharacter(EditLine& line, std::string_view key) {
    if (line.pos == 0 || key.size() != 1) {
        return false;
    }
    std::string& before = line.chars[line.pos - 1];
    if (before.size() >= utf8SequenceLength(static_cast<unsigned char>(before[0]))) {
        return false;
    }
    const std::string joined = before + std::string{key};
    if (utf8Length(joined, 0) != joined.size()) {
        return false;
    }
    before = joined;
    return true;
}

EditResult insertTyped(EditLine& line, std::string_view key) {
    if (continuesCharacter(line, key)) {
        return EditResult::Taken;
    }
    std::size_t at = 0;
    while (at < key.size()) {
        const std::size_t length = utf8Length(key, at);
        const auto lead = static_cast<unsigned char>(key[at]);
        if (lead < 32 || line.chars.size() >= MaxLineLength) {
            return EditResult::Refused;
        }
        line.chars.insert(line.chars.begin() + static_cast<std::ptrdiff_t>(line.pos),
                          std::string{key.substr(at, length)});
        ++line.pos;
        at += length;
    }
    return EditResult::Taken;
}

EditResult applyExtendedKey(EditLine& line, int scanCode) {
    switch (scanCode) {
    case Scan::Left:
        if (line.pos == 0) {
            return EditResult::Refused;
        }
        --line.pos;
        return EditResult::Taken;
    case Scan::Right:
        if (line.pos == line.chars.size()) {
            return EditResult::Refused;
        }
        ++line.pos;
        return EditResult::Taken;
    case Scan::Home:
        line.pos = 0;
        return EditResult::Taken;
    case Scan::End:
        line.pos = line.chars.size();
        return EditResult::Taken;
    case Scan::Del:
        if (line.pos == line.chars.size()) {
            return EditResult::Refused;
        }
        line.chars.erase(line.chars.begin() + static_cast<std::ptrdiff_t>(line.pos));
        return EditResult::Taken;
    default:
        return EditResult::Refused;
    }
}

EditResult applyKey(EditLine& line, const PcKey& key) {
    if (key.isExtended()) {
        return applyExtendedKey(line, key.scanCode);
    }
    switch (key.lead()) {
    case EnterChar:
    case LineFeedChar:
        return EditResult::Finished;
    case BackspaceChar:
    case DeleteChar:
        if (line.pos == 0) {
            return EditResult::Refused;
        }
        --line.pos;
        line.chars.erase(line.chars.begin() + static_cast<std::ptrdiff_t>(line.pos));
        return EditResult::Taken;
    case EscChar:
        line.chars.clear();
        line.pos = 0;
        return EditResult::Taken;
    default:
        return insertTyped(line, key.text());
    }
}

// Pasted text goes into the line as typed characters; line ends, tabs and other control
// characters are not typed (a pasted line end never ends the line), nor what does not fit.
// Refused when anything was left out.
EditResult insertPasted(EditLine& line, std::string_view text) {
    bool complete = true;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t wellFormed = wellFormedUtf8Length(text, at);
        const std::size_t length = wellFormed != 0 ? wellFormed : utf8Length(text, at);
        const std::string_view ch = text.substr(at, length);
        at += length;
        const auto lead = static_cast<unsigned char>(ch[0]);
        const bool typable = wellFormed != 0 && lead >= 32 && lead != 127;
        if (!typable || line.chars.size() >= MaxLineLength) {
            complete = false;
            continue;
        }
        line.chars.insert(line.chars.begin() + static_cast<std::ptrdiff_t>(line.pos),
                          std::string{ch});
        ++line.pos;
    }
    return complete ? EditResult::Taken : EditResult::Refused;
}

// Outside a typed line a paste is one key that no command and no question takes.
PcKey pasteAsKey() {
    return extendedKey(UnknownKeyScanCode);
}

// Ctrl+L, on every screen, prompt and question: the whole screen drawn again.
bool isRedrawKey(const InputEvent& event) {
    return event.isKey() && event.key == characterKey('\x0c');
}

// What an event is to a question, a page or the key loop: a key as it is; a paste, a click or
// a wheel notch one key that no command and no answer takes; anything else (a release, a
// motion, a focus change, the terminal's strings and reports) nothing at all.
PcKey keyOfEvent(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::Key:
        return event.key;
    case InputKind::Paste:
        return pasteAsKey();
    case InputKind::Mouse:
        return event.mouse.action == MouseEvent::Action::Release ||
                       event.mouse.action == MouseEvent::Action::Motion
                   ? PcKey{}
                   : pasteAsKey();
    default:
        return PcKey{};
    }
}

// The first character shown in a field of width cells, so that the insertion point stays
// inside the field and no room is wasted while characters are hidden on the left.
std::size_t visibleStart(const EditLine& line, std::size_t start, std::size_t width) {
    if (line.pos < start) {
        start = line.pos;
    }
    if (line.pos >= start + width) {
        start = line.pos - width + 1;
    }
    const std::size_t fullStart = line.chars.size() + 1 > width ? line.chars.size() + 1 - width : 0;
    return std::min(start, fullStart);
}

} // namespace

Console::Console(ConsoleBackend& backend, std::vector<std::string> args)
    : backend_(backend), args_(std::move(args)) {}

void Console::enterTextMode() {
    setColour(ColourRole::Normal);
    screen_.setCursorVisible(false);
}

void Console::clearScreen() {
    ++screenNumber_;
    prepareShow(); // a screen drawn anew is drawn at the terminal's size now
    screen_.clear();
}

void Console::prepareShow() {
    TerminalSize size = backend_.size();
    // Whatever size the terminal reports, the model (and all drawn to fit it) stays bounded.
    size.rows = std::clamp(size.rows, 1, MaxModelRows);
    size.columns = std::clamp(size.columns, 1, MaxModelColumns);
    if (size != terminalSize_) {
        terminalSize_ = size;
        screen_.resize(size.rows, size.columns);
    }
}

void Console::present() {
    prepareShow();
    backend_.show(screen_);
}

InputEvent Console::nextEvent() {
    if (ahead_) {
        return *std::exchange(ahead_, std::nullopt);
    }
    if (std::optional<InputEvent> ahead = backend_.eventAhead()) {
        return std::move(*ahead);
    }
    prepareShow(); // the wait shows the model first
    return backend_.waitKey(screen_);
}

bool Console::eventReady() {
    if (!ahead_ && !closed_) {
        ahead_ = backend_.eventAhead();
    }
    return ahead_.has_value();
}

void Console::setCursor(int row, int col) {
    screen_.setCursor(row, col);
}

void Console::setCursorVisible(bool on) {
    screen_.setCursorVisible(on);
}

void Console::setColour(int fg, int bg) {
    screen_.setColour(fg, bg);
}

void Console::setColour(ColourRole role) {
    const PcColours colours = coloursOf(role);
    setColour(colours.fg, colours.bg);
}

void Console::putCells(int row, int col, std::string_view text, ColourRole role, int lastCol) {
    const PcColours colours = coloursOf(role);
    for (std::size_t i = 0; i < text.size() && col + int(i) <= lastCol; ++i) {
        screen_.putCell(row, col + int(i),
                        Cell{char32_t(static_cast<unsigned char>(text[i])),
                             static_cast<std::uint8_t>(colours.fg),
                             static_cast<std::uint8_t>(colours.bg)});
    }
}

void Console::putText(std::string_view text) {
    screen_.putText(text);
}

void Console::putLine(std::string_view text) {
    screen_.putText(text);
    screen_.lineEnd();
}

PcKey Console::pollKey() {
    if (closed_) {
        return {};
    }
    for (;;) {
        const InputEvent event = ahead_ ? *std::exchange(ahead_, std::nullopt) : backend_.pollKey();
        if (event.closed) {
            closed_ = true;
            return {};
        }
        if (event.kind == InputKind::None) {
            return {};
        }
        if (isRedrawKey(event)) {
            backend_.redrawWhole();
            continue;
        }
        if (const PcKey key = keyOfEvent(event); !key.isNone()) {
            return key;
        }
    }
}

InputEvent Console::waitInput() {
    while (!closed_) {
        InputEvent event = nextEvent();
        if (event.closed) {
            closed_ = true;
        } else if (isRedrawKey(event)) {
            backend_.redrawWhole();
        } else if (event.kind != InputKind::None) {
            return event;
        }
    }
    return {};
}

PcKey Console::waitKey() {
    while (!closed_) {
        if (const PcKey key = keyOfEvent(waitInput()); !key.isNone()) {
            return key;
        }
    }
    return {};
}

InputEvent Console::waitCommand() {
    while (!closed_) {
        const InputEvent event = nextEvent();
        if (event.closed) {
            closed_ = true;
        } else if (event.kind == InputKind::None) {
            prepareShow(); // a resize: the model takes the new size now
            return {};
        } else if (isRedrawKey(event)) {
            backend_.redrawWhole();
            return {}; // the caller draws the frame's part before the whole screen goes out
        } else if (event.isMouse() || event.isPaste()) {
            // Releases and motion too: a drag on the plan is made of them. A paste is the
            // list's to read as objects, never its keys.
            return event;
        } else if (const PcKey key = keyOfEvent(event); !key.isNone()) {
            return InputEvent::ofKey(key);
        }
    }
    return {};
}

char Console::readKeyChar() {
    if (pendingScan_) {
        const char scan = *pendingScan_;
        pendingScan_.reset();
        return scan;
    }
    const PcKey key = waitKey();
    if (key.isExtended()) {
        pendingScan_ = static_cast<char>(key.scanCode);
    }
    // A character of several UTF-8 bytes is one key: its lead byte stands for it.
    return key.lead();
}

std::string Console::readLine(std::string_view prompt) {
    return readLineUntil(prompt, false).value_or("");
}

std::optional<std::string> Console::readCancellableLine(std::string_view prompt) {
    return readLineUntil(prompt, true);
}

void Console::copyToClipboard(std::string_view text) {
    backend_.copyText(text);
}

std::optional<std::string> Console::readLineUntil(std::string_view prompt, bool escCancels) {
    screen_.putText(prompt);
    if (screen_.lineEndPending() || screen_.cursorColumn() > LastLineColumn) {
        screen_.lineEnd();
    }
    const int row = screen_.cursorRow();
    const int firstColumn = screen_.cursorColumn();
    const auto width = static_cast<std::size_t>(LastLineColumn - firstColumn + 1);
    const bool wasVisible = screen_.cursorVisible();
    screen_.setCursorVisible(true);

    EditLine line;
    std::size_t start = 0;
    bool cancelled = false;
    for (;;) {
        start = visibleStart(line, start, width);
        drawLineField(row, firstColumn, line.chars, start, line.pos);
        const InputEvent event = waitInput();
        if (closed_) {
            line = EditLine{};
            cancelled = true;
            break;
        }
        if (escCancels && event.isKey() && !event.key.isExtended() && event.key.lead() == EscChar) {
            line = EditLine{};
            cancelled = true;
            break;
        }
        // Only keys and pasted text are typed; a click is refused, other events pass by.
        const PcKey key = event.isPaste() ? PcKey{} : keyOfEvent(event);
        if (!event.isPaste() && key.isNone()) {
            continue;
        }
        const EditResult result = event.isPaste() ? insertPasted(line, event.text)
                                  : event.isKey() ? applyKey(line, event.key)
                                                  : EditResult::Refused;
        if (result == EditResult::Finished) {
            break;
        }
        if (result == EditResult::Refused) {
            beep();
        }
    }
    // The finished line is shown from its first character.
    line.pos = 0;
    drawLineField(row, firstColumn, line.chars, 0, 0);
    screen_.setCursorVisible(wasVisible);
    screen_.lineEnd();
    if (cancelled) {
        return std::nullopt;
    }
    return line.text();
}

void Console::drawLineField(int row, int firstColumn, const std::vector<std::string>& chars,
                            std::size_t start, std::size_t pos) {
    screen_.setCursor(row, firstColumn);
    for (int col = firstColumn; col <= LastLineColumn; ++col) {
        const std::size_t index = start + static_cast<std::size_t>(col - firstColumn);
        screen_.putText(index < chars.size() ? std::string_view{chars[index]} : " ");
    }
    screen_.setCursor(row, firstColumn + static_cast<int>(pos - start));
}

void Console::playTone(int frequency, int ticks) {
    backend_.tone(frequency, ticks);
}

void Console::beep() {
    backend_.bell();
}

ErrorCode Console::printerPut(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32) {
            if (printerColumn_ >= PrinterWidth) {
                bytes += "\r\n";
                printerColumn_ = 0;
            }
            ++printerColumn_;
        } else if (byte == static_cast<unsigned char>(EnterChar)) {
            printerColumn_ = 0;
        } else if (byte == static_cast<unsigned char>(BackspaceChar)) {
            printerColumn_ = std::max(0, printerColumn_ - 1);
        }
        bytes += c;
    }
    const ErrorCode code = backend_.printerWrite(bytes);
    if (code != ErrorCode::None) {
        // Where the printer stands after a failed write is unknown; count from a line start.
        printerColumn_ = 0;
    }
    return code;
}

ErrorCode Console::printerEndJob() {
    return backend_.printerEndJob();
}

ErrorCode Console::printerLine(std::string_view text) {
    std::string line{text};
    line += "\r\n";
    return printerPut(line);
}

ErrorCode Console::runCommandShell() {
    screen_.setCursorVisible(true);
    present();
    const ErrorCode code = backend_.runInterpreter(screen_);
    screen_.setCursorVisible(false);
    return code;
}

void Console::flush() {
    present();
}

} // namespace gridward
