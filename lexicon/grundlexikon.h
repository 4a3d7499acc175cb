// The starter lexicon: a read-only pronunciation lexicon that comes with the
// program (GRUNDLEX.IDX and GRUNDLEX.PDF, in the two lexicon files' format),
// asked after the user's lexicon and before the letter-to-sound rules.
//
// It is read once per run, at its first lookup, from the data search path,
// and held in memory from then on. Files whose index groups do not follow
// one another are taken as no starter lexicon. TALVOREX_GRUNDLEXIKON=aus turns it off:
// nothing is read and every lookup finds nothing.
#pragma once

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

// The starter lexicon's module state: the entries a lookup can find, packed
// one after the other (text length, text, phoneme length, phoneme string),
// and where each begins, ordered by letter and text.
struct GrundLexZustand {
  bool gelesen = false;  // the files were looked for (or the switch said no)
  bool aus = false;      // TALVOREX_GRUNDLEXIKON=aus at the first lookup
  std::string eintraege;
  std::vector<uint32_t> anfaenge;
};
GrundLexZustand& GrundLex();
// Start-up: nothing read yet; the next lookup reads the files (or the switch).
void GrundLexEinrichten();

// True unless TALVOREX_GRUNDLEXIKON is "aus" (in any case).
bool GrundLexAn();

// The phoneme string of the entry whose text equals the given text (the
// same bytes; upper and lower case differ), or nothing. Reads the files at
// the first call; missing or unreadable files leave the starter lexicon
// empty.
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
