#include "app/menues.h"

namespace app {

using toolbox::kMnuHilfe;
using toolbox::kMnuTrenner;

const std::vector<std::vector<toolbox::MnuZeile>>& Menuebaum() {
  static const std::vector<std::vector<toolbox::MnuZeile>> kBaum = {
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
       // The external speaker stands above the internal one.
       {508, "E#xterner Lautsprecher", " Sprachausgabe auf externen Lautsprecher umleiten"},
       {507, "In#terner Lautsprecher", " Sprachausgabe auf internen Lautsprecher umleiten"},
       {kMnuTrenner, "", ""},
       {509, "LPT#1 (Adr.378hex)", " Externer Lautsprecher auf Druckerschnittstelle LPT1"},
       {510, "LPT#2 (Adr.278hex)", " Externer Lautsprecher auf Druckerschnittstelle LPT2"},
       {511, "LPT#3 (Adr.3BChex)", " Externer Lautsprecher auf Druckerschnittstelle LPT3"}},
      {{600, "E#nde", " Programm beenden"},
       {601, "E#nde des Programms         Alt+X",
        " Beendet das Programm und kehrt zum Betriebssystem zurück."},
       {602, "Programmausführung #fortsetzen", " Kehrt zum laufenden Programm zurück."}},
      {{kMnuHilfe, "F1=#Hilfe", " Eröffnet Zugang zum Hilfesystem."},
       {32001, "Informationen Kurz#tasten  F9", " Gibt Hilfe für die wichtigsten Editiertasten."},
       {32002, "#Hilfeindex...         Alt+F1", " Zeigt Auswahlliste für die Hilfeunterstützung."}},
  };
  return kBaum;
}

void MenuesEinrichten() {
  for (const auto& menue : Menuebaum()) {
    toolbox::MnuEinrichten(0, toolbox::MnuDefinitionUtf8(menue));
  }
}

}  // namespace app
