// The word at the cursor and spelling with any column: the first two bytes
// are the column (signed, little-endian), the rest the line (at most 255
// bytes). The word at the cursor is always a piece of the line.
#include "speech/buchstabiere.h"

#include <string>

#include "fuzz/gemeinsam.h"
#include "platform/spur/spur.h"
#include "speech/zeile.h"

namespace {
std::string spur_text;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  fuzz::SpracheStarten();
  spur::Mitschneiden(&spur_text);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse < 2) return 0;
  const int spalte = static_cast<int16_t>(daten[0] | (daten[1] << 8));
  const std::string_view zeile(reinterpret_cast<const char*>(daten) + 2,
                               groesse - 2 > 255 ? 255 : groesse - 2);
  spur_text.clear();
  const std::string wort = speech::WortAnCursor(zeile, spalte);
  fuzz::Pruefe(zeile.find(wort) != std::string_view::npos, "word at the cursor not in the line");
  speech::Buchstabiere(zeile, spalte);
  speech::BuchstabiereWort(zeile, spalte);
  return 0;
}
