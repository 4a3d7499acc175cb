// Shared fixture of the editor's tests: a fresh editor module, screen and
// keyboard, the memory budget back at its size, texts built from lines, and
// a check that every line a test made was released again.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/text.h"
#include "editor/zustand.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"

namespace editor {

inline EdiText TextAus(const std::vector<std::string>& zeilen) {
  EdiText t;
  EdiZeile* letzte = nullptr;
  for (const auto& s : zeilen) {
    EdiZeileEinfuegen(letzte, EdiTextAnlegen(s));
    if (!t.erste) t.erste = letzte;
  }
  return t;
}

inline std::vector<std::string> Zeilen(const EdiText& t) {
  std::vector<std::string> v;
  for (const EdiZeile* z = t.erste; z; z = z->naechste) v.emplace_back(EdiZeilenText(z));
  return v;
}

// Lines also checked backwards, so a broken Previous link shows.
inline bool VerkettungStimmt(const EdiText& t) {
  const EdiZeile* vorige = nullptr;
  for (const EdiZeile* z = t.erste; z; z = z->naechste) {
    if (z->vorige != vorige) return false;
    vorige = z;
  }
  return true;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(EdiZeilenAnzahl(), 0);
    Budget(16ull * 1024 * 1024);
    EdiEinrichten();
    tasten::TastaturZuruecksetzen();
    bild::BildZuruecksetzen();
  }
  void TearDown() override {
    for (auto& t : texte_) EdiTextFreigeben(t);
    EXPECT_EQ(EdiZeilenAnzahl(), 0) << "lines left unreleased";
    EXPECT_EQ(dos::FreierSpeicher(), budget_) << "memory left counted";
    dos::SetzeSpeicherBudget(16ull * 1024 * 1024);
  }
  // A memory budget for the test; set it before the test makes lines.
  void Budget(uint64_t bytes) {
    budget_ = bytes;
    dos::SetzeSpeicherBudget(bytes);
  }
  // A text owned by the fixture, released at the end of the test.
  EdiText& Text(const std::vector<std::string>& zeilen = {}) {
    texte_.push_back(TextAus(zeilen));
    return texte_.back();
  }

 private:
  std::deque<EdiText> texte_;
  uint64_t budget_ = 0;
};

}  // namespace editor
