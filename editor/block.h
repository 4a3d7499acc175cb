// Blocks: the Ctrl-K commands delete, copy, move, write to a file and read a
// file into the text. Blocks are not marked in advance: each command asks
// for the start and the end (and for copy and move the target) while the
// user moves the cursor there and presses Enter; Ctrl-U cancels. A block
// runs from the start mark up to the end mark, the end mark's character
// excluded. The same prefix carries the keys that leave the editor.
#pragma once

#include <string>
#include <string_view>

#include "editor/text.h"

namespace editor {

// A position confirmed by the user.
struct EdiMarke {
  EdiZeile* zeile = nullptr;
  int spalte = 1;
  int fensterzeile = 1;
  int zeilennummer = 1;
};

// Lets the user move the cursor to a position and confirm it with Enter;
// false when Ctrl-U cancelled.
bool EdiMarkeSetzen(std::string_view aufforderung, EdiMarke* marke);
// Start and end before the end mark: a block with at least one character.
bool EdiBlockGueltig(const EdiMarke& anfang, const EdiMarke& ende);
// A new list of lines holding the block (middle lines only while memory is
// above the reserve).
EdiZeile* EdiBlockKopie(const EdiMarke& anfang, const EdiMarke& ende);
// Inserts a list of lines at the cursor; the list is used up. The cursor
// stays at the start of the inserted text.
void EdiListeEinfuegen(EdiZeile* liste);

void EdiBlockLoeschen();     // Ctrl-K Y
void EdiBlockKopieren();     // Ctrl-K C
void EdiBlockVerschieben();  // Ctrl-K V
void EdiBlockSchreiben();    // Ctrl-K W
void EdiBlockLesen();        // Ctrl-K R
// The Ctrl-K prefix: reads the second key and runs its command; D, X, S, Q
// and M make the current key Esc, so the editor is left.
void EdiStrgK();

// The file-name entry of the block-file commands on row 1 after its prompt:
// echoed, with Backspace, ended by Enter; the first 40 characters count.
std::string EdiDateinameLesen(const char* aufforderung);

}  // namespace editor
