// The command handlers of the main loop: a chosen menu item and a key the
// menus did not take; and the volume steps on the sample bank.
#pragma once

#include <cstdint>

namespace app {

// Carries out the menu item's command; title codes and unknown codes do
// nothing.
void BearbeiteMenuebefehl(int16_t code);
// Carries out the key's command (F2 to F6, Alt+X, F9, Alt+F1); other keys
// do nothing.
void BearbeiteKurztaste(uint16_t taste);

// Rescales the first 62089 bytes of the bank in place around the rest level
// 32 with Shell().Pegelfaktor: above 10 quieter, else louder.
void SkaliereLautstaerke();
// One byte as SkaliereLautstaerke changes it with divisor f.
uint8_t SkaliereProbe(uint8_t v, int f);

// The rate commands never leave this range.
constexpr int kRateMin = 1000, kRateMax = 20000;

}  // namespace app
