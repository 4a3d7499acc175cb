// Find and replace: Ctrl-Q F, Ctrl-Q A and Ctrl-L (repeat without prompts).
// Prompts and answers use row 1; the search text, the replacement, the
// option text and the options persist for the whole run. Matches never span
// lines; options: U ignore case (a-z only), W whole words, B backwards, G
// global (replace from the text's start, or end with B), N no asking.
#pragma once

#include <cstdint>
#include <string>

namespace editor {

constexpr int kMaxEingabe = 32;

// The prompt input on row 1 after a prompt: Enter (or 7, 8, 10, 26) as the
// first key empties the variable, Ctrl-R keeps its content for editing, any
// other key starts it anew; then characters and Backspace until Enter or 32
// characters.
void EdiEingabe(std::string& variable);
// Asks for the options and rebuilds EdiSuchOptionen.
void EdiOptionenLesen();
// Searches from the cursor; on a match moves the cursor to its start (and
// redraws when EdiSuchAnzeige is set) and returns true.
bool EdiSuchen();
// Ctrl-Q F with ask, Ctrl-L after a find without.
void EdiFinden(bool fragen);
// Ctrl-Q A with ask, Ctrl-L after a replace without.
void EdiErsetzen(bool fragen);
// Ctrl-L: the last find or replace again, without prompts.
void EdiWiederholen();

// The next key while the cursor blinks between two places (about twice a
// second). Without any input source left it gives Ctrl-U.
uint8_t EdiTasteBlinkend(int spalte1, int zeile1, int spalte2, int zeile2);

}  // namespace editor
