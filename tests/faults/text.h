// An editor text made of the lines given, for the saves of the fault tests.
#pragma once

#include <string>
#include <vector>

#include "editor/text.h"

namespace faults {

inline editor::EdiText TextAus(const std::vector<std::string>& zeilen) {
  editor::EdiText t;
  editor::EdiZeile* letzte = nullptr;
  for (const auto& s : zeilen) {
    editor::EdiZeileEinfuegen(letzte, editor::EdiTextAnlegen(s));
    if (!t.erste) t.erste = letzte;
  }
  return t;
}

}  // namespace faults
