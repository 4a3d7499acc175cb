// Placeholder until the line speaker lands.
#include "speech/zeile.h"
namespace speech {
void SprichZeile(std::string_view) {}
std::string WortAbtrennen(std::string_view) { return {}; }
std::string WortAnCursor(std::string_view, int) { return {}; }
void SprichDatei(const std::string&) {}
bool DateiExistiert(const std::string&) { return false; }
}  // namespace speech
