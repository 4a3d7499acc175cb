// Placeholder until the lexicon and the rules are wired in.
#include "sound/wort.h"

namespace sound {
WortWahl WaehleWortPhoneme(std::string_view) { return {}; }
}  // namespace sound
