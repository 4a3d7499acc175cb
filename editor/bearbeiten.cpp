/*
 * Carries out the editing commands on EdiZeilenpuffer, the working text of the current line, and
 * on the linked list of lines. Changes inside a line touch the buffer and redraw the row from the
 * cursor; splitting, joining and deleting lines also change the list and redraw the rows below.
 * Columns count from 1, so column s is buffer index s - 1, and the cursor may stand beyond the end
 * of the text.
 */
#include "editor/bearbeiten.h"

#include <string>

#include "editor/anzeige.h"
#include "editor/tastencodes.h"
#include "editor/zustand.h"
#include "platform/screen/bildschirm.h"

namespace editor {
namespace {

int Laenge() { return static_cast<int>(Edi().EdiZeilenpuffer.size()); }

void ZeileAbSpalte() {
  const auto& z = Edi();
  EdiZeileZeichnen(z.EdiZeilenpuffer, z.spalte, z.fensterzeile);
}

// Deletes n characters at the cursor and redraws the row from there.
void Entfernen(int n) {
  auto& z = Edi();
  // Callers check that the cursor is on a character, since erase throws when the start lies beyond
  // the end; a too large n just stops at the end.
  z.EdiZeilenpuffer.erase(static_cast<size_t>(z.spalte - 1), static_cast<size_t>(n));
  ZeileAbSpalte();
}

}  // namespace

bool EdiGesperrt(uint8_t code) {
  for (uint8_t g : EdiGesperrteSteuerzeichen)
    if (g == code) return true;
  return false;
}

void EdiAuffuellen() {
  auto& z = Edi();
  if (Laenge() < z.spalte - 1) z.EdiZeilenpuffer.resize(static_cast<size_t>(z.spalte - 1), ' ');
}

void EdiZeichenTippen(uint8_t c) {
  auto& z = Edi();
  std::string& p = z.EdiZeilenpuffer;
  if (Laenge() == kMaxZeile && p.back() == ' ') p.pop_back();
  // The column counts too: a short line with the cursor in column 256 would be padded to 255 and
  // then grow to 256.
  if (Laenge() >= kMaxZeile || z.spalte > kMaxZeile) {
    EdiGlocke();
    return;
  }
  // Makes index i at most p.size(), which insert needs and which puts an appended character in the
  // right column.
  EdiAuffuellen();
  const auto i = static_cast<size_t>(z.spalte - 1);
  if (z.EdiUeberschreiben) {
    if (i < p.size()) {
      p[i] = static_cast<char>(c);
    } else {
      p.push_back(static_cast<char>(c));
    }
    EdiZelleZeichnen(c, z.spalte, z.fensterzeile);
  } else {
    p.insert(i, 1, static_cast<char>(c));
    ZeileAbSpalte();
  }
  ++z.spalte;
}

void EdiModusWechseln() {
  auto& z = Edi();
  z.EdiUeberschreiben = !z.EdiUeberschreiben;
  bild::GeheZu(kStatusModus, 4);
  bild::SetzeTextAttribut(farbe::Hell);
  // Split because b and e are hex digits and would be read into the escape.
  bild::Schreibe(z.EdiUeberschreiben ? "\x9A"
                                       "berschreiben"
                                     : "Einf\x81gen");
  bild::LoescheZeilenrest();
  bild::SetzeTextAttribut(farbe::Gedaempft);
}

bool EdiZeileTeilen() {
  auto& z = Edi();
  if (!EdiZeilenFrei()) {
    EdiGlocke();
    return false;
  }
  std::string& p = z.EdiZeilenpuffer;
  const auto ab = static_cast<size_t>(z.spalte - 1);
  // Taken before p is cut, because the view points into p.
  uint8_t* rest = EdiTextAnlegen(ab < p.size() ? std::string_view(p).substr(ab) : "");
  if (ab < p.size()) p.resize(ab);
  EdiZeile* kopie = z.aktuelle;
  EdiZeileEinfuegen(kopie, rest);
  EdiBytesUebernehmen(kopie, EdiPufferHerkunft());
  // The window is drawn from the list, so the shortened line must be stored first.
  EdiZeileSichern();
  EdiFensterZeichnen(z.aktuelle, z.fensterzeile);
  return true;
}

void EdiZeilenumbruch() {
  auto& z = Edi();
  z.EdiWiederholTaste = kStrgN;
  do {
    if (!EdiZeileTeilen()) break;
  } while (z.taste == kStrgN);
  z.EdiWiederholTaste = 0;
}

void EdiNeueZeile() {
  auto& z = Edi();
  if (!z.EdiUeberschreiben && !EdiZeileTeilen()) return;
  z.spalte = 1;
  EdiZeileRunter();
}

void EdiNaechsteZeileAnhaengen() {
  auto& z = Edi();
  EdiZeile* naechste = z.aktuelle->naechste;
  if (!naechste) return;
  // Checked before anything changes: 200 + 100 characters ring the bell and both lines stay.
  if (Laenge() + static_cast<int>(EdiZeilenText(naechste).size()) > kMaxZeile) {
    EdiGlocke();
    return;
  }
  z.EdiZeilenpuffer += EdiZeilenText(naechste);
  EdiPufferVorlage(naechste);
  ZeileAbSpalte();
  EdiZeileEntfernen(naechste);
  // Starts below the cursor row, whose joined text is so far only in the buffer.
  EdiFensterZeichnen(z.aktuelle->naechste, z.fensterzeile + 1);
}

void EdiLoeschenLinks() {
  auto& z = Edi();
  if (z.spalte > 1) {
    --z.spalte;
    if (Laenge() >= z.spalte) Entfernen(1);
    return;
  }
  if (!z.aktuelle->vorige) return;
  EdiZeileHoch();
  // The cursor goes to the joint, where the redraw starts: "vier" and "fuenf" join at column 5.
  z.spalte = Laenge() + 1;
  EdiNaechsteZeileAnhaengen();
}

void EdiLoeschenHier() {
  auto& z = Edi();
  if (Laenge() >= z.spalte) {
    Entfernen(1);
    return;
  }
  EdiAuffuellen();
  EdiNaechsteZeileAnhaengen();
}

void EdiWortLoeschen() {
  auto& z = Edi();
  const std::string& p = z.EdiZeilenpuffer;
  if (z.spalte > Laenge()) {
    EdiAuffuellen();
    EdiNaechsteZeileAnhaengen();
    return;
  }
  auto bei = [&](int s) { return static_cast<uint8_t>(p[static_cast<size_t>(s - 1)]); };
  // e becomes the first column kept. In "ab  cd" from column 1 it passes the word to 3 and the
  // blanks to 5, so 4 characters go.
  int e = z.spalte;
  if (EdiWortzeichen(bei(e))) {
    while (e <= Laenge() && EdiWortzeichen(bei(e))) ++e;
  } else {
    ++e;
  }
  while (e <= Laenge() && bei(e) == ' ') ++e;
  Entfernen(e - z.spalte);
}

void EdiZeileLoeschen() {
  auto& z = Edi();
  if (!z.aktuelle->naechste) {
    z.EdiZeilenpuffer.clear();
    EdiZeileSichern();
    EdiZeileZeichnen(z.EdiZeilenpuffer, z.versatz + 1, z.fensterzeile);
  } else {
    z.EdiWiederholTaste = kStrgY;
    while (z.aktuelle->naechste && z.taste == kStrgY) {
      EdiZeile* weg = z.aktuelle;
      EdiZeile* weiter = weg->naechste;
      if (z.text->erste == weg) z.text->erste = weiter;
      EdiZeileEntfernen(weg);
      z.aktuelle = weiter;
      EdiFensterZeichnen(z.aktuelle, z.fensterzeile);
    }
    z.EdiWiederholTaste = 0;
    // A key left in taste means that the last redraw was cut short. The repeat key is already
    // cleared, so this one runs to the end.
    if (z.taste != 0) EdiFensterZeichnen(EdiFensterOben(), 1);
  }
  EdiPufferLaden();
  z.spalte = 1;
}

void EdiBisZeilenendeLoeschen() {
  auto& z = Edi();
  if (Laenge() >= z.spalte) {
    z.EdiZeilenpuffer.resize(static_cast<size_t>(z.spalte - 1));
    ZeileAbSpalte();
  }
}

void EdiZeileWiederherstellen() {
  auto& z = Edi();
  EdiPufferLaden();
  OhneEndblanks(z.EdiZeilenpuffer);
  EdiZeileZeichnen(z.EdiZeilenpuffer, z.versatz + 1, z.fensterzeile);
  if (z.spalte > Laenge() + 1) z.spalte = Laenge() + 1;
}

void EdiSteuerzeichen() {
  auto& z = Edi();
  bild::SetzeTextAttribut(farbe::Gedaempft);
  bild::GeheZu(1, 1);
  bild::Schreibe("^P");
  // Keeps the low five bits, so 'A' (65), 'a' (97) and Ctrl-A (1) all give 1.
  const auto code = static_cast<uint8_t>(EdiTaste() & 31);
  bild::GeheZu(1, 1);
  bild::Schreibe("  ");
  EdiCursorSetzen();
  if (!EdiGesperrt(code)) EdiZeichenTippen(code);
  // Keeps an Esc entered here from ending the editor.
  z.taste = 0;
}

}  // namespace editor
