/*
 * Keeps one module-wide screen and applies to it both positioned cell writes and console-style
 * output at the cursor. The positioned calls pass through Innen before Bei touches the array, so
 * drawing past an edge is dropped cell by cell. Schreibe skips that check and relies on the cursor
 * being inside the screen, which GeheZu's clamping and its own wrapping and scrolling maintain. It
 * interprets control bytes, while SchreibeText stores each byte as a glyph.
 */
#include "platform/screen/bildschirm.h"

#include <algorithm>
#include <string>

namespace bild {
namespace {

Bildschirm bildschirm;
std::string zeilen_text;

bool Innen(int spalte, int zeile) {
  return spalte >= 1 && spalte <= kSpalten && zeile >= 1 && zeile <= kZeilen;
}

Zelle& Bei(int spalte, int zeile) {
  // Cells lie row after row: column 3 of row 2 is index 1 * 80 + 2 = 82. The caller must ensure
  // the position is inside.
  return bildschirm.zellen[(zeile - 1) * kSpalten + (spalte - 1)];
}

void Rollen() {
  auto& z = bildschirm.zellen;
  // The ranges overlap, which std::copy allows here because the destination starts before the
  // source.
  std::copy(z.begin() + kSpalten, z.end(), z.begin());
  std::fill(z.end() - kSpalten, z.end(), Zelle{' ', bildschirm.text_attribut});
}

}  // namespace

Bildschirm& Bild() { return bildschirm; }

void BildZuruecksetzen() {
  const bool mono = bildschirm.monochrom;
  const int glocken = bildschirm.glocken;
  bildschirm = Bildschirm{};
  bildschirm.monochrom = mono;
  bildschirm.glocken = glocken;
}

void SetzeZelle(int spalte, int zeile, uint8_t zeichen, uint8_t attribut) {
  if (Innen(spalte, zeile)) Bei(spalte, zeile) = Zelle{zeichen, attribut};
}

void SetzeZeichen(int spalte, int zeile, uint8_t zeichen) {
  if (Innen(spalte, zeile)) Bei(spalte, zeile).zeichen = zeichen;
}

void SetzeAttribut(int spalte, int zeile, uint8_t attribut) {
  if (Innen(spalte, zeile)) Bei(spalte, zeile).attribut = attribut;
}

Zelle LiesZelle(int spalte, int zeile) {
  return Innen(spalte, zeile) ? Bei(spalte, zeile) : Zelle{};
}

void SchreibeText(int spalte, int zeile, std::string_view text, uint8_t attribut, int bis) {
  for (char c : text) {
    if (spalte > bis) break;
    SetzeZelle(spalte++, zeile, static_cast<uint8_t>(c), attribut);
  }
}

std::string_view ZeilenText(int zeile) {
  // The returned view points into this shared buffer, so the next call overwrites it; a row
  // outside the screen reads as 80 blanks.
  zeilen_text.assign(kSpalten, ' ');
  if (zeile >= 1 && zeile <= kZeilen) {
    for (int s = 1; s <= kSpalten; ++s)
      zeilen_text[s - 1] = static_cast<char>(Bei(s, zeile).zeichen);
  }
  return zeilen_text;
}

void GeheZu(int spalte, int zeile) {
  bildschirm.cursor_spalte = std::clamp(spalte, 1, kSpalten);
  bildschirm.cursor_zeile = std::clamp(zeile, 1, kZeilen);
}

int WoSpalte() { return bildschirm.cursor_spalte; }
int WoZeile() { return bildschirm.cursor_zeile; }

void Schreibe(std::string_view text) {
  auto& b = bildschirm;
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    switch (byte) {
      case 7:
        Glocke();
        break;
      case 8:
        if (b.cursor_spalte > 1) --b.cursor_spalte;
        break;
      case 10:
        if (b.cursor_zeile == kZeilen) {
          Rollen();
        } else {
          ++b.cursor_zeile;
        }
        break;
      case 13:
        b.cursor_spalte = 1;
        break;
      default:
        Bei(b.cursor_spalte, b.cursor_zeile) = Zelle{byte, b.text_attribut};
        // Wraps as soon as column 80 is filled, so a full row followed by a line feed leaves an
        // empty row.
        if (++b.cursor_spalte > kSpalten) {
          b.cursor_spalte = 1;
          if (b.cursor_zeile == kZeilen) {
            Rollen();
          } else {
            ++b.cursor_zeile;
          }
        }
    }
  }
}

void LoescheZeilenrest() {
  for (int s = bildschirm.cursor_spalte; s <= kSpalten; ++s)
    Bei(s, bildschirm.cursor_zeile) = Zelle{' ', bildschirm.text_attribut};
}

void SetzeTextAttribut(uint8_t attribut) { bildschirm.text_attribut = attribut; }
void SetzeCursorForm(CursorForm form) { bildschirm.form = form; }
void Glocke() { ++bildschirm.glocken; }

}  // namespace bild
