// A small program that shows the toolbox in a real terminal: the program's
// menu bar with its seven menus, the dialogs behind some of the items, and
// the run-time error report. The item chosen last is shown on row 12.
// Used by the end-to-end tests.
#include <string>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/screen/bildschirm.h"
#include "platform/terminal/terminal.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/eingabezeile.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/konfiguration.h"
#include "toolbox/menue.h"
#include "toolbox/toolbox.h"

namespace {

using namespace toolbox;

void MenuesEinrichten() {
  const std::vector<std::vector<MnuZeile>> menues = {
      {{100, "#Datei", " Funktionen zum Arbeiten mit Dateien"},
       {101, "#Neu", " Sie können einen neuen Text editieren."},
       {102, "#Laden...              F3", " Lädt eine bereits vorhandene Datei."},
       {103, "#Speichern             F2", " Speichert die derzeit aktuelle Datei ab."},
       {104, "Speichern #unter...", " Speichert die aktuelle Datei unter einem neuen Namen."},
       {kMnuTrenner, "", ""},
       {105, "#Info", " Gibt Informationen über dieses Programm."},
       {106, "#Betriebssystem...", " Kehrt vorübergehend zum Betriebssystem zurück."}},
      {{200, "#Edit", " Editieren einer Phonem-Datei"},
       {201, "zum Editor #Fenster", " schaltet zum Editor zurück"}},
      {{300, "#Ausgabe", " gibt Phoneme über den PC Lautsprecher aus."},
       {301, "#Wort             F4", " gibt ein Wort über den PC Lautsprecher aus."},
       {302, "#Zeile            F5", " gibt eine Zeile über den PC Lautsprecher aus."},
       {303, "A#lles            F6", " gibt die gesamte Datei im Editor aus."}},
      {{400, "#Optionen", " Verändert die Programmumgebung."},
       {401, "#Maussteuerung...", " Zeigt Dialogbox an, um Mausempfindlichkeit einzustellen."},
       {402, "#Warnton...", " Zeigt Dialogbox an, um den Warnton einzustellen."},
       {403, "#Farbpalette wählen...", " Ermöglicht das Festlegen der Bildschirmfarben."},
       {kMnuTrenner, "", ""},
       {404, "#Schatten ein", " Aktiviert/deaktiviert Schatten an den Menüfenstern."},
       {405, "Rahmen #doppelt ein",
        " Aktiviert/deaktiviert doppelte Rahmenlinie an den Menüfenstern."}},
      {{500, "#Sprachausgabe", " Die Sprachausgabe verändern"},
       {501, "L#eiser", " Die Lautstärke um eine Stufe verringern"},
       {502, "#Normal", " Die normale Lautstärke einstellen"},
       {503, "L#auter", " Die Lautstärke um eine Stufe erhöhen"},
       {kMnuTrenner, "", ""},
       {504, "S#chneller", " Die Sprachgeschwindigkeit erhöhen"},
       {505, "#Langsamer", " Die Sprachgeschwindigkeit verrringern"},
       {kMnuTrenner, "", ""},
       {506, "S#oundblaster", " Sprachausgabe über Soundblasterkarte"},
       {508, "E#xterner Lautsprecher", " Sprachausgabe auf externen Lautsprecher umleiten"},
       {507, "In#terner Lautsprecher", " Sprachausgabe auf internen Lautsprecher umleiten"},
       {kMnuTrenner, "", ""},
       {509, "LPT#1 (Adr.378hex)", " Externer Lautsprecher auf Druckerschnittstelle LPT1"},
       {510, "LPT#2 (Adr.278hex)", " Externer Lautsprecher auf Druckerschnittstelle LPT2"},
       {511, "LPT#3 (Adr.3BChex)", " Externer Lautsprecher auf Druckerschnittstelle LPT3"}},
      {{600, "E#nde", " Programm beenden"},
       {601, "E#nde des Programms         Alt+X",
        " Beendet das Programm und kehrt zum Betriebssystem zurück."},
       {602, "Programmausführung #fortsetzen", " Kehrt zum laufenden Programm zurück."},
       {603, "Lauf#zeitfehler (Demo)", " Beendet das Programm mit Laufzeitfehler 201."}},
      {{kMnuHilfe, "F1=#Hilfe", " Eröffnet Zugang zum Hilfesystem."},
       {32001, "Informationen Kurz#tasten  F9", " Gibt Hilfe für die wichtigsten Editiertasten."},
       {32002, "#Hilfeindex...         Alt+F1", " Zeigt Auswahlliste für die Hilfeunterstützung."}},
  };
  MnuOptionen(0, MnuOption::Schatten, 1);
  MnuOptionen(0, MnuOption::F1Hilfemenue, 1);
  for (const auto& m : menues) MnuEinrichten(0, MnuDefinitionUtf8(m));
  MnuOptionen(0, MnuOption::F1Kontexthilfe, 1);
}

void StatusZeilen() {
  const uint8_t a = AktuellePalette().status;
  BldFuellen(1, 25, 80, ' ', a);
  BldText(2, 25, cp437::AusUtf8("Alt oder F10 = Menü      "));
  for (int z = 2; z <= 24; ++z) BldFuellen(1, z, 80, 0xB2, 0x71);
  BldFuellen(1, 24, 80, ' ', a);
  BldText(1, 24, "Wiedergabe->F4-Wort F5-Zeile F6-Alles F7-Zeichen F8-Datenbank F9-Buchstabiere");
}

void Zeige(const std::string& text) {
  BldFuellen(20, 12, 40, ' ', 0x1F);
  BldText(21, 12, text.substr(0, 38), 0x1F);
}

void Ende() {
  MnuEntfernen(0);
  MausAus();
  for (int z = 1; z <= 25; ++z) BldFuellen(1, z, 80, ' ', 0x07);
  bild::GeheZu(1, 1);
  KfgSichern();
  CursorEin();
  bild::TerminalSchliessen();
}

}  // namespace

