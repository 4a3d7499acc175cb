// Placeholder until number expansion lands.
#include "speech/zahlen.h"
namespace speech {
std::string ZahlZuPhonemen(std::string_view) { return {}; }
}  // namespace speech
