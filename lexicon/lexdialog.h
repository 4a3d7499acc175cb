// The lexicon dialog: the user gives a word of the text its own
// pronunciation. It shows the word and its phoneme string in an input field,
// lets the user hear the field (F4, or the "F4=Test" button) and on
// acceptance stores the pair in the lexicon. Every step is confirmed aloud.
//
// This lives apart from the lexicon files (lexikon.h) so that they stay free
// of the screen and the toolbox.
#pragma once

#include <string_view>

namespace lexikon {

// Runs the dialog for a word of the text and returns when it is closed; the
// screen beneath is given back. The dialog keeps the word's first 30
// characters without the trailing ones that are not A..Z or a..z (umlauts,
// ß, digits and punctuation at the end go). Only acceptance (Enter,
// "<-RETURN") stores. A word that keeps no letter opens nothing: the program
// says "kein wort".
void LexBearbeiten(std::string_view wort);

}  // namespace lexikon
