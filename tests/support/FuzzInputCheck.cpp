// The fuzz check of reading a terminal's bytes as events.
#include "base/Utf8.h"
#include "console/InputReader.h"
#include "support/FuzzChecks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gridward {

namespace {

// Each event as it is read, and what may be wrong with it.
std::string eventFailure(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::Key:
        if (event.key.isNone()) {
            return "a key event without a key";
        }
        if (!event.key.isExtended() &&
            wellFormedUtf8Length(event.key.text(), 0) != event.key.text().size()) {
            return "a character key that is not one well-formed character";
        }
        return {};
    case InputKind::Mouse:
        if (event.mouse.row < 1 || event.mouse.column < 1) {
            return "a mouse report outside the terminal";
        }
        return {};
    case InputKind::Paste:
        return event.text.size() <= PasteLimit ? std::string{} : "a paste past its limit";
    case InputKind::None:
        return "an event of no kind";
    default:
        return {};
    }
}

// The events of bytes fed in reads of readSize, the input pausing only at the end, as it does
// when every gap is shorter than the reader waits.
std::vector<InputEvent> eventsOfReads(std::string_view bytes, std::size_t readSize) {
    InputReader reader;
    std::vector<InputEvent> events;
    const auto drain = [&] {
        while (std::optional<InputEvent> event = reader.next()) {
            events.push_back(std::move(*event));
        }
    };
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        reader.feed(bytes.substr(at, readSize));
        drain();
    }
    for (int i = 0; i < 3 && reader.pending(); ++i) {
        reader.pause();
        drain();
    }
    return events;
}

} // namespace

std::string checkInputBytes(FuzzInput input) {
    // The first byte splits the rest into reads of 1 to 16 bytes (0: one read), with a pause
    // of the input after a read whose first byte is odd when the second bit is set.
    const std::uint8_t shape = input.empty() ? 0 : input[0];
    const FuzzInput bytes = input.empty() ? input : input.subspan(1);
    const std::size_t readSize = shape % 17 == 0 ? bytes.size() + 1 : shape % 17;
    const bool pauses = (shape & 0x40) != 0;
    InputReader reader;
    std::size_t events = 0;
    const auto drain = [&]() -> std::string {
        while (std::optional<InputEvent> event = reader.next()) {
            ++events;
            if (std::string failure = eventFailure(*event); !failure.empty()) {
                return failure;
            }
        }
        return {};
    };
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        const std::size_t length = std::min(readSize, bytes.size() - at);
        reader.feed({reinterpret_cast<const char*>(bytes.data() + at), length});
        if (std::string failure = drain(); !failure.empty()) {
            return failure;
        }
        if (pauses && (bytes[at] & 1) != 0 && reader.pending()) {
            reader.pause();
            if (std::string failure = drain(); !failure.empty()) {
                return failure;
            }
        }
    }
    // When the input has stopped, everything it sent is decided: two pauses at the most (a
    // cut-short sequence, then what it left).
    for (int i = 0; i < 3 && reader.pending(); ++i) {
        reader.pause();
        if (std::string failure = drain(); !failure.empty()) {
            return failure;
        }
    }
    if (reader.pending()) {
        return "input still waits after the terminal fell silent";
    }
    if (events > bytes.size()) {
        return "more events than bytes";
    }
    // However the bytes are split into reads, they are the same events as in one read.
    const std::string_view text{reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    if (!pauses && eventsOfReads(text, readSize) != eventsOfReads(text, text.size() + 1)) {
        return "the events depend on how the input was split into reads";
    }
    return {};
}

} // namespace gridward
