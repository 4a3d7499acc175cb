// Windows: a framed rectangle that keeps the cells it covers while it is
// shown and gives them back when it goes. Window positions inside (for
// WinSchreiben) count from 1 at the first cell inside the frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolbox {

using WinHandle = int;
constexpr WinHandle kKeinFenster = 0;

// A window at (spalte, zeile), breite x hoehe cells including the frame, in
// the palette's dialog colours; not shown yet. kKeinFenster when it does not
// fit on the screen or the memory for the cells beneath is not there.
WinHandle WinEinrichten(int spalte, int zeile, int breite, int hoehe);
// Colours of frame and interior (redrawn when it is shown).
void WinFarben(WinHandle fenster, uint8_t rahmen, uint8_t innen);
// Shows the window on top of all others (frame and blank interior the first
// time) and makes it the window WinSchreiben writes into.
void WinAktivieren(WinHandle fenster);
// Writes inside the active window, cut at its frame.
void WinSchreiben(int spalte, int zeile, std::string_view text);
void WinSchreiben(int spalte, int zeile, std::string_view text, uint8_t attribut);
// Takes the window away, giving back the cells beneath, and frees its handle.
void WinEntfernen(WinHandle fenster);

// Dialog frame: a title centred on the top line and the button labels on
// the last row inside, at window columns 3, 17 and 31.
namespace knopf_label {
constexpr int Eingabe = 1, Abbruch = 2, Hilfe = 4, Alle = 7;
}
void DlgRahmen(WinHandle fenster, std::string_view titel, int knoepfe = knopf_label::Alle);
// The key a click at a screen position on one of the frame's buttons stands
// for (Enter, Esc or F1), else 0.
uint16_t DlgKnopfBei(WinHandle fenster, int spalte, int zeile);

// Screen position of a window position (for callers that draw themselves).
int WinBildSpalte(WinHandle fenster, int spalte);
int WinBildZeile(WinHandle fenster, int zeile);
int WinBreite(WinHandle fenster);  // inside the frame
int WinHoehe(WinHandle fenster);   // inside the frame
WinHandle WinAktiv();

}  // namespace toolbox
