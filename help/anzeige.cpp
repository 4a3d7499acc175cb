/*
 * Shields the help windows from the mouse pointer, turns keys and mouse input into one stream of
 * events, and draws a message box of its own. Pointer, tone and box go through the hooks in Hlp()
 * when these are set; without them the pointer calls do nothing, and tone and box fall back to the
 * code here. Reading an event redraws the pointer, so drawing code hides it first and leaves the
 * redrawing to the next wait.
 */
#include "help/anzeige.h"

#include <algorithm>
#include <vector>

#include "help/hilfe.h"
#include "platform/cp437/cp437.h"
#include "platform/pc/ton.h"

namespace hilfe {

// The pointer is hidden before the cells are copied (the initialisers run
// in the order of the members).
Bildsicherung::Bildsicherung() : zeiger_(ZeigerVerbergen()), alt_(bild::BildSichern()) {}

Bildsicherung::~Bildsicherung() {
  // Whatever the windows on top left drawn of the pointer goes with them.
  ZeigerVerbergen();
  // The cells go back before the pointer is drawn; the other way round, the old cells would
  // overwrite it.
  bild::BildZurueck(alt_);
  if (zeiger_) ZeigerNachfuehren();
}

bool ZeigerVerbergen() {
  const auto& z = Hlp().zeiger;
  return z.verbergen && z.verbergen();
}

void ZeigerNachfuehren() {
  const auto& z = Hlp().zeiger;
  if (z.nachfuehren) z.nachfuehren();
}

Ereignis NaechstesEreignis() {
  Ereignis e;
  ZeigerNachfuehren();
  for (;;) {
    if (tasten::TasteWartet()) break;
    if (tasten::MausWartet()) {
      e.ist_maus = true;
      e.maus = tasten::LiesMaus();
      ZeigerNachfuehren();
      return e;
    }
    if (!tasten::WarteAufEingabe(50)) break;  // nothing will come: LiesTaste gives Esc
  }
  const uint8_t code = tasten::LiesTaste();
  e.taste = code;
  // Code 0 announces a second read, the scan code: 72 becomes 256 + 72 = 328, clear of the
  // character codes up to 255.
  if (code == 0) e.taste = Erweitert(tasten::LiesTaste());
  return e;
}

// Mouse events read while the button is down are discarded; keys are not read here.
void WarteAufLoslassen() {
  while (tasten::Maus().links) {
    if (tasten::MausWartet()) {
      tasten::LiesMaus();
      ZeigerNachfuehren();
    } else if (!tasten::WarteAufEingabe(10, tasten::Erwartet::Maus)) {
      return;
    }
  }
}

void Warnton() {
  if (Hlp().warnton) {
    Hlp().warnton();
  } else {
    pc::Warnton(1000, 200);
  }
}

std::string Cp(std::string_view utf8) { return cp437::AusUtf8(utf8); }

void Meldung(std::string_view text, int art) {
  if (Hlp().meldung) {
    Hlp().meldung(text, art);
  } else {
    EigeneMeldung(text, art);
  }
}

// Three lines give a height of 7: frame, three text rows, a blank row, the button at zeile + 5,
// frame.
void EigeneMeldung(std::string_view text, int art) {
  std::vector<std::string_view> zeilen;
  for (size_t anfang = 0;;) {
    const size_t ende = text.find('\r', anfang);
    zeilen.push_back(text.substr(anfang, ende == std::string_view::npos ? ende : ende - anfang));
    if (ende == std::string_view::npos) break;
    anfang = ende + 1;
  }
  // Converted before it is measured, since a code page 437 byte is one cell: 11 here, against 15
  // bytes in UTF-8.
  const std::string knopf = Cp("<─┘=Eingabe");
  size_t breit = knopf.size();
  for (auto z : zeilen) breit = std::max(breit, z.size());
  const int breite = static_cast<int>(std::min<size_t>(breit + 4, bild::kSpalten - 2));
  const int hoehe = std::min(static_cast<int>(zeilen.size()) + 4, bild::kZeilen - 2);
  const int spalte = (bild::kSpalten - breite) / 2 + 1;
  const int zeile = (bild::kZeilen - hoehe) / 2 + 1;
  const uint8_t farbe = art == 0 ? 0x70 : 0x4F;

  // Saved before the cursor goes off and the box is drawn, so both returns below restore cells and
  // cursor.
  Bildsicherung sicherung;
  bild::Bild().form = bild::CursorForm::Aus;
  bild::Flaeche(spalte, zeile, breite, hoehe, ' ', farbe);
  bild::Rahmen(spalte, zeile, breite, hoehe, true, farbe);
  const int rechts = spalte + breite - 2;
  for (size_t i = 0; i < zeilen.size() && static_cast<int>(i) < hoehe - 4; ++i) {
    bild::SchreibeText(spalte + 2, zeile + 1 + static_cast<int>(i), zeilen[i], farbe, rechts);
  }
  const int knopf_spalte = spalte + (breite - static_cast<int>(knopf.size())) / 2;
  const int knopf_zeile = zeile + hoehe - 2;
  bild::SchreibeText(knopf_spalte, knopf_zeile, knopf, farbe, rechts);
  for (;;) {
    const Ereignis e = NaechstesEreignis();
    if (!e.ist_maus) {
      // Esc must end the box too: it is what NaechstesEreignis gives when input has run out, and
      // the loop would otherwise spin.
      if (e.taste == kTasteEingabe || e.taste == kTasteEsc) return;
      continue;
    }
    if (e.maus.art == tasten::MausArt::Gedrueckt && e.maus.taste == tasten::MausTaste::Links &&
        e.maus.zeile == knopf_zeile && e.maus.spalte >= knopf_spalte &&
        e.maus.spalte < knopf_spalte + static_cast<int>(knopf.size())) {
      WarteAufLoslassen();
      return;
    }
  }
}

}  // namespace hilfe
