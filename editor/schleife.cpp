#include "editor/schleife.h"

#include "editor/anzeige.h"
#include "editor/bearbeiten.h"
#include "editor/block.h"
#include "editor/lesen.h"
#include "editor/suchen.h"
#include "editor/zustand.h"
#include "platform/screen/bildschirm.h"
#include "speech/zeile.h"

namespace editor {
namespace {

void PrefixMarke(const char* marke) {
  bild::SetzeTextAttribut(farbe::Gedaempft);
  bild::GeheZu(1, 4);
  bild::Schreibe(marke);
}

}  // namespace

uint8_t EdiPrefixBuchstabe(uint8_t taste) {
  if (taste >= 1 && taste <= 26) return static_cast<uint8_t>('A' + taste - 1);
  if (taste >= 'a' && taste <= 'z') return static_cast<uint8_t>(taste - 32);
  return taste;
}

void EdiStrgQ() {
  auto& z = Edi();
  PrefixMarke("^Q");
  switch (EdiPrefixBuchstabe(EdiTaste())) {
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
      if (z.EdiSuchenErlaubt) EdiZeileWiederherstellen();
      break;
    case 'Y':
      if (z.EdiSuchenErlaubt) EdiBisZeilenendeLoeschen();
      break;
    case 'F':
      if (z.EdiSuchenErlaubt) {
        EdiFinden(true);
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
}

void EdiSchleifenkopf() {
  EdiStatuszahlen();
  if (EdiFreierSpeicher() < EdiSpeicherReserve) {
    bild::GeheZu(1, 4);
    bild::Schreibe("\aSpeicherVoll!");
  }
  EdiCursorFolgen();
}

bool EdiVerlassen() {
  const auto& z = Edi();
  return z.taste == 27 || (z.taste == 112 && z.EdiErweitert);
}

void EdiTasteAusfuehren() {
  auto& z = Edi();
  const uint8_t t = z.taste;
  if (!z.EdiErweitert && t >= 32) {
    EdiZeichenTippen(t);
    return;
  }
  if (z.EdiErweitert) {
    switch (t) {
      case 15:
        EdiHilfe();
        return;
      case 114:
        EdiSpeichern();
        return;
      case 115:
        EdiLaden();
        return;
      case 116:
        EdiWortSprechen();
        return;
      case 117:
        EdiZeileSprechen();
        return;
      case 118:
        EdiAllesSprechen();
        return;
      case 119:
        EdiZeichenSprechen();
        return;
      case 120:
        EdiLexikon();
        return;
      case 121:
        EdiWortBuchstabieren();
        return;
      default:
        break;
    }
    // Of the other extended keys only the cursor and editing keys act.
    switch (t) {
      case 1:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 17:
      case 18:
      case 19:
      case 22:
      case 24:
        break;
      default:
        return;
    }
  }
  switch (t) {
    case 13:
      EdiNeueZeile();
      break;
    case 19:
      EdiLinks();
      break;
    case 4:
      EdiRechts();
      break;
    case 24:
      EdiZeileRunter();
      break;
    case 5:
      EdiZeileHoch();
      break;
    case 18:
      EdiSeiteHoch();
      break;
    case 3:
      EdiSeiteRunter();
      break;
    case 6:
      EdiWortRechts();
      break;
    case 1:
      EdiWortLinks();
      break;
    case 26:
      EdiTextHoch();
      break;
    case 23:
      EdiTextRunter();
      break;
    case 9:
      EdiTabulator();
      break;
    case 8:
      EdiLoeschenLinks();
      break;
    case 7:
      EdiLoeschenHier();
      break;
    case 20:
      EdiWortLoeschen();
      break;
    case 25:
      EdiZeileLoeschen();
      break;
    case 22:
      EdiModusWechseln();
      break;
    case 14:
      EdiZeilenumbruch();
      break;
    case 16:
      EdiSteuerzeichen();
      break;
    case 17:
      EdiStrgQ();
      break;
    case 12:
      EdiWiederholen();
      break;
    case 11:
      EdiStrgK();
      break;
    default:
      break;
  }
}

void EdiBearbeiten(std::string& dateiname, EdiText& text, int& spalte, int& fensterzeile,
                   int& zeilennummer, int breite, int unten) {
  auto& z = Edi();
  z.dateiname = dateiname;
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
  do {
    EdiSchleifenkopf();
    z.taste = EdiTaste();
    EdiTasteAusfuehren();
  } while (!EdiVerlassen());
  speech::SprichZeile("editor be endet");
  EdiZeileSichern();
  spalte = z.spalte;
  fensterzeile = z.fensterzeile;
  zeilennummer = z.zeilennummer;
  dateiname = z.dateiname;
  z.text = nullptr;
  z.aktuelle = nullptr;
}

}  // namespace editor
