// The starter lexicon's reader on any GRUNDLEX.IDX and GRUNDLEX.PDF: the
// input is the index, the data file and a text to look up, separated by
// kTrenner (a missing part: no such file). The files it builds itself from
// the text must give the text back.
#include "lexicon/grundlexikon.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/gemeinsam.h"

namespace {

void Eingabe(const uint8_t* daten, size_t groesse) {
  const auto teile = fuzz::Teile(daten, groesse, 3);
  fuzz::DateiSetzen(lexikon::kGrundIndex, teile[0]);
  fuzz::DateiSetzen(lexikon::kGrundDaten, teile[1]);
  const std::string text(teile[2].value_or(""));
  lexikon::GrundLexEinrichten();
  lexikon::GrundLexSuchen(text);

  const std::string phoneme = text.substr(0, text.size() / 2);
  const lexikon::GrundLexDateien d = lexikon::GrundLexBauen({{text, phoneme}});
  fuzz::DateiSetzen(lexikon::kGrundIndex, d.index);
  fuzz::DateiSetzen(lexikon::kGrundDaten, d.daten);
  lexikon::GrundLexEinrichten();
  const bool speicherbar =
      lexikon::LexBuchstabe(text) != 0 && text.size() <= static_cast<size_t>(lexikon::kLexFeld);
  fuzz::Pruefe(
      lexikon::GrundLexSuchen(text) == (speicherbar ? std::optional(phoneme) : std::nullopt),
      "a stored entry is not found again, or one that cannot be stored is");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  ::unsetenv(lexikon::kGrundSchalter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  Eingabe(daten, groesse);
  return 0;
}
