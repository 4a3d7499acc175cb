// The line speaker on any line of 0..255 bytes: the first token, then the
// whole line spoken into the trace and the silent sink.
#include "speech/zeile.h"

#include <string>

#include "fuzz/gemeinsam.h"
#include "platform/spur/spur.h"

namespace {
std::string spur_text;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // No lexicon in this directory: every word goes through the rules.
  fuzz::EigenerOrdner(argc, argv);
  fuzz::SpracheStarten();
  spur::Mitschneiden(&spur_text);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const std::string_view zeile(reinterpret_cast<const char*>(daten), groesse > 255 ? 255 : groesse);
  spur_text.clear();
  speech::WortAbtrennen(zeile);
  speech::SprichZeile(zeile);
  return 0;
}
