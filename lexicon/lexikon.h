// The pronunciation lexicon: LX.PDF (62-byte records grouped by initial
// letter) and LX.IDX (26 group ends), in the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexikon {

struct LexEintrag {
  std::string text;     // at most 30 characters
  std::string phoneme;  // at most 30 characters
};

void LexIndexLaden();
void LexIndexSchreiben();
// The phoneme string for the text, or "INDEX ERROR", "FILE ERROR", "NOT FOUND".
std::string LexSuchen(std::string_view text);
void LexEintragen(const LexEintrag& eintrag);
int16_t LexZuletzt();

}  // namespace lexikon
