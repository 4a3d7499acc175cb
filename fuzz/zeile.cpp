// The line speaker on any line of 0..255 bytes: the first token, then the
// whole line spoken into the trace and the silent sink, with a few words
// in the lexicon. Any input at all, cut into lines for --say, gives lines
// that fit and hold it whole, and its words without speaking.
#include "speech/zeile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "fuzz/gemeinsam.h"
#include "lexicon/lexikon.h"
#include "platform/spur/spur.h"

namespace {
std::string spur_text;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  fuzz::SpracheStarten();
  // A small lexicon, so that words are spoken from it as well as by the rules.
  lexikon::LexEinrichten();
  lexikon::LexEintragenAlle({{"Hallo", "halo:"}, {"Welt", "velt"}, {"DM", "de:m"}, {"z", "tset"}});
  spur::Mitschneiden(&spur_text);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const std::string_view zeile(reinterpret_cast<const char*>(daten), groesse > 255 ? 255 : groesse);
  spur_text.clear();
  speech::WortAbtrennen(zeile);
  speech::SprichZeile(zeile);

  const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
  speech::ZeilenWoerter(text);
  std::string zusammen;
  for (const std::string& z : speech::InZeilen(text)) {
    if (z.size() > 255 || (!zusammen.empty() && !z.empty() && z.front() == ';')) std::abort();
    zusammen += z;
  }
  if (zusammen !=
      text.substr(
          0, !text.empty() && text.front() == ';' ? std::min<size_t>(groesse, 255) : groesse)) {
    std::abort();
  }
  return 0;
}
