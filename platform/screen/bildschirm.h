// The 80 x 25 text screen, kept as a PC keeps it: one cell per position, a
// code page 437 character byte and an attribute byte (foreground in bits
// 0-3, background in bits 4-6, blink/bright background in bit 7), plus the
// cursor. Everything above the platform writes here; the front end (terminal
// or headless) shows it. Columns and rows count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bild {

constexpr int kSpalten = 80;
constexpr int kZeilen = 25;

struct Zelle {
  uint8_t zeichen = ' ';
  uint8_t attribut = 0x07;
  bool operator==(const Zelle&) const = default;
};

enum class CursorForm { Aus, Unterstrich, Block };

struct Bildschirm {
  std::array<Zelle, kSpalten * kZeilen> zellen{};
  int cursor_spalte = 1;
  int cursor_zeile = 1;
  CursorForm form = CursorForm::Unterstrich;
  // Attribute of console-style writes (Schreibe).
  uint8_t text_attribut = 0x07;
  // The program behaves as on a monochrome adapter (TALVOREX_MONO=1).
  bool monochrom = false;
  // Bells rung since start (the terminal front end rings them).
  int glocken = 0;
};

// The screen of the run.
Bildschirm& Bild();
// Clears every cell to blank on attribute 7, cursor to 1,1 (start-up, tests).
void BildZuruecksetzen();

// Direct cell access; positions outside the screen are ignored / read blank.
void SetzeZelle(int spalte, int zeile, uint8_t zeichen, uint8_t attribut);
void SetzeZeichen(int spalte, int zeile, uint8_t zeichen);    // keeps the attribute
void SetzeAttribut(int spalte, int zeile, uint8_t attribut);  // keeps the character
Zelle LiesZelle(int spalte, int zeile);
// Writes a text cell by cell from (spalte, zeile), cut after column bis
// (the right edge unless given).
void SchreibeText(int spalte, int zeile, std::string_view text, uint8_t attribut,
                  int bis = kSpalten);
// The characters of a row (80 bytes), for tests and checks.
std::string_view ZeilenText(int zeile);

// Console-style output at the cursor with text_attribut: the cursor moves on,
// wraps at column 80 and scrolls at the bottom; CR, LF, backspace and bell
// (7) act as on a console.
void GeheZu(int spalte, int zeile);
int WoSpalte();
int WoZeile();
void Schreibe(std::string_view text);
// Blanks from the cursor to the end of its row, in text_attribut.
void LoescheZeilenrest();
void SetzeTextAttribut(uint8_t attribut);
void SetzeCursorForm(CursorForm form);
void Glocke();

}  // namespace bild
