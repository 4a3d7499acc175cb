// Spelling and the names of characters and symbols.
#pragma once

#include <string_view>

namespace speech {

// Speaks the name of the character at the column (past the end: a blank).
void Buchstabiere(std::string_view zeile, int spalte);
// Spells the word at the column letter by letter.
void BuchstabiereWort(std::string_view zeile, int spalte);

}  // namespace speech
