/*
 * Runs the Ctrl-K block commands on the editor's linked list of lines. EdiStrgK reads the second
 * key and calls the command; apart from reading a file in, a command first has the user walk the
 * cursor to its marks and gives up unless the start lies before the end. The line under the cursor
 * lives in a buffer in the shared state from Edi(), so EdiZeileSichern stores it before lines are
 * read or relinked. Copy, move and read build a separate list of lines, which EdiListeEinfuegen
 * splices in at the cursor.
 */
#include "editor/block.h"

#include <string>

#include "editor/ansage.h"
#include "editor/anzeige.h"
#include "editor/schleife.h"
#include "editor/tastencodes.h"
#include "editor/zustand.h"
#include "platform/dos/dateien.h"
#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"

namespace editor {
namespace {

// A longer entry is still accepted and echoed up to the limit below; EdiDateinameLesen cuts it
// after Enter.
constexpr size_t kNameZaehlt = 40;
constexpr size_t kNameHoechstens = 127;  // what the console's line input takes

// Characters from column von (1-based) to bis - 1 of s, as far as s reaches.
std::string Spalten(std::string_view s, int von, int bis) {
  // Columns out of range are clamped, so marks past the end of a line are harmless: of "abcdefgh",
  // 3 to 7 gives "cdef" and 10 to 12 gives nothing.
  const auto laenge = static_cast<int>(s.size());
  if (von < 1) von = 1;
  if (bis > laenge + 1) bis = laenge + 1;
  if (von >= bis) return {};
  return std::string(s.substr(static_cast<size_t>(von - 1), static_cast<size_t>(bis - von)));
}

// kMaxZeile + 2 lies behind the end of the longest line, so Spalten clamps it to the real length.
std::string Ab(std::string_view s, int von) { return Spalten(s, von, kMaxZeile + 2); }
std::string Bis(std::string_view s, int bis) { return Spalten(s, 1, bis); }
std::string Gekuerzt(std::string s) {
  if (s.size() > kMaxZeile) s.resize(kMaxZeile);
  return s;
}

// The first Ctrl-U ends the chain and leaves the later marks unset. ziel may be null when mit_ziel
// is false.
bool MarkenSetzen(bool mit_ziel, EdiMarke* anfang, EdiMarke* ende, EdiMarke* ziel) {
  auto& z = Edi();
  EdiZeileSichern();
  z.EdiSuchenErlaubt = false;
  bool gesetzt = EdiMarkeSetzen("Blockanfang", anfang) && EdiMarkeSetzen("Blockende", ende) &&
                 (!mit_ziel || EdiMarkeSetzen("Neue Position", ziel));
  // Reached after a cancel too, so the flag is set again however the marking ends.
  z.EdiSuchenErlaubt = true;
  return gesetzt;
}

// Cuts the lines after erste up to and including letzte out of the list and
// releases them.
void ZeilenDanachFreigeben(EdiZeile* erste, EdiZeile* letzte) {
  // letzte must come after erste: with one line for both, the rest of the text would be cut off
  // and released.
  EdiZeile* weg = erste->naechste;
  EdiZeile* danach = letzte->naechste;
  erste->naechste = danach;
  if (danach) danach->vorige = erste;
  // Ends the piece cut out, so that the release stops at letzte and does not run on into the lines
  // that stay.
  letzte->naechste = nullptr;
  EdiListeFreigeben(weg);
}

}  // namespace

// Has a key loop of its own: the keys listed move the cursor, others are read and dropped, so
// nothing is typed into the text while marking.
bool EdiMarkeSetzen(std::string_view aufforderung, EdiMarke* marke) {
  auto& z = Edi();
  bild::GeheZu(1, 4);
  bild::SetzeTextAttribut(farbe::Hell);
  bild::Schreibe("  ");
  bild::Schreibe(aufforderung);
  bild::Schreibe(" <RETURN>");
  bild::LoescheZeilenrest();
  bild::SetzeTextAttribut(farbe::Gedaempft);
  sprachfuehrung::Sage(std::string(aufforderung) + ", mit eingabe");
  do {
    EdiCursorFolgen();
    z.taste = EdiTaste();
    const uint8_t taste = z.taste;  // a command may clear z.taste
    switch (z.taste) {
      case kStrgA:
        EdiWortLinks();
        break;
      case kStrgF:
        EdiWortRechts();
        break;
      case kStrgS:
        EdiLinks();
        break;
      case kStrgD:
        EdiRechts();
        break;
      case kStrgE:
        EdiZeileHoch();
        break;
      case kStrgX:
        EdiZeileRunter();
        break;
      case kStrgR:
        EdiSeiteHoch();
        break;
      case kStrgC:
        EdiSeiteRunter();
        break;
      case kStrgW:
        EdiTextRunter();
        break;
      case kStrgZ:
        EdiTextHoch();
        break;
      case kStrgQ:
        EdiStrgQ();
        break;
      case kEingabe:
      case kStrgU:
        break;
      default:
        break;
    }
    EdiBefehlAnsagen(taste);
    // A command that ran to its end leaves the key 0; only the keys read
    // here decide.
  } while (z.taste != kEingabe && z.taste != kStrgU);
  // The mark keeps its old value, and the cursor is not put back.
  if (z.taste == kStrgU) return false;
  *marke = EdiMarke{z.aktuelle, z.spalte, z.fensterzeile, z.zeilennummer};
  return true;
}

bool EdiBlockGueltig(const EdiMarke& a, const EdiMarke& e) {
  return a.zeilennummer < e.zeilennummer ||
         (a.zeilennummer == e.zeilennummer && a.spalte < e.spalte);
}

namespace {

// Appends a new line holding text, made of characters of quelle.
void Anhaengen(EdiZeile*& letzte, const std::string& text, const EdiZeile* quelle) {
  EdiZeileEinfuegen(letzte, EdiTextAnlegen(text));
  if (quelle->roh) {
    const cp437::Vorlage v[] = {EdiVorlageVon(quelle)};
    EdiBytesUebernehmen(letzte, v);
  }
}

}  // namespace

// The block is copied before anything is inserted, so the target may lie inside it: "abcd" with
// "ab" copied to column 2 becomes "aabbcd". The caller owns the list.
EdiZeile* EdiBlockKopie(const EdiMarke& a, const EdiMarke& e) {
  EdiZeile* liste = nullptr;
  if (a.zeile == e.zeile) {
    Anhaengen(liste, Spalten(EdiZeilenText(a.zeile), a.spalte, e.spalte), a.zeile);
    return liste;
  }
  EdiZeile* letzte = nullptr;
  Anhaengen(letzte, Ab(EdiZeilenText(a.zeile), a.spalte), a.zeile);
  // Anhaengen moves letzte on to the new line, so the head of the list is kept here.
  liste = letzte;
  // Inserted, the list adds one line less than it holds: a middle line is
  // taken while it and the last still leave the text within the limit.
  for (const EdiZeile* m = a.zeile->naechste; m && m != e.zeile; m = m->naechste) {
    if (EdiFreierSpeicher() <= EdiSpeicherReserve || !EdiZeilenFrei()) break;
    Anhaengen(letzte, std::string(EdiZeilenText(m)), m);
  }
  // Added even when the loop stopped early, so a block over several lines yields at least two
  // lines.
  Anhaengen(letzte, Bis(EdiZeilenText(e.zeile), e.spalte), e.zeile);
  return liste;
}

// The first line of the list joins the text before the cursor, the last one takes the text behind
// it: "bc", "def", "g" put into "ghi" at column 3 give "ghbc", "def", "gi".
void EdiListeEinfuegen(EdiZeile* liste) {
  auto& z = Edi();
  std::string& p = z.EdiZeilenpuffer;
  // The cursor may stand past the end of the line: "ab" with the cursor at column 6 is filled up
  // to five characters.
  if (static_cast<int>(p.size()) < z.spalte - 1) p.resize(static_cast<size_t>(z.spalte - 1), ' ');
  const auto ab = static_cast<size_t>(z.spalte - 1);
  if (!liste->naechste) {
    p.insert(ab < p.size() ? ab : p.size(), EdiZeilenText(liste));
    if (p.size() > kMaxZeile) p.resize(kMaxZeile);
    // Needs the list's line, so the release has to follow it.
    EdiPufferVorlage(liste);
    EdiListeFreigeben(liste);
    EdiZeileZeichnen(p, z.spalte, z.fensterzeile);
    return;
  }
  EdiZeile* folgende = z.aktuelle->naechste;
  EdiZeile* zweite = liste->naechste;
  z.aktuelle->naechste = zweite;
  zweite->vorige = z.aktuelle;
  const std::string rest = ab < p.size() ? p.substr(ab) : std::string();
  EdiZeile* letzte = zweite;
  while (letzte->naechste) letzte = letzte->naechste;
  letzte->naechste = folgende;
  if (folgende) folgende->vorige = letzte;
  // The tail comes from the buffer, whatever its characters came from.
  EdiZeileSetzen(letzte, Gekuerzt(std::string(EdiZeilenText(letzte)) + rest), EdiPufferHerkunft());
  p = Gekuerzt(p.substr(0, ab) + std::string(EdiZeilenText(liste)));
  EdiPufferVorlage(liste);
  // Its text is in the buffer and its followers hang on the current line by now; with its links
  // cleared it goes alone.
  liste->naechste = nullptr;
  liste->vorige = nullptr;
  EdiZeileEntfernen(liste);
  // EdiBlockVerschieben clears the flag because the cursor's line number and row are not settled
  // yet; it stores and draws afterwards.
  if (z.EdiEinfuegeAnzeige) {
    EdiZeileSichern();
    EdiFensterZeichnen(z.aktuelle, z.fensterzeile);
  }
}

void EdiBlockLoeschen() {
  auto& z = Edi();
  EdiMarke a, e;
  if (!MarkenSetzen(false, &a, &e, nullptr) || !EdiBlockGueltig(a, e)) return;
  // The cursor still stands on this line at the end mark, so the buffer holds it: "abcdefgh" from
  // 3 to 7 leaves "ab" + "gh".
  if (a.zeile == e.zeile) {
    std::string& p = z.EdiZeilenpuffer;
    p = Bis(p, a.spalte) + Ab(p, e.spalte);
    z.spalte = a.spalte;
    EdiZeileZeichnen(p, z.spalte, z.fensterzeile);
    return;
  }
  const cp437::Vorlage ende[] = {EdiVorlageVon(e.zeile)};
  // Must come before the release, since the end line supplies the tail and its bytes: "zweite" cut
  // at column 5 and "vierte" from column 1 become "zweivierte".
  EdiZeileSetzen(
      a.zeile,
      Gekuerzt(Bis(EdiZeilenText(a.zeile), a.spalte) + Ab(EdiZeilenText(e.zeile), e.spalte)), ende);
  ZeilenDanachFreigeben(a.zeile, e.zeile);
  // The cursor stood on the end line, which is gone now, so line, column and row go back to the
  // start mark.
  z.aktuelle = a.zeile;
  z.zeilennummer = a.zeilennummer;
  z.spalte = a.spalte;
  z.fensterzeile = a.fensterzeile;
  EdiFensterEinrichten();
}

void EdiBlockKopieren() {
  EdiMarke a, e, ziel;
  if (!MarkenSetzen(true, &a, &e, &ziel) || !EdiBlockGueltig(a, e)) return;
  // A block over several lines adds at least one line.
  if (a.zeile != e.zeile && !EdiZeilenFrei()) {
    EdiGlocke();
    return;
  }
  // The target was marked last, so the cursor is already there.
  EdiZeileSichern();
  EdiListeEinfuegen(EdiBlockKopie(a, e));
}

void EdiBlockVerschieben() {
  auto& z = Edi();
  EdiMarke a, e, ziel;
  if (!MarkenSetzen(true, &a, &e, &ziel) || !EdiBlockGueltig(a, e)) return;
  // Over several lines the lines themselves are relinked, not copied; a target on one of them
  // would hang the list into itself.
  const bool mehrzeilig = a.zeile != e.zeile;
  if (mehrzeilig && ziel.zeilennummer >= a.zeilennummer && ziel.zeilennummer <= e.zeilennummer)
    return;
  EdiZeileSichern();
  const std::string_view start_text = EdiZeilenText(a.zeile);
  const std::string_view end_text = EdiZeilenText(e.zeile);
  // rest and erster_teil are copies, because the views refer to lines that are rewritten below.
  const std::string rest = Gekuerzt(Bis(start_text, a.spalte) + Ab(end_text, e.spalte));
  const std::string erster_teil =
      mehrzeilig ? Ab(start_text, a.spalte) : Spalten(start_text, a.spalte, e.spalte);
  // Copied for the same reason: the end line is cut first, yet the start line then takes its
  // tail's bytes from the end line as it was.
  const EdiVorlage start = EdiVorlageKopie(a.zeile), ende = EdiVorlageKopie(e.zeile);
  const cp437::Vorlage vom_ende[] = {ende.Sicht()}, vom_start[] = {start.Sicht()};
  if (mehrzeilig) EdiZeileSetzen(e.zeile, Bis(end_text, e.spalte));
  EdiZeileSetzen(a.zeile, rest, vom_ende);
  EdiZeile* gemerkt = a.zeile->naechste;
  EdiZeile* danach = e.zeile->naechste;
  a.zeile->naechste = danach;
  if (danach) danach->vorige = a.zeile;
  EdiZeile* liste = nullptr;
  EdiZeileEinfuegen(liste, EdiTextAnlegen(erster_teil));
  EdiBytesUebernehmen(liste, vom_start);
  // A new line with the block's first part leads the old middle lines and the end line; the start
  // line stays in the text with what lies outside the block.
  if (mehrzeilig) {
    liste->naechste = gemerkt;
    gemerkt->vorige = liste;
    e.zeile->naechste = nullptr;
  }
  // On the block's own line, a target behind the block moves left with the
  // text after it (the end mark's column counts as behind: it is the first
  // character after the block).
  if (!mehrzeilig && ziel.zeile == a.zeile && ziel.spalte >= e.spalte)
    z.spalte = ziel.spalte - (e.spalte - a.spalte);
  z.aktuelle = ziel.zeile;
  // The target may be the line just shortened, so the buffer is loaded anew. With "bc" of
  // "abcdefgh" moved to column 7, the cursor is now at 7 - 2 = 5 and the result is "adefbcgh".
  EdiPufferLaden();
  z.EdiEinfuegeAnzeige = false;
  EdiListeEinfuegen(liste);
  z.EdiEinfuegeAnzeige = true;
  EdiZeileSichern();
  if (ziel.zeilennummer > e.zeilennummer) {
    const int d = e.zeilennummer - a.zeilennummer;
    z.zeilennummer -= d;
    z.fensterzeile = z.fensterzeile > d ? z.fensterzeile - d : 1;
  }
  EdiFensterEinrichten();
}

std::string EdiDateinameLesen(const char* aufforderung) {
  auto& z = Edi();
  bild::SetzeTextAttribut(farbe::Gedaempft);
  bild::GeheZu(1, 1);
  bild::Schreibe(aufforderung);
  bild::LoescheZeilenrest();
  sprachfuehrung::Sage(aufforderung);
  std::string name;
  bool weit = false;
  for (;;) {
    const uint8_t t = EdiTaste();
    if (t == kEingabe && !z.EdiErweitert) break;
    // Extended keys are dropped, even one whose code equals Enter.
    if (z.EdiErweitert) continue;
    if (t == kRueckschritt) {
      if (!name.empty()) {
        name.pop_back();
        bild::Schreibe("\b \b");
      }
    } else if (t >= 32 && name.size() < kNameHoechstens) {
      if (sprachfuehrung::EchoAn()) sprachfuehrung::SageZeichen(t);
      name.push_back(static_cast<char>(t));
      bild::Schreibe(std::string_view(name).substr(name.size() - 1));
      // The entry has wrapped onto the text window, which is redrawn after Enter even if Backspace
      // took the characters back.
      if (bild::WoZeile() != 1) weit = true;
    }
  }
  if (weit) {
    EdiZeileSichern();
    EdiFensterZeichnen(EdiFensterOben(), 1);
  }
  if (name.size() > kNameZaehlt) name.resize(kNameZaehlt);
  return name;
}

void EdiBlockSchreiben() {
  auto& z = Edi();
  EdiMarke a, e;
  if (!MarkenSetzen(false, &a, &e, nullptr) || !EdiBlockGueltig(a, e)) return;
  // Typed in code page 437; the file system spells it in UTF-8.
  const std::string name = EdiSystemname(EdiDateinameLesen("Datei zum Schreiben: "));
  if (name.empty()) return;
  EdiZeileSichern();
  // In the text's own format, the characters' own bytes.
  const cp437::Kodierung k = z.text->kodierung;
  const std::string_view zeilenende = z.text->zeilenende == cp437::Zeilenende::Lf ? "\n" : "\r\n";
  std::string bytes;
  if (a.zeile == e.zeile) {
    bytes = cp437::SpaltenBytes(EdiVorlageVon(a.zeile), k, a.spalte, e.spalte);
  } else {
    bytes = cp437::SpaltenBytes(EdiVorlageVon(a.zeile), k, a.spalte, kMaxZeile + 2);
    bytes += zeilenende;
    // Needs no null check: EdiBlockGueltig has made sure that the end line follows the start line.
    for (const EdiZeile* m = a.zeile->naechste; m != e.zeile; m = m->naechste) {
      bytes += cp437::SpaltenBytes(EdiVorlageVon(m), k, 1, kMaxZeile + 2);
      bytes += zeilenende;
    }
    bytes += cp437::SpaltenBytes(EdiVorlageVon(e.zeile), k, 1, e.spalte);
  }
  EdiBytesSchreiben(name, bytes);
}

void EdiBlockLesen() {
  EdiZeileSichern();
  std::string name;
  do {
    name = EdiDateinameLesen("Datei zum Lesen: ");
    if (name.empty()) return;
    name = EdiSystemname(name);
  } while (!dos::DateiLesbar(name));
  const int vorher = Edi().zeilen;
  // A file that could be read either way is taken as the text is.
  auto& z = Edi();
  EdiText gelesen;
  if (!EdiDateiLesen(name, &gelesen, z.text->kodierung) || !gelesen.erste) return;
  EdiListeUmkodieren(gelesen.erste, gelesen.kodierung, z.text->kodierung);
  // Inserted, the file's lines add one line less than they are; what would
  // pass the line limit stays out.
  EdiZeile* letzte = gelesen.erste;
  // At least the first line stays, as it joins the current one. One line short of the limit, n
  // stops at 2 and two lines stay; in a full text, one.
  for (int n = 1; n < kMaxZeilen - vorher + 1 && letzte->naechste; ++n) letzte = letzte->naechste;
  EdiListeFreigeben(letzte->naechste);
  EdiListeEinfuegen(gelesen.erste);
}

void EdiStrgK() {
  auto& z = Edi();
  bild::SetzeTextAttribut(farbe::Gedaempft);
  bild::GeheZu(1, 4);
  bild::Schreibe("^K");
  bool block = true;
  switch (EdiPrefixBuchstabe(EdiTaste())) {
    case 'Y':
      EdiBlockLoeschen();
      break;
    case 'C':
      EdiBlockKopieren();
      break;
    case 'V':
      EdiBlockVerschieben();
      break;
    case 'W':
      EdiBlockSchreiben();
      break;
    case 'R':
      EdiBlockLesen();
      break;
    case 'D':
    case 'X':
    case 'S':
    case 'Q':
    case 'M':
      z.taste = kEsc;
      block = false;
      break;
    default:
      block = false;
      break;
  }
  if (block) {
    EdiStatuszeile();
    // Marking leaves Enter or Ctrl-U in z.taste; 0 marks the command as done, so that key is not
    // acted on again.
    z.taste = 0;
  }
  bild::SetzeTextAttribut(farbe::Gedaempft);
  bild::GeheZu(1, 4);
  bild::Schreibe("  ");
}

}  // namespace editor
