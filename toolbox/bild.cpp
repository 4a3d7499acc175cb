/*
 * Writes text, fills, colour runs and frames to the screen and keeps the text cursor and the mouse
 * pointer. The pointer is an ordinary screen cell: ZeigerZeigen saves the cell it covers and draws
 * over it, ZeigerVerbergen puts that cell back, and ZeigerNachfuehren does both when the mouse has
 * moved. Whether cursor and pointer are wanted, the remembered shape and the covered cell all
 * stand in the shared Toolbox record, so calls from different dialogs act on one state.
 */
#include "toolbox/bild.h"

#include "platform/keyboard/tastatur.h"
#include "platform/pc/ton.h"
#include "platform/screen/bildschirm.h"
#include "platform/screen/zeichnen.h"
#include "toolbox/intern.h"
#include "toolbox/toolbox.h"

namespace toolbox {
namespace {

constexpr uint8_t kZeigerZeichen = 0xB2;

bild::Zelle ZeigerZelle() {
  return bild::Zelle{kZeigerZeichen, static_cast<uint8_t>(bild::Bild().monochrom ? 0x0C : 0x04)};
}

}  // namespace

void BldText(int spalte, int zeile, std::string_view text) {
  for (char c : text) bild::SetzeZeichen(spalte++, zeile, static_cast<uint8_t>(c));
}

void BldText(int spalte, int zeile, std::string_view text, uint8_t attribut) {
  bild::SchreibeText(spalte, zeile, text, attribut);
}

void BldFuellen(int spalte, int zeile, int breite, uint8_t zeichen) {
  for (int i = 0; i < breite; ++i) bild::SetzeZeichen(spalte + i, zeile, zeichen);
}

void BldFuellen(int spalte, int zeile, int breite, uint8_t zeichen, uint8_t attribut) {
  bild::Flaeche(spalte, zeile, breite, 1, zeichen, attribut);
}

void BldAttribut(int spalte, int zeile, int breite, uint8_t attribut) {
  for (int i = 0; i < breite; ++i) bild::SetzeAttribut(spalte + i, zeile, attribut);
}

void BldRahmen(int spalte, int zeile, int breite, int hoehe, bool doppelt, uint8_t attribut) {
  if (breite < 2 || hoehe < 2) return;
  bild::Rahmen(spalte, zeile, breite, hoehe, doppelt, attribut);
}

std::string GrossSchrift(std::string_view text) {
  std::string gross(text);
  for (char& c : gross) {
    // Taken once from the unchanged byte, so a letter turned into a capital is not tested again as
    // its new value: 'a' (97) becomes 'A' (65).
    const auto b = static_cast<uint8_t>(c);
    if (b >= 'a' && b <= 'z') c = static_cast<char>(b - 32);
    if (b == 0x84) c = static_cast<char>(0x8E);  // ä
    if (b == 0x94) c = static_cast<char>(0x99);  // ö
    if (b == 0x81) c = static_cast<char>(0x9A);  // ü
  }
  return gross;
}

bool CursorAus() {
  auto& t = Toolbox();
  const bool vorher = t.cursor_an;
  // The shape is remembered only from a visible cursor; a second CursorAus in a row therefore
  // cannot overwrite it with Aus.
  if (t.cursor_an && bild::Bild().form != bild::CursorForm::Aus) t.cursor_form = bild::Bild().form;
  t.cursor_an = false;
  bild::SetzeCursorForm(bild::CursorForm::Aus);
  return vorher;
}

bool CursorEin() {
  auto& t = Toolbox();
  const bool vorher = t.cursor_an;
  if (!t.cursor_an) {
    t.cursor_an = true;
    bild::SetzeCursorForm(t.cursor_form == bild::CursorForm::Aus ? bild::CursorForm::Unterstrich
                                                                 : t.cursor_form);
  }
  return vorher;
}

bool MausAus() {
  auto& t = Toolbox();
  const bool vorher = t.maus_an;
  intern::ZeigerVerbergen();
  t.maus_an = false;
  return vorher;
}

bool MausEin() {
  auto& t = Toolbox();
  const bool vorher = t.maus_an;
  // The flag has to be set first, since ZeigerZeigen does nothing while maus_an is false.
  t.maus_an = true;
  intern::ZeigerZeigen();
  return vorher;
}

void Warnton() {
  const auto& k = Toolbox().kfg;
  if (k.ton_an) pc::Warnton(k.ton_hz, k.ton_ms);
}

namespace intern {

void ZeigerVerbergen() {
  auto& t = Toolbox();
  if (!t.zeiger_gezeichnet) return;
  // A write over the pointer's cell has already replaced it; then the cell
  // keeps what was written.
  if (bild::LiesZelle(t.zeiger_spalte, t.zeiger_zeile) == ZeigerZelle()) {
    bild::SetzeZelle(t.zeiger_spalte, t.zeiger_zeile, t.unter_zeiger.zeichen,
                     t.unter_zeiger.attribut);
  }
  t.zeiger_gezeichnet = false;
}

void ZeigerZeigen() {
  auto& t = Toolbox();
  // A pointer already drawn is left alone; saving again would take its own cell for the covered
  // one and lose the text beneath.
  if (!t.maus_an || t.zeiger_gezeichnet) return;
  const auto stand = tasten::Maus();
  t.zeiger_spalte = stand.spalte;
  t.zeiger_zeile = stand.zeile;
  t.unter_zeiger = bild::LiesZelle(stand.spalte, stand.zeile);
  const auto z = ZeigerZelle();
  bild::SetzeZelle(stand.spalte, stand.zeile, z.zeichen, z.attribut);
  t.zeiger_gezeichnet = true;
}

void ZeigerNachfuehren() {
  auto& t = Toolbox();
  if (!t.maus_an) return;
  const auto stand = tasten::Maus();
  // At the same cell nothing is redrawn. After a move the old cell is restored before the new one
  // is saved.
  if (t.zeiger_gezeichnet && stand.spalte == t.zeiger_spalte && stand.zeile == t.zeiger_zeile) {
    return;
  }
  ZeigerVerbergen();
  ZeigerZeigen();
}

uint8_t HotLetter(std::string_view titel) {
  const auto pos = titel.find('#');
  // 0 stands for no hot letter, also when '#' is the last character.
  if (pos == std::string_view::npos || pos + 1 >= titel.size()) return 0;
  return static_cast<uint8_t>(titel[pos + 1]);
}

std::string OhneMarke(std::string_view titel) {
  std::string text(titel);
  if (const auto pos = text.find('#'); pos != std::string::npos) text.erase(pos, 1);
  return text;
}

}  // namespace intern
}  // namespace toolbox
