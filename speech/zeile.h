// The line speaker: the one entry through which text is spoken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace speech {

void SprichZeile(std::string_view zeile);
std::string WortAbtrennen(std::string_view zeile);
std::string WortAnCursor(std::string_view zeile, int spalte);
void SprichDatei(const std::string& name);
bool DateiExistiert(const std::string& name);

}  // namespace speech