int main() {
  bild::Frontend* fe = bild::TerminalOeffnen();
  if (!fe) return 2;
  bild::SetzeFrontend(fe);
  ToolboxEinrichten();
  CursorAus();
  KfgLaden();
  MenuesEinrichten();
  MnuAktivieren(0);
  StatusZeilen();
  MausEin();
  MnuMarker(404, kMarkerEin);
  MnuMarker(507, kMarkerEin);
  MnuMarker(509, kMarkerEin);
  Zeige("TOOLBOX-DEMO BEREIT");
  std::string datei = "NONAME.TXT";
  for (;;) {
    Ereignis e;
    MnuEreignis(e);
    if (e.art == evt::Kein) {
      EvtLeerlauf();
      continue;
    }
    if (e.art == evt::Taste && e.taste == taste::AltX) break;
    if (e.art == evt::Taste && e.taste == 'e') {
      // The input line on its own: Enter speaks, Esc leaves.
      Eingabezeile feld;
      FeldEinrichten(feld, 32, 15, 30, 30, "a:b", AktuellePalette().feld);
      CursorEin();
      const int r = DlgEingabe(feld);
      CursorAus();
      Zeige("Eingabe " + std::to_string(r) + ": " + FeldErgebnis());
      continue;
    }
    if (e.art != evt::MenuePunkt) continue;
    int r = -1;
    switch (e.code) {
      case 102: {
        std::string maske = "*.TXT";
        r = DlgDateiLaden(maske);
        if (r == 1) datei = maske;
        break;
      }
      case 104:
        r = DlgSpeichernUnter(datei, 128);
        break;
      case 105:
        r = DlgMeldung(" TALVOREX Toolbox-Demo\r\r Die Dialoge und Men\x81s der Toolbox.", 0);
        break;
      case 106:
        r = DlgDosShell(7);
        break;
      case 401:
        r = DlgMaussteuerung();
        break;
      case 402:
        r = DlgWarnton();
        break;
      case 403: {
        int palette = AktuellePaletteNr();
        r = DlgFarbpalette(palette);
        MnuOptionen(0, MnuOption::Palette, palette);
        BldAttribut(1, 25, 80, AktuellePalette().status);
        BldAttribut(1, 24, 80, AktuellePalette().status);
        break;
      }
      case 404:
        MnuOptionen(0, MnuOption::Schatten, MnuMarker(404, kMarkerUmschalten));
        break;
      case 405:
        MnuOptionen(0, MnuOption::Doppelrahmen, MnuMarker(405, kMarkerUmschalten));
        break;
      case 601:
        Ende();
        return 0;
      case 603:
        dos::Laufzeitfehler(201);
      default:
        break;
    }
    Zeige("Gewaehlt: " + std::to_string(e.code) + (r >= 0 ? " Ergebnis " + std::to_string(r) : ""));
  }
  Ende();
  return 0;
}
