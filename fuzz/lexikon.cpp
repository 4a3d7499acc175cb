// The lexicon's reader and insertion on any LX.IDX and LX.PDF: the input is
// LX.IDX, LX.PDF, an entry's text and its phoneme string, separated by
// kTrenner (a missing part: no such file, or an empty string).
#include "lexicon/lexikon.h"

#include <array>
#include <cstdint>
#include <string>

#include "fuzz/gemeinsam.h"
#include "lexicon/lexdialog.h"

namespace {

// Whether the files form a sound lexicon: an index of 104 bytes whose groups
// rise and end inside the data file. Only there must an entry that was
// stored be found again.
bool Stimmig(std::string_view idx, std::string_view pdf) {
  if (idx.size() != static_cast<size_t>(lexikon::kLexIndexBytes)) return false;
  const int32_t anzahl = static_cast<int32_t>(pdf.size() / lexikon::kLexSatz);
  int32_t vorher = 0;
  for (int l = 0; l < 26; ++l) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t{static_cast<uint8_t>(idx[l * 4 + k])} << (8 * k);
    const auto wert = static_cast<int32_t>(v);
    if (wert == 0) continue;
    if (wert <= vorher || wert > anzahl) return false;
    vorher = wert;
  }
  return true;
}

void Eingabe(const uint8_t* daten, size_t groesse) {
  const auto teile = fuzz::Teile(daten, groesse, 4);
  fuzz::DateiSetzen(lexikon::kLexIndexDatei, teile[0]);
  fuzz::DateiSetzen(lexikon::kLexDaten, teile[1]);
  const lexikon::LexEintrag eintrag{std::string(teile[2].value_or("")),
                                    std::string(teile[3].value_or(""))};
  lexikon::LexEinrichten();

  lexikon::LexSuchen(eintrag.text);
  lexikon::LexIndexLaden();
  const bool stimmig = teile[0] && teile[1] && Stimmig(*teile[0], *teile[1]);
  const lexikon::LexAusgang ausgang = lexikon::LexEintragenStill(eintrag);
  const bool gespeichert = ausgang == lexikon::LexAusgang::Eingefuegt ||
                           ausgang == lexikon::LexAusgang::Angelegt ||
                           ausgang == lexikon::LexAusgang::Ueberschrieben;
  if (gespeichert && (stimmig || !teile[1])) {
    fuzz::Pruefe(lexikon::LexSuchen(eintrag.text) == eintrag.phoneme,
                 "a stored entry is not found again");
  }
  // Once more with its spoken answers, on the files as the update left them.
  lexikon::LexEintragen(eintrag);
  lexikon::LexSuchen(eintrag.text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  // An entry without a letter is answered aloud.
  fuzz::SpracheStarten();
  fuzz::LaufzeitfehlerBeendenEingabe();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  try {
    Eingabe(daten, groesse);
  } catch (const fuzz::Laufzeitende&) {
    // LX.IDX did not hold its 26 entries.
  }
  return 0;
}
