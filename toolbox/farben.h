// The five colour palettes of menus, status line and dialogs. Palette 4 is
// the one for a monochrome adapter (only normal, bright and reverse).
#pragma once

#include <cstdint>
#include <string_view>

namespace toolbox {

struct Palette {
  std::string_view name;
  uint8_t leiste;         // menu bar and menu bodies
  uint8_t hotkey;         // hot letter in the bar and in menus
  uint8_t hervor;         // highlighted title or entry
  uint8_t hotkey_hervor;  // hot letter of the highlighted entry
  uint8_t gesperrt;       // an entry that cannot be chosen
  uint8_t schatten;       // shadow cells beside and below a menu
  uint8_t status;         // status line (row 25) and key legend (row 24)
  uint8_t dialog;         // dialog interior
  uint8_t dialog_rahmen;  // dialog frame and title
  uint8_t feld;           // input lines
  uint8_t knopf;          // button labels
  uint8_t auswahl;        // selection bar in dialog lists
  uint8_t fehler;         // interior of an error box
  uint8_t fehler_rahmen;  // frame of an error box
};

constexpr int kPaletten = 5;
constexpr int kMonoPalette = 4;

const Palette& PaletteNr(int nummer);  // out of range: palette 0
const Palette& AktuellePalette();
int AktuellePaletteNr();
// Sets the palette of menus and dialogs (and the settings record's value);
// a monochrome adapter always keeps palette 4. The bar is redrawn.
void SetzePalette(int nummer);

}  // namespace toolbox
