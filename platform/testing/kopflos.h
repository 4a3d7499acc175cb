// The headless front end for tests: input comes from a script of steps (keys,
// mouse events, callbacks), the screen is read back cell by cell. Each Pumpe
// moves one step of input into the queues once the program has taken what
// came before, so a callback step sees the screen exactly as it was when the
// program asked for its next input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/keyboard/tastatur.h"
#include "platform/screen/frontend.h"

namespace kopflos {

class Kopflos : public bild::Frontend {
 public:
  // Makes itself the active front end; the destructor gives the old one back.
  Kopflos();
  ~Kopflos() override;
  Kopflos(const Kopflos&) = delete;
  Kopflos& operator=(const Kopflos&) = delete;

  // Script steps, taken in order. Each returns *this so steps chain.
  Kopflos& Taste(uint8_t code);          // one character code
  Kopflos& Erweitert(uint8_t scancode);  // 0, then the scan code
  // UTF-8 text, one key per character (converted to code page 437).
  Kopflos& Text(std::string_view utf8);
  Kopflos& Maus(tasten::MausArt art, tasten::MausTaste taste, int spalte, int zeile);
  // A press and a release at one cell.
  Kopflos& Klick(int spalte, int zeile, tasten::MausTaste taste = tasten::MausTaste::Links);
  // One of the program's own keys (Ctrl+Alt+S and the like).
  Kopflos& Programm(tasten::Programmtaste taste);
  // Runs when the program asks for input after the steps before were taken.
  Kopflos& Dann(std::function<void()> aufruf);

  // Feeds the next step when both queues are empty. False once the script
  // has run out (the program then reads Esc).
  bool Pumpe(int warte_ms) override;
  void Verlassen() override { ++verlassen_; }
  void Zurueckkehren() override { ++zurueckgekehrt_; }

  // Steps left, Pumpe calls, and how often the program left full-screen mode.
  bool Fertig() const { return schritte_.empty(); }
  int Pumpen() const { return pumpen_; }
  int VerlassenAnzahl() const { return verlassen_; }
  int ZurueckgekehrtAnzahl() const { return zurueckgekehrt_; }

 private:
  struct Schritt {
    enum class Art { Taste, Erweitert, Maus, Programm, Aufruf } art;
    uint8_t code = 0;
    tasten::MausEreignis maus;
    std::function<void()> aufruf;
  };
  std::deque<Schritt> schritte_;
  bild::Frontend* vorher_;
  int pumpen_ = 0;
  int verlassen_ = 0;
  int zurueckgekehrt_ = 0;
};

// A row of the screen as UTF-8, code page 437 glyphs as the terminal shows
// them (byte 0 as blank). Trailing blanks are kept: the row is 80 characters.
std::string ZeileUtf8(int zeile);
// Part of a row as UTF-8: laenge cells from spalte.
std::string TextBei(int spalte, int zeile, int laenge);
// The attribute byte of a cell.
uint8_t AttributBei(int spalte, int zeile);

}  // namespace kopflos
