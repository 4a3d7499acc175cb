// The lexicon dialog: the user gives a word of the text its own
// pronunciation. It shows the word and its phoneme string in an input field,
// lets the user hear the field (F4, or the "F4=Test" button) and on
// acceptance stores the pair in the lexicon. Every step is confirmed aloud.
//
// This lives apart from the lexicon files (lexikon.h) so that they stay free
// of the screen, the toolbox and the speech: the insertion's spoken messages
// are here too.
#pragma once

#include <string>
#include <string_view>

#include "lexicon/lexikon.h"

namespace lexikon {

// Adds the entry, or replaces the phoneme string of the entry with the same
// text. Speaks "Index Fehler" for a text without a letter and "lexikon ist
// voll" when the lexicon is full; a write failure ends the program through
// the run-time error report (the old files are then still whole).
void LexEintragen(const LexEintrag& eintrag);
// LexEintragen's spoken messages without its run-time error: a file that
// cannot be read or written is left to the caller to report, with the
// reason in *grund.
LexAusgang LexEintragenGesprochen(const LexEintrag& eintrag, std::string* grund = nullptr);

// Runs the dialog for a word of the text and returns when it is closed; the
// screen beneath is given back. The dialog keeps the word's first 30
// characters without the trailing ones that are not A..Z or a..z (umlauts,
// ß, digits and punctuation at the end go). Only acceptance (Enter,
// "<-RETURN") stores. A word that keeps no letter opens nothing: the program
// says "kein wort".
void LexBearbeiten(std::string_view wort);

}  // namespace lexikon
