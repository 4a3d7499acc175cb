/*
 * Translates keys into editor codes, draws the text window and status row, and moves the cursor
 * through the linked list of lines. The position in Edi() is kept in parts that must change
 * together: current line, line number, window row, column and horizontal offset. Commands that
 * change line save the edit buffer first and load it again at the new line. A redraw reads the
 * keyboard between rows, so a held key cuts it short and the command takes its next step at once.
 * Plain column moves do not scroll; EdiCursorFolgen does that afterwards.
 */
#include "editor/anzeige.h"

#include <cstdio>
#include <string>

#include "editor/tastencodes.h"
#include "editor/zustand.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"

namespace editor {
namespace {

namespace scan = tasten::scan;

// Extended keys: scan code -> one or two editor codes.
struct Uebersetzung {
  uint8_t scan;
  uint8_t erster;
  uint8_t zweiter;  // 0: a one-code entry
};

constexpr Uebersetzung kTabelle[] = {
    {scan::F1, kF1, 0},
    {scan::F2, kF2, 0},
    {scan::F3, kF3, 0},
    {scan::F4, kF4, 0},
    {scan::F5, kF5, 0},
    {scan::F6, kF6, 0},
    {scan::F7, kF7, 0},
    {scan::F8, kF8, 0},
    {scan::F9, kF9, 0},
    {scan::F10, kF10, 0},
    {scan::Hoch, kStrgE, 0},
    {scan::Runter, kStrgX, 0},
    {scan::Links, kStrgS, 0},
    {scan::Rechts, kStrgD, 0},
    {scan::BildHoch, kStrgR, 0},
    {scan::BildRunter, kStrgC, 0},
    {scan::Einfg, kStrgV, 0},
    {scan::Entf, kStrgG, 0},
    {scan::StrgLinks, kStrgA, 0},
    {scan::StrgRechts, kStrgF, 0},
    {scan::Pos1, kStrgQ, kStrgS},
    {scan::Ende, kStrgQ, kStrgD},
    {scan::StrgBildHoch, kStrgQ, kStrgR},
    {scan::StrgBildRunter, kStrgQ, kStrgC},
    {scan::StrgPos1, kStrgQ, kStrgE},
    {scan::StrgEnde, kStrgQ, kStrgX},
};

uint8_t ZeichenBei(const std::string& s, int spalte) {
  return static_cast<uint8_t>(s[static_cast<size_t>(spalte - 1)]);
}

int Laenge(const std::string& s) { return static_cast<int>(s.size()); }

// The repeat key of a multi-line command: set while it runs, cleared and the
// buffer reloaded when it ends.
struct Wiederholung {
  // Saving has to come before the command moves z.aktuelle, while the buffer still belongs to that
  // line. The destructor then loads whichever line the command ended on.
  explicit Wiederholung(uint8_t t) {
    EdiZeileSichern();
    Edi().EdiWiederholTaste = t;
  }
  ~Wiederholung() {
    Edi().EdiWiederholTaste = 0;
    EdiPufferLaden();
  }
};

void Neuzeichnen(const EdiZeile* oben) { EdiFensterZeichnen(oben, 1); }

// After the loop of a multi-line command: a redraw that the repeat key cut
// short is done once more, now without it, so it completes.
void Vervollstaendigen(const EdiZeile* oben) {
  auto& z = Edi();
  z.EdiWiederholTaste = 0;
  if (z.taste != 0) Neuzeichnen(oben);
}

}  // namespace

// Bytes are code page 437: besides digits and A to Z, the German umlauts and sharp s count. Other
// accented letters end a word.
bool EdiWortzeichen(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0x81 ||
         c == 0x84 || c == 0x8E || c == 0x94 || c == 0x99 || c == 0x9A || c == 0xE1;
}

void EdiGlocke() { bild::Glocke(); }

// Codes waiting in EdiTastenVorrat go out before the keyboard is read. A 0 from the keyboard
// announces an extended key whose scan code follows. Home, for example, returns kStrgQ now and
// kStrgS on the next call, just as if both had been typed. EdiErweitert describes this call alone,
// since the next one resets it.
uint8_t EdiTaste() {
  auto& z = Edi();
  z.EdiErweitert = false;
  if (!z.EdiTastenVorrat.empty()) {
    const uint8_t t = z.EdiTastenVorrat.front();
    z.EdiTastenVorrat.pop_front();
    return t;
  }
  const uint8_t code = tasten::LiesTaste();
  if (code != 0) return code;
  z.EdiErweitert = true;
  if (!tasten::TasteWartet()) return 0;
  const uint8_t scan = tasten::LiesTaste();
  for (const auto& u : kTabelle) {
    if (u.scan != scan) continue;
    if (u.zweiter != 0) z.EdiTastenVorrat.assign(1, u.zweiter);
    return u.erster;
  }
  // An unknown extended key comes back as its scan code, as an ordinary key.
  z.EdiTastenVorrat.assign(1, scan);
  return 0;
}

// Draws from column erste to the right edge of the window. With versatz 10 and breite 70, columns
// 11 to 80 are visible: erste 3 becomes 11, and 95 becomes 80. Cells past the end of the text are
// blanked to wipe what stood there.
void EdiZeileZeichnen(std::string_view text, int erste, int fensterzeile) {
  const auto& z = Edi();
  const int letzte = z.versatz + z.breite;
  if (erste > letzte) {
    erste = letzte;
  } else if (erste <= z.versatz) {
    erste = z.versatz + 1;
  }
  // Screen row 4 is the status row, so window row 1 lies on screen row 5.
  const int reihe = 4 + fensterzeile;
  for (int c = erste; c <= letzte; ++c) {
    if (c <= static_cast<int>(text.size())) {
      EdiZelleZeichnen(static_cast<uint8_t>(text[static_cast<size_t>(c - 1)]), c, fensterzeile);
    } else {
      bild::SetzeZelle(c - z.versatz, reihe, ' ', farbe::Text);
    }
  }
}

void EdiZelleZeichnen(uint8_t c, int spalte, int fensterzeile) {
  const int s = spalte - Edi().versatz;
  // Control characters appear as a letter or sign in their own colour: code 1 is drawn as 65, "A".
  if (c < 32) {
    bild::SetzeZelle(s, 4 + fensterzeile, static_cast<uint8_t>(c + 64), farbe::Steuer);
  } else {
    bild::SetzeZelle(s, 4 + fensterzeile, c, farbe::Text);
  }
}

// Returns early only when the repeat key was read, leaving it in z.taste; a finished redraw leaves
// 0. The multi-line commands loop on that value. Rows run to H + 1, one below the lowest row the
// cursor takes.
void EdiFensterZeichnen(const EdiZeile* zeile, int erste_reihe) {
  auto& z = Edi();
  for (int r = erste_reihe; r <= z.H + 1; ++r) {
    if (z.EdiWiederholTaste != 0 && tasten::TasteWartet()) {
      z.taste = EdiTaste();
      if (z.taste == z.EdiWiederholTaste) return;
    }
    EdiZeileZeichnen(EdiZeilenText(zeile), z.versatz + 1, r);
    if (zeile) zeile = zeile->naechste;
  }
  z.taste = 0;
}

// Walks back fensterzeile - 1 lines from the current one, so window row 5 means four steps,
// stopping at the first line of the text.
EdiZeile* EdiFensterOben() {
  auto& z = Edi();
  EdiZeile* oben = z.aktuelle;
  for (int i = 1; i < z.fensterzeile && oben && oben->vorige; ++i) oben = oben->vorige;
  return oben;
}

void EdiStatuszeile() {
  bild::GeheZu(1, 4);
  bild::SetzeTextAttribut(farbe::Hell);
  bild::Schreibe("   Zeile       Spalte     ");
  // The literal is split after \x9A because the "be" that follows would be read as more hex
  // digits.
  bild::Schreibe(Edi().EdiUeberschreiben ? "\x9A"
                                           "berschreiben"
                                         : "Einf\x81gen");
  bild::LoescheZeilenrest();
  bild::SetzeTextAttribut(farbe::Gedaempft);
}

void EdiStatuszahlen() {
  auto& z = Edi();
  char puffer[16];
  bild::SetzeTextAttribut(farbe::Gedaempft);
  // Padding to a fixed width wipes leftover digits when 100 gives way to 99.
  std::snprintf(puffer, sizeof puffer, "%-5d", z.zeilennummer);
  bild::GeheZu(kStatusZeilennummer, 4);
  bild::Schreibe(puffer);
  std::snprintf(puffer, sizeof puffer, "%-3d", z.spalte);
  bild::GeheZu(kStatusSpalte, 4);
  bild::Schreibe(puffer);
  z.EdiLeseSpalte = z.spalte;
}

void EdiFensterEinrichten() {
  auto& z = Edi();
  z.versatz = 0;
  bild::SetzeTextAttribut(farbe::Hell);
  // An empty text gets one empty line, so the movement commands have a current line to work from.
  if (!z.text->erste) {
    EdiZeile* neu = nullptr;
    EdiZeileEinfuegen(neu, EdiTextAnlegen(""));
    z.text->erste = neu;
    z.aktuelle = neu;
    z.spalte = z.fensterzeile = z.zeilennummer = 1;
    bild::SetzeTextAttribut(farbe::Gedaempft);
    EdiFensterZeichnen(neu, 1);
  } else {
    // Column 100 in a window 70 wide gives versatz 31 and puts the cursor at screen column 69.
    if (z.spalte >= z.breite) z.versatz = z.spalte - z.breite + 1;
    EdiZeile* zeile = z.text->erste;
    int nummer = 1;
    // A line number past the end stops at the last line, and the number actually reached is
    // stored.
    while (nummer < z.zeilennummer && zeile->naechste) {
      zeile = zeile->naechste;
      ++nummer;
    }
    z.aktuelle = zeile;
    z.zeilennummer = nummer;
    // The window row may not exceed the line number, or there would be too few lines above to fill
    // the window.
    if (z.fensterzeile > z.zeilennummer) z.fensterzeile = z.zeilennummer;
    if (z.fensterzeile > z.H) z.fensterzeile = z.H;
    if (z.fensterzeile < 1) z.fensterzeile = 1;
    Neuzeichnen(EdiFensterOben());
  }
  EdiPufferLaden();
  EdiStatuszeile();
}

void EdiCursorSetzen() {
  const auto& z = Edi();
  bild::GeheZu(z.spalte - z.versatz, 4 + z.fensterzeile);
}

// Scrolls sideways just far enough to show the cursor: with breite 70 and versatz 0, column 71
// gives versatz 1. The buffer is saved first because the redraw takes its text from the list of
// lines.
void EdiCursorFolgen() {
  auto& z = Edi();
  if (z.spalte > z.versatz + z.breite) {
    EdiZeileSichern();
    z.versatz = z.spalte - z.breite;
    Neuzeichnen(EdiFensterOben());
  } else if (z.spalte <= z.versatz) {
    EdiZeileSichern();
    z.versatz = z.spalte - 1;
    Neuzeichnen(EdiFensterOben());
  }
  EdiCursorSetzen();
}

void EdiLinks() {
  auto& z = Edi();
  if (z.spalte > 1) --z.spalte;
}

void EdiRechts() {
  auto& z = Edi();
  if (z.spalte < kMaxZeile) ++z.spalte;
}

void EdiTabulator() {
  auto& z = Edi();
  // Goes to the next multiple of 8: column 1 to 8, 8 to 16, 245 to 248. From 246 on the column
  // stays.
  if (z.spalte < 246) z.spalte = (z.spalte / 8 + 1) * 8;
}

void EdiZeileRunter() {
  auto& z = Edi();
  if (!z.aktuelle->naechste) return;
  Wiederholung w(kStrgX);
  EdiZeile* oben = EdiFensterOben();
  do {
    if (z.fensterzeile == z.H) {
      // Puts the new line on row H first, since the full redraw starts at the top and may be cut
      // short before reaching it.
      EdiFensterZeichnen(z.aktuelle->naechste, z.H);
      oben = oben->naechste;
      Neuzeichnen(oben);
    } else {
      ++z.fensterzeile;
      // Nothing was redrawn and no key read, so 0 ends the loop after one step.
      z.taste = 0;
    }
    z.aktuelle = z.aktuelle->naechste;
    ++z.zeilennummer;
  } while (z.aktuelle->naechste && z.taste != 0);
  Vervollstaendigen(oben);
}

void EdiZeileHoch() {
  auto& z = Edi();
  if (!z.aktuelle->vorige) return;
  Wiederholung w(kStrgE);
  EdiZeile* oben = EdiFensterOben();
  do {
    if (z.fensterzeile == 1) {
      oben = oben->vorige;
      Neuzeichnen(oben);
    } else {
      --z.fensterzeile;
      z.taste = 0;
    }
    z.aktuelle = z.aktuelle->vorige;
    --z.zeilennummer;
  } while (z.aktuelle->vorige && z.taste != 0);
  Vervollstaendigen(oben);
}

// Scrolls the window one line down the text. The cursor keeps its line while its row can shrink;
// on row 1 it moves to the next line instead.
void EdiTextHoch() {
  auto& z = Edi();
  if (!z.aktuelle->naechste) return;
  Wiederholung w(kStrgZ);
  EdiZeile* oben = EdiFensterOben();
  do {
    if (z.fensterzeile > 1) {
      --z.fensterzeile;
    } else {
      z.aktuelle = z.aktuelle->naechste;
      ++z.zeilennummer;
    }
    oben = oben->naechste;
    Neuzeichnen(oben);
  } while (z.aktuelle->naechste && z.taste != 0);
  Vervollstaendigen(oben);
}

void EdiTextRunter() {
  auto& z = Edi();
  // The guard is on the top line, not the current one: with nothing above the window there is
  // nothing to scroll in.
  EdiZeile* oben = EdiFensterOben();
  if (!oben->vorige) return;
  Wiederholung w(kStrgW);
  do {
    if (z.fensterzeile < z.H) {
      ++z.fensterzeile;
    } else {
      z.aktuelle = z.aktuelle->vorige;
      --z.zeilennummer;
    }
    oben = oben->vorige;
    Neuzeichnen(oben);
  } while (oben->vorige && z.taste != 0);
  Vervollstaendigen(oben);
}

void EdiSeiteHoch() {
  auto& z = Edi();
  if (z.zeilennummer == 1) return;
  Wiederholung w(kStrgR);
  do {
    const int n = z.zeilennummer < z.H ? z.zeilennummer : z.H;
    z.zeilennummer -= n - 1;
    for (int i = 0; i < n - 1; ++i) z.aktuelle = z.aktuelle->vorige;
    if (z.zeilennummer < z.fensterzeile) z.fensterzeile = z.zeilennummer;
    // The loop repeats after every redraw that was cut short, so it ends on a complete one and
    // needs no Vervollstaendigen.
    Neuzeichnen(EdiFensterOben());
  } while (z.taste == kStrgR);
}

void EdiSeiteRunter() {
  auto& z = Edi();
  if (!z.aktuelle->naechste) return;
  Wiederholung w(kStrgC);
  do {
    for (int i = 0; i < z.H - 1 && z.aktuelle->naechste; ++i) {
      z.aktuelle = z.aktuelle->naechste;
      ++z.zeilennummer;
    }
    // Once the last line is reached, it is shown at the top of the window.
    if (!z.aktuelle->naechste) z.fensterzeile = 1;
    Neuzeichnen(EdiFensterOben());
  } while (z.taste == kStrgC);
}

void EdiWortRechts() {
  auto& z = Edi();
  const std::string& p = z.EdiZeilenpuffer;
  if (z.spalte > Laenge(p)) {
    if (!z.aktuelle->naechste) return;
    // This reloads the buffer, so p refers to the new line's text from here on. If that line
    // starts with a word, column 1 is already the goal.
    EdiZeileRunter();
    z.spalte = 1;
    if (Laenge(p) >= 1 && EdiWortzeichen(ZeichenBei(p, 1))) return;
  }
  while (z.spalte <= Laenge(p) && EdiWortzeichen(ZeichenBei(p, z.spalte))) ++z.spalte;
  while (z.spalte <= Laenge(p) && !EdiWortzeichen(ZeichenBei(p, z.spalte))) ++z.spalte;
}

// Steps back one column, over any separators, then over the word, and ends on its first character.
// In "Guten Tag", column 7 leads to column 1.
void EdiWortLinks() {
  auto& z = Edi();
  const std::string& p = z.EdiZeilenpuffer;
  if (z.spalte > Laenge(p)) z.spalte = Laenge(p) + 1;
  --z.spalte;
  while (z.spalte > 0 && !EdiWortzeichen(ZeichenBei(p, z.spalte))) --z.spalte;
  // Column 0 means no word was left of the cursor. It then goes just past the end of the previous
  // line, or to column 1 on the first line.
  if (z.spalte == 0) {
    if (z.aktuelle->vorige) {
      EdiZeileHoch();
      z.spalte = Laenge(p);
    }
    ++z.spalte;
    return;
  }
  while (z.spalte > 0 && EdiWortzeichen(ZeichenBei(p, z.spalte))) --z.spalte;
  ++z.spalte;
}

void EdiZeilenanfang() { Edi().spalte = 1; }

void EdiZeilenende() {
  auto& z = Edi();
  // Trims the buffer itself, not a copy, so the cursor lands right after the last visible
  // character.
  OhneEndblanks(z.EdiZeilenpuffer);
  z.spalte = Laenge(z.EdiZeilenpuffer) + 1;
}

void EdiTextanfang() {
  auto& z = Edi();
  EdiZeileSichern();
  z.aktuelle = z.text->erste;
  z.spalte = z.fensterzeile = z.zeilennummer = 1;
  z.versatz = 0;
  EdiPufferLaden();
  Neuzeichnen(z.aktuelle);
}

void EdiTextende() {
  auto& z = Edi();
  EdiZeileSichern();
  while (z.aktuelle->naechste) {
    z.aktuelle = z.aktuelle->naechste;
    ++z.zeilennummer;
    // The cursor's row sinks with each line until it reaches H; from there on the window scrolls.
    if (z.fensterzeile < z.H) ++z.fensterzeile;
  }
  EdiPufferLaden();
  OhneEndblanks(z.EdiZeilenpuffer);
  z.spalte = Laenge(z.EdiZeilenpuffer) + 1;
  if (z.spalte > z.versatz + z.breite) z.versatz = z.spalte - z.breite;
  Neuzeichnen(EdiFensterOben());
}

void EdiFensteranfang() {
  auto& z = Edi();
  EdiZeileSichern();
  z.aktuelle = EdiFensterOben();
  z.zeilennummer = z.zeilennummer + 1 - z.fensterzeile;
  z.fensterzeile = 1;
  EdiPufferLaden();
}

void EdiFensterende() {
  auto& z = Edi();
  EdiZeileSichern();
  // In a short text this stops at the last line, above row H.
  while (z.fensterzeile < z.H && z.aktuelle->naechste) {
    z.aktuelle = z.aktuelle->naechste;
    ++z.fensterzeile;
    ++z.zeilennummer;
  }
  EdiPufferLaden();
}

}  // namespace editor
