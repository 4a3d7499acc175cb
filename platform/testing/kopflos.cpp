/*
 * Plays a script of input steps to the program and reads the screen back as text. The chained
 * methods only append to a queue; Pumpe later takes steps from its front and feeds them to the
 * key, mouse and program-key queues, running callbacks on the way. The read-back functions work on
 * the current screen, so a callback can capture it between two inputs.
 */
#include "platform/testing/kopflos.h"

#include <utility>

#include "platform/cp437/cp437.h"
#include "platform/screen/bildschirm.h"

namespace kopflos {
namespace {

// Writes one to three bytes, which is enough because code page 437 has no character above U+FFFF.
// For example 0x81 is U+00FC: 0xC0 | 3 and 0x80 | 0x3C give C3 BC.
void HaengeUtf8An(std::string& aus, uint8_t byte) {
  char32_t z = byte == 0 ? U' ' : cp437::ZuUnicode(byte);
  if (z < 0x80) {
    aus += static_cast<char>(z);
  } else if (z < 0x800) {
    aus += static_cast<char>(0xC0 | (z >> 6));
    aus += static_cast<char>(0x80 | (z & 0x3F));
  } else {
    aus += static_cast<char>(0xE0 | (z >> 12));
    aus += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    aus += static_cast<char>(0x80 | (z & 0x3F));
  }
}

}  // namespace

Kopflos::Kopflos() : vorher_(bild::AktivesFrontend()) { bild::SetzeFrontend(this); }

Kopflos::~Kopflos() {
  // Leaves a front end alone that was made active after this one.
  if (bild::AktivesFrontend() == this) bild::SetzeFrontend(vorher_);
}

Kopflos& Kopflos::Taste(uint8_t code) {
  schritte_.push_back({Schritt::Art::Taste, code, {}, {}});
  return *this;
}

Kopflos& Kopflos::Erweitert(uint8_t scancode) {
  schritte_.push_back({Schritt::Art::Erweitert, scancode, {}, {}});
  return *this;
}

Kopflos& Kopflos::Text(std::string_view utf8) {
  for (char c : cp437::AusUtf8(utf8)) Taste(static_cast<uint8_t>(c));
  return *this;
}

Kopflos& Kopflos::Maus(tasten::MausArt art, tasten::MausTaste taste, int spalte, int zeile) {
  schritte_.push_back({Schritt::Art::Maus, 0, {art, taste, spalte, zeile}, {}});
  return *this;
}

Kopflos& Kopflos::Klick(int spalte, int zeile, tasten::MausTaste taste) {
  Maus(tasten::MausArt::Gedrueckt, taste, spalte, zeile);
  return Maus(tasten::MausArt::Losgelassen, taste, spalte, zeile);
}

Kopflos& Kopflos::Programm(tasten::Programmtaste taste) {
  // The key travels as a byte in code and is cast back in Pumpe.
  schritte_.push_back({Schritt::Art::Programm, static_cast<uint8_t>(taste), {}, {}});
  return *this;
}

Kopflos& Kopflos::Dann(std::function<void()> aufruf) {
  schritte_.push_back({Schritt::Art::Aufruf, 0, {}, std::move(aufruf)});
  return *this;
}

// Feeds at most one input step per call, but runs any callbacks that stand before it. The queues
// are checked again ahead of each step, so input that a callback puts in is taken by the program
// before the script goes on. A callback at the end of the script still runs, and the call then
// returns false.
bool Kopflos::Pumpe(int /*warte_ms*/) {
  ++pumpen_;
  // The queues are looked at directly: TasteWartet would pump again.
  while (!schritte_.empty()) {
    if (!tasten::TastenLeer() || !tasten::MausLeer() || tasten::ProgrammtasteWartet()) return true;
    // Taken off the queue before it runs, so a callback that appends steps or asks for input
    // itself does not meet its own step again.
    Schritt s = std::move(schritte_.front());
    schritte_.pop_front();
    switch (s.art) {
      case Schritt::Art::Aufruf:
        s.aufruf();
        continue;
      case Schritt::Art::Taste:
        tasten::Einspeisen(s.code);
        break;
      case Schritt::Art::Erweitert:
        tasten::EinspeisenErweitert(s.code);
        break;
      case Schritt::Art::Maus:
        tasten::MausEinspeisen(s.maus);
        break;
      case Schritt::Art::Programm:
        tasten::ProgrammtasteEinspeisen(static_cast<tasten::Programmtaste>(s.code));
        break;
    }
    return true;
  }
  return false;
}

std::string ZeileUtf8(int zeile) { return TextBei(1, zeile, bild::kSpalten); }

std::string TextBei(int spalte, int zeile, int laenge) {
  std::string aus;
  for (int s = spalte; s < spalte + laenge; ++s)
    HaengeUtf8An(aus, bild::LiesZelle(s, zeile).zeichen);
  return aus;
}

uint8_t AttributBei(int spalte, int zeile) { return bild::LiesZelle(spalte, zeile).attribut; }

}  // namespace kopflos
