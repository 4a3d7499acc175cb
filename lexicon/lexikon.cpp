// Placeholder until the lexicon files land.
#include "lexicon/lexikon.h"
namespace lexikon {
void LexIndexLaden() {}
void LexIndexSchreiben() {}
std::string LexSuchen(std::string_view) { return "FILE ERROR"; }
void LexEintragen(const LexEintrag&) {}
int16_t LexZuletzt() { return 0; }
}  // namespace lexikon
