// The editor's key codes: what EdiTaste hands the commands. A typed
// character comes as itself and a control key as its control code (Ctrl+A
// is 1), as the WordStar keys have it. Extended keys are translated: a
// cursor or editing key into the control code of the same command (Left is
// Ctrl+S), Home, End and the Ctrl+PgUp/PgDn/Home/End keys into Ctrl+Q and a
// second code, the function keys into codes of their own that come with
// EdiErweitert set. None of these are scan codes: F5 is 117 here, and 117 is
// the scan code of Ctrl+End.
#pragma once

#include <cstdint>

namespace editor {

// Control codes, each named after its key.
constexpr uint8_t kStrgA = 1, kStrgC = 3, kStrgD = 4, kStrgE = 5, kStrgF = 6, kStrgG = 7,
                  kRueckschritt = 8, kTab = 9, kStrgJ = 10, kStrgK = 11, kStrgL = 12, kEingabe = 13,
                  kStrgN = 14, kStrgP = 16, kStrgQ = 17, kStrgR = 18, kStrgS = 19, kStrgT = 20,
                  kStrgU = 21, kStrgV = 22, kStrgW = 23, kStrgX = 24, kStrgY = 25, kStrgZ = 26,
                  kEsc = 27;

// The function keys, read with EdiErweitert set.
constexpr uint8_t kF1 = 15, kF2 = 114, kF3 = 115, kF4 = 116, kF5 = 117, kF6 = 118, kF7 = 119,
                  kF8 = 120, kF9 = 121, kF10 = 112;

}  // namespace editor
