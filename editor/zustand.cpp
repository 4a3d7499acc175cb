/*
 * Holds the editor's single state object and moves the edited line between its stored record and
 * the line buffer. Loading copies the stored text; saving trims the buffer and writes back only a
 * difference. Source lines noted for foreign characters are dropped by both. The default hooks
 * show their text on row 1 and wait for a key.
 */
#include "editor/zustand.h"

#include "editor/tastencodes.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"

namespace editor {
namespace {

EdiZustand zustand;

void ZeigeAufZeileEins(std::string_view text) {
  bild::GeheZu(1, 1);
  bild::SetzeTextAttribut(farbe::Hell);
  // One column stays free, so the cursor is still on row 1 when the rest is cleared.
  bild::Schreibe(text.substr(0, bild::kSpalten - 1));
  bild::LoescheZeilenrest();
  bild::SetzeTextAttribut(farbe::Gedaempft);
}

void RaeumeZeileEins() {
  bild::GeheZu(1, 1);
  bild::LoescheZeilenrest();
}

// Until the program brings its message box: the text on the prompt line,
// gone with the next key.
void StandardMeldung(std::string_view text, int /*art*/) {
  ZeigeAufZeileEins(text);
  tasten::LiesTaste();
  RaeumeZeileEins();
}

bool StandardFrage(std::string_view frage) {
  ZeigeAufZeileEins(frage);
  uint8_t t;
  do {
    t = tasten::LiesTaste();
    // Folds case: 'j' (106) becomes 'J' (74). Esc also ends the loop and counts as no.
    if (t >= 'a' && t <= 'z') t = static_cast<uint8_t>(t - 32);
  } while (t != 'J' && t != 'N' && t != kEsc);
  RaeumeZeileEins();
  return t == 'J';
}

}  // namespace

EdiZustand& Edi() { return zustand; }

void OhneEndblanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

void EdiZeileSichern() {
  auto& z = zustand;
  OhneEndblanks(z.EdiZeilenpuffer);
  if (z.aktuelle && EdiZeilenText(z.aktuelle) != z.EdiZeilenpuffer) {
    std::vector<cp437::Vorlage> weitere;
    for (const EdiVorlage& v : z.puffer_vorlagen) weitere.push_back(v.Sicht());
    EdiZeileSetzen(z.aktuelle, z.EdiZeilenpuffer, weitere);
  }
  // Cleared only after storing, because the views in weitere are taken from these entries.
  z.puffer_vorlagen.clear();
}

void EdiPufferLaden() {
  zustand.EdiZeilenpuffer = std::string(EdiZeilenText(zustand.aktuelle));
  zustand.puffer_vorlagen.clear();
}

void EdiPufferVorlage(const EdiZeile* zeile) {
  if (zeile && zeile->roh) zustand.puffer_vorlagen.push_back(EdiVorlageKopie(zeile));
}

std::vector<cp437::Vorlage> EdiPufferHerkunft() {
  std::vector<cp437::Vorlage> v{EdiVorlageVon(zustand.aktuelle)};
  for (const EdiVorlage& p : zustand.puffer_vorlagen) v.push_back(p.Sicht());
  return v;
}

void EdiEinrichten() {
  // The count survives the reset, since line records already allocated are not freed here.
  const int zeilen = zustand.zeilen;
  zustand = EdiZustand{};
  zustand.zeilen = zeilen;
  zustand.meldung = StandardMeldung;
  zustand.frage = StandardFrage;
}

}  // namespace editor
