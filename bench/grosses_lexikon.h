// A full lexicon of 32767 records (or as many as asked for) for the
// benchmarks: the S group holds 5000 records, the other 25 letters share the
// rest. Every record "?ortN"
// says "vort", so the last of the S group is "Sort4999".
#pragma once

#include <cstdint>
#include <string>

#include "lexicon/lexikon.h"
#include "platform/dos/dateien.h"

namespace bench {

// Writes LX.PDF and LX.IDX where the lexicon lies; false when a file could
// not be written.
inline bool GrossesLexikonSchreiben(int gesamt = lexikon::kLexHoechstens) {
  constexpr int kGross = 5000;
  std::string daten, index(104, '\0');
  int32_t bis = 0;
  int rest = gesamt - kGross;
  for (int l = 1; l <= 26; ++l) {
    const char buchstabe = static_cast<char>('A' + l - 1);
    // the letters from this one on that share the rest (S has its own)
    const int teilen = 27 - l - (l < 19 ? 1 : 0);
    const int n = buchstabe == 'S' ? kGross : rest / teilen;
    if (buchstabe != 'S') rest -= n;
    for (int r = 0; r < n; ++r) {
      std::string satz(62, '\0');
      const std::string text = std::string(1, buchstabe) + "ort" + std::to_string(r);
      satz[0] = static_cast<char>(text.size());
      satz.replace(1, text.size(), text);
      satz[31] = 4;
      satz.replace(32, 4, "vort");
      daten += satz;
    }
    bis += n;
    for (int k = 0; k < 4; ++k) index[(l - 1) * 4 + k] = static_cast<char>(bis >> (8 * k) & 0xFF);
  }
  return bis == gesamt && dos::SchreibeDateiAtomar(lexikon::LexPfad(lexikon::kLexDaten), daten) &&
         dos::SchreibeDateiAtomar(lexikon::LexPfad(lexikon::kLexIndexDatei), index);
}

}  // namespace bench
