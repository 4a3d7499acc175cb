// Screen services: text and fills that keep the colours, colour runs, the
// upper-casing of file names and topics, the text cursor, the mouse pointer
// and the warning tone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolbox {

// Writes characters from (spalte, zeile), keeping the cells' colours; cut
// at the right edge.
void BldText(int spalte, int zeile, std::string_view text);
// The same with a colour.
void BldText(int spalte, int zeile, std::string_view text, uint8_t attribut);
// Fills breite cells of a row with one character, keeping the colours.
void BldFuellen(int spalte, int zeile, int breite, uint8_t zeichen);
void BldFuellen(int spalte, int zeile, int breite, uint8_t zeichen, uint8_t attribut);
// Sets the colour of breite cells, keeping the characters.
void BldAttribut(int spalte, int zeile, int breite, uint8_t attribut);

// A box of single (or double) lines, corners included, in one colour; the
// cells inside stay as they are.
void BldRahmen(int spalte, int zeile, int breite, int hoehe, bool doppelt, uint8_t attribut);

// Upper case for a to z and for the code page 437 umlauts ä ö ü.
std::string GrossSchrift(std::string_view text);

// Hide / show the text cursor; each returns whether it was shown before.
// CursorEin brings back the shape it had (a caller may set another shape
// with bild::SetzeCursorForm afterwards).
bool CursorAus();
bool CursorEin();

// Hide / show the mouse pointer (the cell under the mouse shows a blotch
// in attribute 0x04, 0x0C on a monochrome adapter); each returns whether it
// was shown before.
bool MausAus();
bool MausEin();

// The warning tone of the settings record (frequency, duration), when it
// is switched on.
void Warnton();

}  // namespace toolbox
