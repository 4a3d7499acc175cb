// The editor's screen and cursor: the status row (row 4), the text window
// (rows 5 to the bottom row; the cursor uses its first H rows, the last row
// shows the line after), the key reader with its translation of extended
// keys, and every cursor-movement command. Window cells are written
// directly; the status row and prompts go through console-style writes.
//
// A command that moves by more than one step sets EdiWiederholTaste to its
// own key while it runs: a further press of that key waiting during a
// redraw cuts the redraw short and makes the command go on, so a held key
// scrolls without drawing every step; the window is completed at the end.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/text.h"

namespace editor {

// Word characters: 0-9, A-Z, a-z and the German letters of code page 437.
bool EdiWortzeichen(uint8_t c);

// The next key code: pending codes first, then the keyboard; an extended key
// (0 and a scan code) is translated to the code of the editor command it
// stands for and sets EdiErweitert.
uint8_t EdiTaste();

// Draws one text cell: a control character as code + 64 in red.
void EdiZelleZeichnen(uint8_t c, int spalte, int fensterzeile);
// Draws window row fensterzeile from text column erste to the right edge.
void EdiZeileZeichnen(std::string_view text, int erste, int fensterzeile);
// Draws rows from erste_reihe to H + 1, starting with zeile (then its Next
// links; blank rows once they run out). With a repeat key set, a waiting key
// equal to it stops the drawing and stays the current key; other waiting
// keys are dropped. A completed drawing sets the current key to 0.
void EdiFensterZeichnen(const EdiZeile* zeile, int erste_reihe);
// The line shown in window row 1.
EdiZeile* EdiFensterOben();
// Places the window for the stored position (creating the single empty line
// of an empty text) and draws it with the status row.
void EdiFensterEinrichten();
// The status row (row 4): "Zeile", the line number in five places from
// column 10, "Spalte" after a blank, the column in three places from column
// 23, the mode word from column 27, so a blank stands between them at every
// length.
// A full text (kMaxZeilen lines) is told after the mode word.
constexpr int kStatusZeilennummer = 10, kStatusSpalte = 23, kStatusModus = 27, kStatusVoll = 42;
// The status row's fixed text and mode word.
void EdiStatuszeile();
// The line number and column on the status row; copies the column into
// EdiLeseSpalte.
void EdiStatuszahlen();
// Keeps the cursor column inside the window (scrolling it sideways) and puts
// the screen cursor on the text position.
void EdiCursorFolgen();
// Puts the screen cursor on the text position.
void EdiCursorSetzen();

// Movement commands, one per key.
void EdiLinks();          // Ctrl-S, Left
void EdiRechts();         // Ctrl-D, Right
void EdiTabulator();      // Tab
void EdiZeileRunter();    // Ctrl-X, Down [24]
void EdiZeileHoch();      // Ctrl-E, Up [5]
void EdiTextHoch();       // Ctrl-Z: scroll the text up [26]
void EdiTextRunter();     // Ctrl-W: scroll the text down [23]
void EdiSeiteHoch();      // Ctrl-R, PgUp [18]
void EdiSeiteRunter();    // Ctrl-C, PgDn [3]
void EdiWortRechts();     // Ctrl-F, Ctrl+Right
void EdiWortLinks();      // Ctrl-A, Ctrl+Left
void EdiZeilenanfang();   // Ctrl-Q S, Home
void EdiZeilenende();     // Ctrl-Q D, End
void EdiTextanfang();     // Ctrl-Q R, Ctrl+PgUp
void EdiTextende();       // Ctrl-Q C, Ctrl+PgDn
void EdiFensteranfang();  // Ctrl-Q E, Ctrl+Home
void EdiFensterende();    // Ctrl-Q X, Ctrl+End

// Rings the bell.
void EdiGlocke();

}  // namespace editor
