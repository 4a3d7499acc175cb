// The editor's key loop: one call of the editor on a text and a position,
// until the user leaves with Esc, F10 or a Ctrl-K leave key. The loop reads
// every key through EdiTaste and hands it to the command it stands for.
#pragma once

#include <cstdint>
#include <string>

#include "editor/text.h"

namespace editor {

// Runs the editor on text at the given position (column 1 to 256, window row
// 1 to H, line number from 1) in a window breite columns wide whose last
// screen row is unten, with the reading keys F4 to F9, help on F1, saving
// on F2 and loading on F3. Returns when the user leaves, after speaking
// "editor be endet"; the text and position then hold the final state, the
// line being edited stored, and dateiname the name last saved or loaded
// ("NONAME.TXT": none yet). Leaving saves nothing.
void EdiBearbeiten(std::string& dateiname, EdiText& text, int& spalte, int& fensterzeile,
                   int& zeilennummer, int breite = 80, int unten = 21);

// One pass of the loop without reading: status numbers, memory warning,
// horizontal following.
void EdiSchleifenkopf();
// Carries out the current key (Edi().taste, with EdiErweitert as read).
void EdiTasteAusfuehren();
// The Ctrl-Q prefix: reads the second key and runs its command.
void EdiStrgQ();
// The letter a prefix key stands for: either case or its control code.
uint8_t EdiPrefixBuchstabe(uint8_t taste);
// True when the current key leaves the editor.
bool EdiVerlassen();

}  // namespace editor
