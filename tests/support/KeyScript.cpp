/*
 * Builds key scripts from texts, single keys, pastes and other scripts, and prints their elements
 * for failing checks. The appendKeys overloads all add at the end, so a call of keys() with mixed
 * arguments keeps their order. GoogleTest finds the PrintTo functions by argument type.
 */
#include "support/KeyScript.h"

#include "base/Utf8.h"

#include <cstdio>

namespace gridward {

void appendKeys(KeyScript& script, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // The length covers a whole UTF-8 sequence, so its bytes stay together in one key.
        const std::size_t length = utf8Length(text, at);
        script.push_back(characterKey(text.substr(at, length)));
        at += length;
    }
}

void appendKeys(KeyScript& script, const char* text) {
    appendKeys(script, std::string_view{text});
}

void appendKeys(KeyScript& script, char key) {
    script.push_back(characterKey(key));
}

void appendKeys(KeyScript& script, const PcKey& key) {
    script.push_back(key);
}

// One element however long the text is, unlike a text, which is split into characters.
void appendKeys(KeyScript& script, const Paste& paste) {
    script.push_back(KeyboardInput::pasted(paste.text));
}

// keys must not be the script itself, since a vector can't insert a range of its own elements.
void appendKeys(KeyScript& script, const KeyScript& keys) {
    script.insert(script.end(), keys.begin(), keys.end());
}

void PrintTo(const PcKey& key, std::ostream* out) {
    if (key.isNone()) {
        *out << "no key";
        return;
    }
    if (key.isExtended()) {
        *out << "Ext(" << static_cast<int>(key.scanCode) << ")";
        return;
    }
    *out << "Char(";
    // Bytes are separated by blanks: a key holding C3 and A9 prints as Char(C3 A9).
    for (std::size_t i = 0; i < key.text().size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(key.text()[i]));
        *out << (i > 0 ? " " : "") << hex;
    }
    *out << ")";
}

void appendKeys(KeyScript& script, const KeyboardInput& input) {
    script.push_back(input);
}

void PrintTo(const KeyboardInput& input, std::ostream* out) {
    // Raw terminal bytes come first; the event is looked at only without them.
    if (input.bytes) {
        *out << "Bytes(" << input.bytes->size() << ")";
        return;
    }
    switch (input.event.kind) {
    case InputKind::Key:
        PrintTo(input.event.key, out);
        return;
    case InputKind::Paste:
        *out << "Paste(" << input.event.text.size() << " bytes)";
        return;
    case InputKind::Mouse:
        *out << "Mouse(" << input.event.mouse.row << "," << input.event.mouse.column << ")";
        return;
    default:
        *out << "Event(" << static_cast<int>(input.event.kind) << ")";
        return;
    }
}

} // namespace gridward
