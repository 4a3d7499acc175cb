// Events: one record per key press or mouse action, read without waiting.
// Key codes are the character code, or 256 + the scan code for keys
// without one (F2 = 316, Alt+X = 301, Alt+F1 = 360).
#pragma once

#include <cstdint>

#include "platform/keyboard/tastatur.h"

namespace toolbox {

// Event kinds.
namespace evt {
constexpr int Kein = 0, MausBewegt = 1, LinksGedrueckt = 2, RechtsGedrueckt = 3, BeideGedrueckt = 4,
              LinksLos = 5, RechtsLos = 6, BeideLos = 7, Taste = 8, AltGedrueckt = 9, AltLos = 10,
              MenuePunkt = 11;
}

// Key codes the toolbox and its callers compare with.
namespace taste {
constexpr uint16_t Erw = 256;
constexpr uint16_t Rueck = 8, Tab = 9, Enter = 13, Esc = 27, Leer = 32;
constexpr uint16_t F1 = Erw + tasten::scan::F1, F2 = Erw + tasten::scan::F2,
                   F3 = Erw + tasten::scan::F3, F4 = Erw + tasten::scan::F4,
                   F5 = Erw + tasten::scan::F5, F6 = Erw + tasten::scan::F6,
                   F9 = Erw + tasten::scan::F9, F10 = Erw + tasten::scan::F10,
                   AltF1 = Erw + tasten::scan::AltF1, AltX = Erw + tasten::scan::AltX,
                   Hoch = Erw + tasten::scan::Hoch, Runter = Erw + tasten::scan::Runter,
                   Links = Erw + tasten::scan::Links, Rechts = Erw + tasten::scan::Rechts,
                   Pos1 = Erw + tasten::scan::Pos1, Ende = Erw + tasten::scan::Ende,
                   BildHoch = Erw + tasten::scan::BildHoch,
                   BildRunter = Erw + tasten::scan::BildRunter, Einfg = Erw + tasten::scan::Einfg,
                   Entf = Erw + tasten::scan::Entf, UmschaltTab = Erw + tasten::scan::UmschaltTab;
}  // namespace taste

// Mouse buttons in Ereignis::knoepfe.
namespace knopf {
constexpr uint8_t Links = 1, Rechts = 2;
}

struct Ereignis {
  int art = evt::Kein;
  uint16_t taste = 0;    // kind 8
  uint8_t umschalt = 0;  // shift flags (tasten::umschalt)
  uint8_t knoepfe = 0;   // buttons down after the event
  int spalte = 1;        // mouse position
  int zeile = 1;
  int16_t code = 0;    // kind 11: the menu item chosen
  uint32_t ticks = 0;  // timer ticks (18.2 per second) when it was read
};

// Fills the record with the next event, or kind 0 when none is waiting;
// never waits. Mouse events come before keys. Kinds 9 and 10 do not occur
// here: a terminal does not report Alt on its own (F10 and Alt+letter open
// the menus); MnuEreignis still takes a kind 10 as Alt released alone.
void EvtLesen(Ereignis& e);

// Waits for input for a short while (up to about 50 ms) when none is
// waiting: for idle loops that poll EvtLesen.
void EvtLeerlauf();

// The letter (upper case, or digit) of an Alt+letter key code, else 0.
uint8_t AltBuchstabe(uint16_t taste);

}  // namespace toolbox
