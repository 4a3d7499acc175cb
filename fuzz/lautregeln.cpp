// The letter-to-sound rules on any word, and their phoneme string on to the
// stretch list of word synthesis, as every spoken word goes; also the whole
// word choice (trimming, upper case) with no lexicon present.
#include "speech/lautregeln.h"

#include <string>

#include "fuzz/gemeinsam.h"
#include "sound/wort.h"
#include "speech/wortwahl.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  fuzz::SpracheStarten();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const std::string_view wort(reinterpret_cast<const char*>(daten), groesse);
  const std::string phoneme = speech::LautRegeln(wort);
  const int n = sound::BaueBereichsliste(phoneme);
  fuzz::Pruefe(n >= 0 && n <= sound::kBereicheMax, "stretch list past its end");
  const speech::WortWahl wahl = speech::WaehleWortPhoneme(wort);
  if (!wahl.leer) sound::BaueBereichsliste(wahl.phoneme);
  return 0;
}
