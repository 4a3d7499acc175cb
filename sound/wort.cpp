// Placeholder until word synthesis lands.
#include "sound/wort.h"

namespace sound {
void SprichWort(std::string_view) {}
void SprichPhoneme(std::string_view) {}
std::string WortPhoneme(std::string_view) { return {}; }
}  // namespace sound
