/*
 * Draws rectangles and frames through SetzeZelle, which drops cells off the screen, so callers may
 * pass shapes that overhang an edge. BildSichern and BildZurueck copy cells and cursor to and from
 * a value the caller holds, so nested windows must put their saves back in reverse order.
 */
#include "platform/screen/zeichnen.h"

namespace bild {

void Flaeche(int spalte, int zeile, int breite, int hoehe, uint8_t zeichen, uint8_t attribut) {
  for (int z = zeile; z < zeile + hoehe; ++z) {
    for (int s = spalte; s < spalte + breite; ++s) SetzeZelle(s, z, zeichen, attribut);
  }
}

void Rahmen(int spalte, int zeile, int breite, int hoehe, bool doppelt, uint8_t attribut) {
  const uint8_t lo = doppelt ? 0xC9 : 0xDA, ro = doppelt ? 0xBB : 0xBF, lu = doppelt ? 0xC8 : 0xC0,
                ru = doppelt ? 0xBC : 0xD9, waag = doppelt ? 0xCD : 0xC4,
                senk = doppelt ? 0xBA : 0xB3;
  const int rechts = spalte + breite - 1, unten = zeile + hoehe - 1;
  for (int s = spalte + 1; s < rechts; ++s) {
    SetzeZelle(s, zeile, waag, attribut);
    SetzeZelle(s, unten, waag, attribut);
  }
  for (int z = zeile + 1; z < unten; ++z) {
    SetzeZelle(spalte, z, senk, attribut);
    SetzeZelle(rechts, z, senk, attribut);
  }
  // Corners last: a frame one cell wide or high still shows its ends.
  SetzeZelle(spalte, zeile, lo, attribut);
  SetzeZelle(rechts, zeile, ro, attribut);
  // At height 1 unten equals zeile, so the bottom corners replace the top ones; at width 1 the
  // right corners replace the left.
  SetzeZelle(spalte, unten, lu, attribut);
  SetzeZelle(rechts, unten, ru, attribut);
}

Bildstand BildSichern() {
  const Bildschirm& b = Bild();
  return Bildstand{b.zellen, b.cursor_spalte, b.cursor_zeile, b.form};
}

void BildZurueck(const Bildstand& stand) {
  Bildschirm& b = Bild();
  b.zellen = stand.zellen;
  b.cursor_spalte = stand.cursor_spalte;
  b.cursor_zeile = stand.cursor_zeile;
  b.form = stand.form;
}

}  // namespace bild
