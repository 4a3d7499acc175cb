// Placeholder until spelling lands.
#include "speech/buchstabiere.h"
namespace speech {
void Buchstabiere(std::string_view, int) {}
void BuchstabiereWort(std::string_view, int) {}
}  // namespace speech
