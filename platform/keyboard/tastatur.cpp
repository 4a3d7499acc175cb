/*
 * Queues key bytes, mouse events and program keys, and hands them out in the order they arrived.
 * Input enters through the feeding functions; the reading side pumps the active front end when its
 * queue is empty, and WarteAufEingabe pumps once if nothing awaited is there. Program keys are not
 * returned to a reader: WarteAufEingabe passes them to the installed handler. The queues are plain
 * shared state without a lock.
 */
#include "platform/keyboard/tastatur.h"

#include <deque>
#include <utility>

#include "platform/screen/frontend.h"

namespace tasten {
namespace {

struct TastaturZustand {
  std::deque<uint8_t> tasten;
  std::deque<Programmtaste> programm;
  bool programm_laeuft = false;
  std::deque<MausEreignis> maus;
  MausStand stand;
  uint8_t umschalt = 0;
  int leer_gelesen = 0;
};
TastaturZustand z;
Programmtastenfunktion programmtasten;

bool Pumpe(int warte_ms) {
  auto* fe = bild::AktivesFrontend();
  return fe && fe->Pumpe(warte_ms);
}

bool Wartet(Erwartet was) {
  return (was != Erwartet::Maus && !z.tasten.empty()) ||
         (was != Erwartet::Taste && !z.maus.empty());
}

// A handler that itself waits for input comes back here; the flag makes that inner call return,
// and the outer loop runs whatever was queued meanwhile. Without a handler the keys are dropped.
void ProgrammtastenAusfuehren() {
  if (z.programm_laeuft) return;
  while (!z.programm.empty()) {
    const Programmtaste t = z.programm.front();
    z.programm.pop_front();
    if (!programmtasten) continue;
    // A copy, so the handler may install another one while it runs.
    const Programmtastenfunktion f = programmtasten;
    z.programm_laeuft = true;
    f(t);
    z.programm_laeuft = false;
  }
}

}  // namespace

// A front end may deliver its last input and report the end in one call, so
// what it delivered still counts.
bool WarteAufEingabe(int warte_ms, Erwartet was) {
  ProgrammtastenAusfuehren();
  if (Wartet(was)) return true;
  const bool weiter = Pumpe(warte_ms);
  ProgrammtastenAusfuehren();
  return weiter || Wartet(was);
}

bool TasteWartet() {
  if (z.tasten.empty()) Pumpe(0);
  return !z.tasten.empty();
}

uint8_t LiesTaste() {
  while (z.tasten.empty()) {
    // False means the front end has ended, or there is none, and no key is left; returning 27
    // keeps the caller from waiting for ever.
    if (!WarteAufEingabe(50, Erwartet::Taste)) {
      ++z.leer_gelesen;
      return 27;
    }
  }
  const uint8_t code = z.tasten.front();
  z.tasten.pop_front();
  return code;
}

void TastenVerwerfen() {
  // Fetches what the front end still holds first, so that it is discarded too.
  Pumpe(0);
  z.tasten.clear();
}

uint8_t Umschaltstatus() { return z.umschalt; }
void SetzeUmschaltstatus(uint8_t flags) { z.umschalt = flags; }

void Einspeisen(uint8_t code) { z.tasten.push_back(code); }

void EinspeisenErweitert(uint8_t scancode) {
  // Takes two LiesTaste calls to read: first 0, then the scan code.
  z.tasten.push_back(0);
  z.tasten.push_back(scancode);
}

void EinspeisenText(std::string_view cp437) {
  for (char c : cp437) z.tasten.push_back(static_cast<uint8_t>(c));
}

int LeerGelesen() { return z.leer_gelesen; }
bool TastenLeer() { return z.tasten.empty(); }

bool MausWartet() {
  if (z.maus.empty()) Pumpe(0);
  return !z.maus.empty();
}

MausEreignis LiesMaus() {
  if (z.maus.empty())
    return MausEreignis{MausArt::Bewegt, MausTaste::Keine, z.stand.spalte, z.stand.zeile};
  MausEreignis e = z.maus.front();
  z.maus.pop_front();
  z.stand.spalte = e.spalte;
  z.stand.zeile = e.zeile;
  const bool gedrueckt = e.art == MausArt::Gedrueckt;
  // A move leaves the button state as it was.
  if (e.art != MausArt::Bewegt) {
    if (e.taste == MausTaste::Links) z.stand.links = gedrueckt;
    if (e.taste == MausTaste::Rechts) z.stand.rechts = gedrueckt;
  }
  return e;
}

void MausEinspeisen(const MausEreignis& ereignis) { z.maus.push_back(ereignis); }

MausStand Maus() { return z.stand; }
bool MausLeer() { return z.maus.empty(); }

void ProgrammtasteEinspeisen(Programmtaste taste) { z.programm.push_back(taste); }
bool ProgrammtasteWartet() { return !z.programm.empty(); }
void SetzeProgrammtasten(Programmtastenfunktion funktion) { programmtasten = std::move(funktion); }

bool TasteAngekommen(bool nachfragen) {
  if (!z.tasten.empty() || !z.programm.empty()) return true;
  if (!nachfragen) return false;
  Pumpe(0);
  return !z.tasten.empty() || !z.programm.empty();
}

// The handler is kept outside z and so survives the reset.
void TastaturZuruecksetzen() { z = TastaturZustand{}; }

}  // namespace tasten
