#include "platform/terminal/zeilenwahl.h"

#include <algorithm>
#include <array>
#include <map>

namespace bild {
namespace {

// Rows in the order they are given up: the background rows under the
// windows first, then the one under the menu bar, then the text rows from
// the bottom, the key legend, and the menu bar and status line last.
constexpr std::array<int, kZeilen> kReihenfolge = {
    23, 22, 2, 3, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 24, 1, 25};

bool Leer(uint8_t zeichen) { return zeichen == 0x00 || zeichen == ' ' || zeichen == 0xFF; }

bool Schattierung(uint8_t zeichen) { return zeichen >= 0xB0 && zeichen <= 0xB2; }

// What a cell looks like: a blank shows only its background colour.
int Aussehen(Zelle z) {
  if (Leer(z.zeichen)) return 0x10000 | (z.attribut & 0xF0);
  return (z.zeichen << 8) | z.attribut;
}

Zelle ZelleBei(const Bildschirm& b, int spalte, int zeile) {
  return b.zellen[static_cast<size_t>((zeile - 1) * kSpalten + spalte - 1)];
}

bool CursorIn(const Bildschirm& b, int zeile) {
  return b.form != CursorForm::Aus && b.cursor_zeile == zeile;
}

bool NurHintergrund(const Bildschirm& b, int zeile) {
  const Zelle erste = ZelleBei(b, 1, zeile);
  if (!Leer(erste.zeichen) && !Schattierung(erste.zeichen)) return false;
  const int aussehen = Aussehen(erste);
  for (int s = 2; s <= kSpalten; ++s) {
    if (Aussehen(ZelleBei(b, s, zeile)) != aussehen) return false;
  }
  return true;
}

// How many cells of the row look like its most common one.
int Gleiche(const Bildschirm& b, int zeile) {
  std::map<int, int> anzahl;
  int meiste = 0;
  for (int s = 1; s <= kSpalten; ++s)
    meiste = std::max(meiste, ++anzahl[Aussehen(ZelleBei(b, s, zeile))]);
  return meiste;
}

}  // namespace

int WeggelasseneZeile(const Bildschirm& b) {
  for (int zeile : kReihenfolge) {
    if (!CursorIn(b, zeile) && NurHintergrund(b, zeile)) return zeile;
  }
  int beste = 0, beste_gleiche = -1;
  for (int zeile : kReihenfolge) {
    if (CursorIn(b, zeile)) continue;
    const int gleiche = Gleiche(b, zeile);
    if (gleiche > beste_gleiche) {
      beste = zeile;
      beste_gleiche = gleiche;
    }
  }
  return beste;
}

}  // namespace bild
