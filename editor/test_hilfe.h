// Shared fixture of the editor's tests: a fresh editor module, screen and
// keyboard, the memory budget back at its size, texts built from lines, and
// a check that every line a test made was released again.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/anzeige.h"
#include "editor/tastencodes.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/screen/frontend.h"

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

// Lines "Zeile 1" to "Zeile n".
inline std::vector<std::string> Nummeriert(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("Zeile " + std::to_string(i));
  return v;
}

// The characters of a window row (1 to 17), trailing blanks removed.
inline std::string Fensterreihe(int reihe) {
  std::string s(bild::ZeilenText(4 + reihe));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Row 4, trailing blanks removed.
inline std::string Statusreihe() {
  std::string s(bild::ZeilenText(4));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Keys as a user presses them, spelled apart from the editor's own names
// (editor/tastencodes.h) so that a wrong code there shows: Ctrl with a
// letter, and Esc.
constexpr uint8_t Strg(char buchstabe) { return static_cast<uint8_t>(buchstabe - '@'); }
constexpr uint8_t kEscTaste = 0x1B;

// Keys for a test of the editor loop. A typed key arrives only when the
// editor waits for input, as from a user who presses the next key after the
// screen settled; a held key arrives also while the editor draws and asks
// whether a key is waiting, as from a fast key repeat.
class Tipper : public bild::Frontend {
 public:
  struct Taste {
    uint8_t code;
    bool erweitert = false;
    bool gehalten = false;
    std::function<void()> aufruf = {};  // a step that runs instead of a key
  };
  Tipper() : vorher_(bild::AktivesFrontend()) { bild::SetzeFrontend(this); }
  ~Tipper() override { bild::SetzeFrontend(vorher_); }
  Tipper& Text(std::string_view cp437) {
    for (char c : cp437) tasten_.push_back({static_cast<uint8_t>(c)});
    return *this;
  }
  Tipper& Code(uint8_t code) {
    tasten_.push_back({code});
    return *this;
  }
  Tipper& Erw(uint8_t scan) {
    tasten_.push_back({scan, true});
    return *this;
  }
  // Each key of a table pressed once, plain or extended as it says.
  Tipper& Tasten(const std::vector<Taste>& tasten) {
    for (const Taste& k : tasten) k.erweitert ? Erw(k.code) : Code(k.code);
    return *this;
  }
  // n presses of a held extended key.
  Tipper& Halten(uint8_t scan, int n) {
    for (int i = 0; i < n; ++i) tasten_.push_back({scan, true, true});
    return *this;
  }
  Tipper& HaltenCode(uint8_t code, int n) {
    for (int i = 0; i < n; ++i) tasten_.push_back({code, false, true});
    return *this;
  }
  // Runs when the editor waits for the next key after the keys before.
  Tipper& Dann(std::function<void()> aufruf) {
    tasten_.push_back({0, false, false, std::move(aufruf)});
    return *this;
  }
  bool Pumpe(int warte_ms) override {
    if (!tasten::TastenLeer()) return true;
    while (!tasten_.empty() && tasten_.front().aufruf && warte_ms > 0) {
      auto aufruf = std::move(tasten_.front().aufruf);
      tasten_.pop_front();
      aufruf();
    }
    if (tasten_.empty()) return false;
    const Taste t = tasten_.front();
    if (t.aufruf) return true;
    if (warte_ms == 0 && !t.gehalten) return true;
    tasten_.pop_front();
    if (t.erweitert) {
      tasten::EinspeisenErweitert(t.code);
    } else {
      tasten::Einspeisen(t.code);
    }
    return true;
  }
  bool Fertig() const { return tasten_.empty(); }

 private:
  std::deque<Taste> tasten_;
  bild::Frontend* vorher_;
};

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
  // Opens the editor's window on t at a position without running the loop.
  void Oeffne(EdiText& t, int zeilennummer = 1, int spalte = 1, int fensterzeile = 1) {
    auto& z = Edi();
    z.text = &t;
    z.zeilennummer = zeilennummer;
    z.spalte = spalte;
    z.fensterzeile = fensterzeile;
    z.breite = 80;
    z.unten = 21;
    z.H = 16;
    EdiFensterEinrichten();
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
