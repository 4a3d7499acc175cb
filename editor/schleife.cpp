/*
 * Runs the editor's key loop: the caller's text, file name and position go into the shared state
 * from Edi(), and each pass refreshes the status row, waits for one key and carries it out. A
 * key's code counts only together with EdiErweitert, which separates function and cursor keys from
 * typed characters of the same value. Commands take no position; they work on the shared state and
 * its line buffer, so the buffer has to be stored before the text is handed back. The leave test
 * follows the key's execution, and leaving writes no file.
 */
#include "editor/schleife.h"

#include <string>

#include "editor/ansage.h"
#include "editor/anzeige.h"
#include "editor/bearbeiten.h"
#include "editor/block.h"
#include "editor/lesen.h"
#include "editor/suchen.h"
#include "editor/tastencodes.h"
#include "editor/zustand.h"
#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "speech/zeile.h"

namespace editor {
namespace {

// Writes at row 4 from column 1 on; a mark is removed by writing as many blanks over it, so "^Q"
// needs two.
void PrefixMarke(const char* marke) {
  bild::SetzeTextAttribut(farbe::Gedaempft);
  bild::GeheZu(1, 4);
  bild::Schreibe(marke);
}

}  // namespace

// Makes the second key of a prefix command independent of Ctrl and case: Ctrl-S, 's' and 'S' all
// give 'S' ('s' is 115, less 32 is 83). Enter has the code of Ctrl-M and so gives 'M'; digits and
// other codes pass unchanged.
uint8_t EdiPrefixBuchstabe(uint8_t taste) {
  if (taste >= kStrgA && taste <= kStrgZ) return static_cast<uint8_t>('A' + taste - kStrgA);
  if (taste >= 'a' && taste <= 'z') return static_cast<uint8_t>(taste - 32);
  return taste;
}

void EdiStrgQ() {
  auto& z = Edi();
  PrefixMarke("^Q");
  // The second key stays local: z.taste still holds the prefix, so Esc pressed here drops the
  // command without ending the loop.
  const uint8_t buchstabe = EdiPrefixBuchstabe(EdiTaste());
  switch (buchstabe) {
    case 'R':
      EdiTextanfang();
      break;
    case 'C':
      EdiTextende();
      break;
    case 'E':
      EdiFensteranfang();
      break;
    case 'X':
      EdiFensterende();
      break;
    case 'S':
      EdiZeilenanfang();
      break;
    case 'D':
      EdiZeilenende();
      break;
    case 'L':
      // Commands that change or search the text need EdiSuchenErlaubt; the pure cursor moves above
      // do not.
      if (z.EdiSuchenErlaubt) EdiZeileWiederherstellen();
      break;
    case 'Y':
      if (z.EdiSuchenErlaubt) EdiBisZeilenendeLoeschen();
      break;
    case 'F':
      if (z.EdiSuchenErlaubt) {
        EdiFinden(true);
        // Noted whatever the search came to, as no result is looked at.
        z.EdiLetzteSuche = EdiSuchArt::Finden;
      }
      break;
    case 'A':
      if (z.EdiSuchenErlaubt) {
        EdiErsetzen(true);
        z.EdiLetzteSuche = EdiSuchArt::Ersetzen;
      }
      break;
    default:
      break;
  }
  PrefixMarke("  ");
  EdiStrgQAnsagen(buchstabe);
}

void EdiSchleifenkopf() {
  EdiStatuszahlen();
  if (EdiFreierSpeicher() < EdiSpeicherReserve) {
    bild::GeheZu(1, 4);
    bild::Schreibe("\aSpeicherVoll!");
  }
  // Not the memory: the number of lines. Written on every pass, as the
  // status row may have been drawn anew; gone once a line is deleted.
  auto& z = Edi();
  const bool voll = !EdiZeilenFrei();
  // One more pass is needed after the text stops being full: voll is then false but voll_gezeigt
  // still true, so nothing is written, the old notice is erased and the flag drops. Later passes
  // skip the block.
  if (voll || z.voll_gezeigt) {
    bild::GeheZu(kStatusVoll, 4);
    bild::SetzeTextAttribut(farbe::Hell);
    if (voll)
      bild::Schreibe(
          "Text voll: h\x94"
          "chstens " +
          std::to_string(kMaxZeilen) + " Zeilen");
    bild::LoescheZeilenrest();
    bild::SetzeTextAttribut(farbe::Gedaempft);
    z.voll_gezeigt = voll;
  }
  // Last, because the status output above moves the writing position away from the text.
  EdiCursorFolgen();
}

bool EdiVerlassen() {
  const auto& z = Edi();
  // F10 counts only as an extended key, since a typed character can have the same code.
  return z.taste == kEsc || (z.taste == kF10 && z.EdiErweitert);
}

void EdiTasteAusfuehren() {
  auto& z = Edi();
  const uint8_t t = z.taste;
  if (!z.EdiErweitert && t >= 32) {
    EdiZeichenTippen(t);
    if (sprachfuehrung::EchoAn()) sprachfuehrung::SageZeichen(t);
    return;
  }
  // Function keys return from here and so skip EdiBefehlAnsagen at the end; they give their own
  // confirmations.
  if (z.EdiErweitert) {
    switch (t) {
      case kF1:
        EdiHilfe();
        return;
      case kF2:
        EdiSpeichern();
        return;
      case kF3:
        EdiLaden();
        return;
      case kF4:
        EdiWortSprechen();
        return;
      case kF5:
        EdiZeileSprechen();
        return;
      case kF6:
        EdiAllesSprechen();
        return;
      case kF7:
        EdiZeichenSprechen();
        return;
      case kF8:
        EdiLexikon();
        return;
      case kF9:
        EdiWortBuchstabieren();
        return;
      default:
        break;
    }
    // Of the other extended keys only the cursor and editing keys act.
    switch (t) {
      // Cursor and editing keys share codes with Ctrl letters and go on to the common switch
      // below. An extended key with another code must stop here, or it would set off the Ctrl
      // command of that value.
      case kStrgA:
      case kStrgC:
      case kStrgD:
      case kStrgE:
      case kStrgF:
      case kStrgG:
      case kStrgQ:
      case kStrgR:
      case kStrgS:
      case kStrgV:
      case kStrgX:
        break;
      default:
        return;
    }
  }
  // What Backspace takes, for the self-voicing mode to say.
  const auto links = static_cast<size_t>(z.spalte - 2);
  // Fetched before the switch, since the deletion changes buffer and column. With the cursor in
  // column 3 it is index 1, the second character; beyond the buffer's end it is a blank. In column
  // 1 the index would wrap around, but the column test keeps it from being used and 0 is passed.
  const uint8_t geloescht =
      t == kRueckschritt && z.spalte > 1
          ? (links < z.EdiZeilenpuffer.size() ? static_cast<uint8_t>(z.EdiZeilenpuffer[links])
                                              : ' ')
          : 0;
  switch (t) {
    case kEingabe:
      EdiNeueZeile();
      break;
    case kStrgS:
      EdiLinks();
      break;
    case kStrgD:
      EdiRechts();
      break;
    case kStrgX:
      EdiZeileRunter();
      break;
    case kStrgE:
      EdiZeileHoch();
      break;
    case kStrgR:
      EdiSeiteHoch();
      break;
    case kStrgC:
      EdiSeiteRunter();
      break;
    case kStrgF:
      EdiWortRechts();
      break;
    case kStrgA:
      EdiWortLinks();
      break;
    case kStrgZ:
      EdiTextHoch();
      break;
    case kStrgW:
      EdiTextRunter();
      break;
    case kTab:
      EdiTabulator();
      break;
    case kRueckschritt:
      EdiLoeschenLinks();
      break;
    case kStrgG:
      EdiLoeschenHier();
      break;
    case kStrgT:
      EdiWortLoeschen();
      break;
    case kStrgY:
      EdiZeileLoeschen();
      break;
    case kStrgV:
      EdiModusWechseln();
      break;
    case kStrgN:
      EdiZeilenumbruch();
      break;
    case kStrgP:
      EdiSteuerzeichen();
      break;
    case kStrgQ:
      EdiStrgQ();
      break;
    case kStrgL:
      EdiWiederholen();
      break;
    case kStrgK:
      EdiStrgK();
      break;
    default:
      break;
  }
  // Called after the command, so the announcement finds the new position and text.
  EdiBefehlAnsagen(t, geloescht);
}

void EdiBearbeiten(std::string& dateiname, EdiText& text, int& spalte, int& fensterzeile,
                   int& zeilennummer, int breite, int unten) {
  auto& z = Edi();
  z.dateiname = dateiname;
  // Only borrowed: the caller owns the text and must keep it alive during the loop.
  z.text = &text;
  z.spalte = spalte;
  z.fensterzeile = fensterzeile;
  z.zeilennummer = zeilennummer;
  z.breite = breite;
  z.unten = unten;
  z.H = unten - 5;
  z.taste = 0;
  z.EdiWiederholTaste = 0;
  z.EdiDateimaske = "*.TXT";
  bild::SetzeCursorForm(bild::CursorForm::Block);
  EdiFensterEinrichten();
  // A named object, so that it lasts until the function returns; a temporary would be destroyed at
  // once.
  const sprachfuehrung::Ort ort(EdiOrtAnsage);
  EdiEintrittAnsagen();
  do {
    EdiSchleifenkopf();
    z.taste = EdiTaste();
    EdiTasteAusfuehren();
  } while (!EdiVerlassen());
  speech::SprichZeile("editor be endet");
  // Typing may still be only in the line buffer; this puts it into the text and must come before
  // z.text is cleared.
  EdiZeileSichern();
  spalte = z.spalte;
  fensterzeile = z.fensterzeile;
  zeilennummer = z.zeilennummer;
  // Saving under a new name or loading may have changed it.
  dateiname = z.dateiname;
  // The caller may free the text right after the return, so no pointer into it is kept.
  z.text = nullptr;
  z.aktuelle = nullptr;
}

}  // namespace editor
