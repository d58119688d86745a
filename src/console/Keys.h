#pragma once

#include "console/PcKey.h"

namespace gridward {

// Scan codes of the PC keyboard's extended keys.
namespace Scan {
inline constexpr int ShiftTab = 15;
inline constexpr int AltQ = 16; // Alt+Q..P are 16-25
inline constexpr int AltA = 30; // Alt+A..L are 30-38
inline constexpr int AltZ = 44; // Alt+Z..M are 44-50
inline constexpr int AltC = 46;
inline constexpr int AltB = 48;
inline constexpr int F1 = 59; // F1-F10 are 59-68
inline constexpr int Home = 71;
inline constexpr int Up = 72;
inline constexpr int PgUp = 73;
inline constexpr int Left = 75;
inline constexpr int Right = 77;
inline constexpr int End = 79;
inline constexpr int Down = 80;
inline constexpr int PgDn = 81;
inline constexpr int Ins = 82;
inline constexpr int Del = 83;
inline constexpr int CtrlLeft = 115;
inline constexpr int CtrlRight = 116;
inline constexpr int CtrlUp = 141;
inline constexpr int CtrlDown = 145;
inline constexpr int F11 = 133;
inline constexpr int F12 = 134;
} // namespace Scan

inline constexpr char EnterChar = 13;
inline constexpr char BackspaceChar = 8;
inline constexpr char TabChar = 9;
inline constexpr char EscChar = 27;

// The scan code of Alt and a letter A-Z, or 0 for another character.
int altLetterScanCode(char letter);

} // namespace gridward
