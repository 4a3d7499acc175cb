/*
 * Turns the raw mouse and key queues into single event records, at once or after waiting. EvtLesen
 * stamps time, shift state and mouse state into a cleared record, then takes at most one entry,
 * from the mouse queue if it has one, else from the key queue. WarteEreignis repeats that read
 * until a kind other than 0 comes; the menu loop and the error box run on it.
 */
#include "toolbox/ereignis.h"

#include "platform/dos/dos.h"
#include "platform/screen/frontend.h"
#include "toolbox/intern.h"

namespace toolbox {
namespace {

uint8_t Knoepfe(const tasten::MausStand& stand) {
  return static_cast<uint8_t>((stand.links ? knopf::Links : 0) |
                              (stand.rechts ? knopf::Rechts : 0));
}

int MausArt(const tasten::MausEreignis& m, uint8_t knoepfe) {
  switch (m.art) {
    case tasten::MausArt::Bewegt:
      return evt::MausBewegt;
    case tasten::MausArt::Gedrueckt:
      // knoepfe is the state after the event, so the second press of a chord arrives with both
      // bits set (1 | 2 = 3) and counts as both buttons, whichever came last.
      if (knoepfe == (knopf::Links | knopf::Rechts)) return evt::BeideGedrueckt;
      return m.taste == tasten::MausTaste::Rechts ? evt::RechtsGedrueckt : evt::LinksGedrueckt;
    case tasten::MausArt::Losgelassen:
      // Releasing one button while the other is still down ends a chord.
      if (knoepfe != 0) return evt::BeideLos;
      return m.taste == tasten::MausTaste::Rechts ? evt::RechtsLos : evt::LinksLos;
  }
  return evt::Kein;
}

}  // namespace

void EvtLesen(Ereignis& e) {
  e = Ereignis{};
  e.ticks = dos::Ticks();
  e.umschalt = tasten::Umschaltstatus();
  auto stand = tasten::Maus();
  e.spalte = stand.spalte;
  e.zeile = stand.zeile;
  e.knoepfe = Knoepfe(stand);
  if (tasten::MausWartet()) {
    const auto m = tasten::LiesMaus();
    stand = tasten::Maus();
    e.spalte = stand.spalte;
    e.zeile = stand.zeile;
    e.knoepfe = Knoepfe(stand);
    e.art = MausArt(m, e.knoepfe);
    intern::ZeigerNachfuehren();
    return;
  }
  if (tasten::TasteWartet()) {
    const uint8_t c = tasten::LiesTaste();
    // A zero byte announces a scan code in the next one: F2 comes as 0, 60 and becomes 256 + 60 =
    // 316.
    if (c == 0) {
      const uint8_t scan = tasten::TasteWartet() ? tasten::LiesTaste() : 0;
      e.taste = static_cast<uint16_t>(taste::Erw + scan);
    } else {
      e.taste = c;
    }
    e.art = evt::Taste;
  }
}

void EvtLeerlauf() {
  // Without a front end nothing can arrive; the short sleep keeps a polling
  // loop from spinning.
  if (!tasten::WarteAufEingabe(50) && !bild::AktivesFrontend()) dos::Schlafe(10);
}

// Each table row is a run of neighbouring scan codes, so the offset into the run picks the letter:
// 301 gives scan 45, row 44 to 50, index 1, 'X'.
uint8_t AltBuchstabe(uint16_t code) {
  static constexpr struct {
    uint8_t von, bis;
    const char* buchstaben;
  } kReihen[] = {
      {16, 25, "QWERTYUIOP"}, {30, 38, "ASDFGHJKL"}, {44, 50, "ZXCVBNM"}, {120, 129, "1234567890"}};
  if (code < taste::Erw) return 0;
  const int scan = code - taste::Erw;
  for (const auto& r : kReihen) {
    if (scan >= r.von && scan <= r.bis) return static_cast<uint8_t>(r.buchstaben[scan - r.von]);
  }
  return 0;
}

namespace intern {

void WarteEreignis(Ereignis& e) {
  for (;;) {
    EvtLesen(e);
    if (e.art != evt::Kein) return;
    if (tasten::WarteAufEingabe(50)) continue;
    // No input will come: the key read answers Esc (and counts it).
    e.art = evt::Taste;
    e.taste = tasten::LiesTaste();
    return;
  }
}

}  // namespace intern
}  // namespace toolbox
