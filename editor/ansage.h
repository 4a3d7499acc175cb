// What the editor says in the self-voicing mode (see
// platform/sprachfuehrung): the line the cursor moves to, the character or
// word it moves onto, the character typed (the echo), the mode of the
// status row when it changes, and where the cursor is on Ctrl+Alt+W.
// Nothing while the mode is off.
#pragma once

#include <cstdint>
#include <string>

namespace editor {

// The line being edited ("leere zeile" when it is empty).
void EdiZeileAnsagen();
// The character at the cursor (past the end of the line: the blank).
void EdiZeichenAnsagen();
// The word at the cursor.
void EdiWortAnsagen();
// "einfügen" or "überschreiben", as the status row now shows it.
void EdiModusAnsagen();
// On entry and after a text was loaded: the file's name ("neuer text" for
// one without a name yet), then the line.
void EdiEintrittAnsagen();
// "zeile N spalte M".
std::string EdiOrtAnsage();

// After a command of the key loop (the editor's code of the key, as the
// commands get it): what it moved to or changed. geloescht is the character
// Backspace took (0: it joined two lines, or nothing was there).
void EdiBefehlAnsagen(uint8_t taste, uint8_t geloescht = 0);
// After a Ctrl-Q command, by its letter (R, C, E, X, S, D, F, A, L).
void EdiStrgQAnsagen(uint8_t buchstabe);

}  // namespace editor
