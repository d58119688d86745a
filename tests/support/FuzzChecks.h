#pragma once

// The check of each fuzz target. A fuzzer and the replay of kept inputs call the same
// function; each gives "" when every invariant held for the input, else what broke.

#include "console/HeadlessBackend.h"
#include "support/KeyScript.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gridward {

using FuzzInput = std::span<const std::uint8_t>;

// Reading a map file of arbitrary contents and length, then saving the list over it
// and reading that back.
std::string checkMapFileInput(FuzzInput input);
// Reading a typed answer as a number.
std::string checkNumberInput(FuzzInput input);
// Filling the system's field templates with arbitrary values, and hexByte.
std::string checkTemplateInput(FuzzInput input);
// The whole program over an arbitrary map, driven by arbitrary key bytes.
std::string checkEditorInput(FuzzInput input);
// Reading arbitrary terminal bytes, in reads of any size, as events.
std::string checkInputBytes(FuzzInput input);

// The fuzz targets by name, for the replay of kept inputs: "map_file", "number_reader",
// "templates", "editor" and "input". Null for another name.
using FuzzCheck = std::string (*)(FuzzInput);
FuzzCheck fuzzCheckNamed(std::string_view target);

// Key bytes as keys: 0 and the next byte is an extended key; PasteByte, a length byte n and
// n % 64 bytes are a paste of those bytes; TerminalByte, a length byte n and n % 64 bytes are
// those bytes as a terminal sends them (strings, mouse reports, any sequence); ResizeByte and
// a byte pick a terminal size, absurd ones among them; 0xC0 and above starts a key of two
// bytes; any other byte is one key. At most maxKeys keys.
inline constexpr unsigned char PasteByte = 0xFF;
inline constexpr unsigned char TerminalByte = 0xFE;
inline constexpr unsigned char ResizeByte = 0xFD;
KeyScript keysOfBytes(FuzzInput bytes, std::size_t maxKeys);

} // namespace gridward
