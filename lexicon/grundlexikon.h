// The starter lexicon: a read-only pronunciation lexicon that comes with the
// program (GRUNDLEX.IDX and GRUNDLEX.PDF, in the two lexicon files' format),
// asked after the user's lexicon and before the letter-to-sound rules.
//
// Its index is read once per run, at the first lookup, and the data file is
// opened then; each letter's group is read at the first lookup of a word
// with that letter, from the file as it was opened, and held in memory from
// then on (a word costs a run the reading of its group, not of the whole
// file). Files whose index groups do not follow one another are taken as no
// starter lexicon. TALVOREX_GRUNDLEXIKON=aus turns it off: nothing is read
// and every lookup finds nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/lexikon.h"

namespace lexikon {

inline constexpr const char* kGrundDaten = "GRUNDLEX.PDF";
inline constexpr const char* kGrundIndex = "GRUNDLEX.IDX";
inline constexpr const char* kGrundSchalter = "TALVOREX_GRUNDLEXIKON";

// The starter lexicon's module state: for every letter whose group has been
// read, the entries a lookup can find, packed one after the other (text
// length, text, phoneme length, phoneme string), and where each text's first
// entry begins.
struct GrundLexZustand {
  bool gelesen = false;             // the files were looked for (or the switch said no)
  bool aus = false;                 // TALVOREX_GRUNDLEXIKON=aus at the first lookup
  bool da = false;                  // both files are there and the index is usable
  std::array<int32_t, 27> enden{};  // GRUNDLEX.IDX: entries 1..26 for A..Z
  int datei = -1;                   // GRUNDLEX.PDF, open from the first lookup on
  std::array<bool, 27> geladen{};   // the letter's group has been read
  std::array<std::string, 27> eintraege;
  std::array<Textverzeichnis, 27> anfaenge;
};
GrundLexZustand& GrundLex();
// Start-up: nothing read yet; the next lookup reads the files (or the switch).
void GrundLexEinrichten();

// True unless TALVOREX_GRUNDLEXIKON is "aus" (in any case).
bool GrundLexAn();

// The phoneme string of the entry whose text equals the given text (the
// same bytes; upper and lower case differ), or nothing. Reads the index at
// the first call and the text's group at the first call for its letter;
// missing or unreadable files leave the starter lexicon empty.
std::optional<std::string> GrundLexSuchen(std::string_view text);

// The two files' bytes for the entries, in their order within each letter
// group (the builder and the tests write them). Entries without a letter or
// with a text or phoneme string of more than 30 characters are not stored.
struct GrundLexDateien {
  std::string index;  // GRUNDLEX.IDX
  std::string daten;  // GRUNDLEX.PDF
};
GrundLexDateien GrundLexBauen(const std::vector<LexEintrag>& eintraege);

}  // namespace lexikon
