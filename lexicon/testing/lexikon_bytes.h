// Byte builders for tests of the lexicon files: records of LX.PDF, the index
// LX.IDX, and reading a file back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/dos/dateien.h"

namespace lexikon::pruefung {

// One record as it stands in LX.PDF (unused bytes are written as zeros).
inline std::string Satz(const std::string& text, const std::string& phoneme) {
  std::string s(62, '\0');
  s[0] = static_cast<char>(text.size());
  s.replace(1, text.size(), text);
  s[31] = static_cast<char>(phoneme.size());
  s.replace(32, phoneme.size(), phoneme);
  return s;
}

// LX.IDX with the given entries (letter 1..26, value); all others 0.
inline std::string Index(std::initializer_list<std::pair<int, int32_t>> eintraege) {
  std::string b(104, '\0');
  for (auto [l, v] : eintraege) {
    for (int k = 0; k < 4; ++k) {
      b[(l - 1) * 4 + k] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * k) & 0xFF);
    }
  }
  return b;
}

// The file's bytes, or "<fehlt>" when it cannot be read.
inline std::string Datei(const char* name) {
  std::string inhalt;
  if (!dos::LiesDatei(name, &inhalt)) return "<fehlt>";
  return inhalt;
}

}  // namespace lexikon::pruefung
