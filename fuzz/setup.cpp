// SETUP.DAT and LSTPEGEL.DAT as start-up reads them, on any bytes: the
// input is SETUP.DAT, then LSTPEGEL.DAT after kTrenner (a missing part: no
// such file). A SETUP.DAT the parser takes is loaded as start-up loads it,
// and a word is spoken with whatever rate, port, device and bank it set.
#include <string>

#include "app/befehlszeile.h"
#include "fuzz/gemeinsam.h"
#include "platform/spur/spur.h"
#include "speech/wortwahl.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const auto teile = fuzz::Teile(daten, groesse, 2);
  app::SetupWerte werte;
  int zeile = 0;
  const app::SetupStatus status = app::ZerlegeSetup(teile[0].value_or(""), &werte, &zeile);
  fuzz::Pruefe(status == app::SetupStatus::kGelesen || zeile == 2 || zeile == 4,
               "a range error names no number line");
  // A range error ends the program before anything is loaded.
  if (status != app::SetupStatus::kGelesen) return 0;

  fuzz::DateiSetzen("SETUP.DAT", teile[0]);
  fuzz::DateiSetzen("LSTPEGEL.DAT", teile[1]);
  fuzz::SpracheStarten();
  app::LadeSprachEinstellungen();
  speech::SprichWort("ja");
  return 0;
}
