// The drawing base every window shares, the toolbox's and help's alike:
// filled rectangles, frames of box-drawing lines, and the save of the
// screen that a window covering it puts back when it closes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen/bildschirm.h"

namespace bild {

// Sets every cell of a rectangle to one character and attribute.
void Flaeche(int spalte, int zeile, int breite, int hoehe, uint8_t zeichen, uint8_t attribut);

// A frame of single (or double) lines around a rectangle, corners included,
// in one attribute; the cells inside stay as they are.
void Rahmen(int spalte, int zeile, int breite, int hoehe, bool doppelt, uint8_t attribut);

// What a window saves of the screen: the cells and the cursor's place and
// shape. The attribute of console writes, the adapter and the bells are
// not part of it; they stay as they are when it is put back.
struct Bildstand {
  std::array<Zelle, kSpalten * kZeilen> zellen{};
  int cursor_spalte = 1;
  int cursor_zeile = 1;
  CursorForm form = CursorForm::Unterstrich;
};
Bildstand BildSichern();
void BildZurueck(const Bildstand& stand);

}  // namespace bild
