// Placeholder until the letter-to-sound rules land.
#include "speech/lautregeln.h"
namespace speech {
std::string LautRegeln(std::string_view) { return {}; }
}  // namespace speech
