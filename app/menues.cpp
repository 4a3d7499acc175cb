/*
 * Holds the menus as static data and installs them in the toolbox. The data is in two tables
 * joined only by the item codes: one has what is shown, the other what the self-voicing mode says
 * and which items can carry a check mark. Installing goes through the first menu by menu, then
 * through the second row by row.
 */
#include "app/menues.h"

#include "platform/cp437/cp437.h"

namespace app {

using toolbox::kMnuHilfe;
using toolbox::kMnuTrenner;

// A record is code, text and help line. The letter after # is the hot letter. Help topics are
// named after the hot letters of title and item, so these must differ within a menu and among the
// titles: in the speech output menu Leiser has e, Lauter a and Langsamer L, and on the bar Ende
// has n beside the E of Edit.
const std::vector<std::vector<toolbox::MnuZeile>>& Menuebaum() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Two blanks in a row may stand only before a key name, because the help test cuts the
  // text there: the item with F3 must have "Laden..." in its page title.
  static const std::vector<std::vector<toolbox::MnuZeile>> kBaum = {
      {{befehl::DateiMenue, "#Datei", " Funktionen zum Arbeiten mit Dateien"},
       {befehl::Neu, "#Neu", " Sie können einen neuen Text editieren."},
       {befehl::Laden, "#Laden...              F3", " Lädt eine bereits vorhandene Datei."},
       {befehl::Speichern, "#Speichern             F2",
        " Speichert die derzeit aktuelle Datei ab."},
       {befehl::SpeichernUnter, "Speichern #unter...",
        " Speichert die aktuelle Datei unter einem neuen Namen."},
       {kMnuTrenner, "", ""},
       {befehl::Info, "#Info", " Gibt Informationen über dieses Programm."},
       {befehl::Betriebssystem, "#Betriebssystem...",
        " Kehrt vorübergehend zum Betriebssystem zurück."}},
      {{befehl::EditMenue, "#Edit", " Editieren einer Phonem-Datei"},
       {befehl::EditorFenster, "zum Editor #Fenster", " schaltet zum Editor zurück"}},
      {{befehl::AusgabeMenue, "#Ausgabe", " gibt Phoneme über den PC Lautsprecher aus."},
       {befehl::Wort, "#Wort             F4", " gibt ein Wort über den PC Lautsprecher aus."},
       {befehl::Zeile, "#Zeile            F5", " gibt eine Zeile über den PC Lautsprecher aus."},
       {befehl::Alles, "A#lles            F6", " gibt die gesamte Datei im Editor aus."}},
      {{befehl::OptionenMenue, "#Optionen", " Verändert die Programmumgebung."},
       {befehl::Maussteuerung, "#Maussteuerung...",
        " Zeigt Dialogbox an, um Mausempfindlichkeit einzustellen."},
       {befehl::Warnton, "#Warnton...", " Zeigt Dialogbox an, um den Warnton einzustellen."},
       {befehl::Farbpalette, "#Farbpalette wählen...",
        " Ermöglicht das Festlegen der Bildschirmfarben."},
       {kMnuTrenner, "", ""},
       {befehl::Schatten, "#Schatten ein", " Aktiviert/deaktiviert Schatten an den Menüfenstern."},
       {befehl::Doppelrahmen, "Rahmen #doppelt ein",
        " Aktiviert/deaktiviert doppelte Rahmenlinie an den Menüfenstern."}},
      {{befehl::SprachausgabeMenue, "#Sprachausgabe", " Die Sprachausgabe verändern"},
       {befehl::Leiser, "L#eiser", " Die Lautstärke um eine Stufe verringern"},
       {befehl::Normal, "#Normal", " Die normale Lautstärke einstellen"},
       {befehl::Lauter, "L#auter", " Die Lautstärke um eine Stufe erhöhen"},
       {kMnuTrenner, "", ""},
       {befehl::Schneller, "S#chneller", " Die Sprachgeschwindigkeit erhöhen"},
       {befehl::Langsamer, "#Langsamer", " Die Sprachgeschwindigkeit verrringern"},
       {kMnuTrenner, "", ""},
       {befehl::SoundBlaster, "S#oundblaster", " Sprachausgabe über Soundblasterkarte"},
       // The external speaker stands above the internal one.
       {befehl::ExternerLautsprecher, "E#xterner Lautsprecher",
        " Sprachausgabe auf externen Lautsprecher umleiten"},
       {befehl::InternerLautsprecher, "In#terner Lautsprecher",
        " Sprachausgabe auf internen Lautsprecher umleiten"},
       {kMnuTrenner, "", ""},
       {befehl::Lpt1, "LPT#1 (Adr.378hex)", " Externer Lautsprecher auf Druckerschnittstelle LPT1"},
       {befehl::Lpt2, "LPT#2 (Adr.278hex)", " Externer Lautsprecher auf Druckerschnittstelle LPT2"},
       {befehl::Lpt3, "LPT#3 (Adr.3BChex)",
        " Externer Lautsprecher auf Druckerschnittstelle LPT3"}},
      {{befehl::EndeMenue, "E#nde", " Programm beenden"},
       {befehl::Ende, "E#nde des Programms         Alt+X",
        " Beendet das Programm und kehrt zum Betriebssystem zurück."},
       {befehl::Fortsetzen, "Programmausführung #fortsetzen",
        " Kehrt zum laufenden Programm zurück."}},
      {{kMnuHilfe, "F1=#Hilfe", " Eröffnet Zugang zum Hilfesystem."},
       {befehl::Kurztasten, "Informationen Kurz#tasten  F9",
        " Gibt Hilfe für die wichtigsten Editiertasten."},
       {befehl::Hilfeindex, "#Hilfeindex...         Alt+F1",
        " Zeigt Auswahlliste für die Hilfeunterstützung."}},
  };
  return kBaum;
}

// How the titles and items are said in the self-voicing mode, in the
// spelling of the spoken messages, and which items take a check mark.
struct Sprechtext {
  // The only link to the tree: the place of a row in the table does not matter.
  int16_t code;
  const char* text;  // UTF-8
  // A row with two values leaves this false.
  bool markierbar = false;
};
// Separators have no row, as they have no text to say. The rows with true are the eight items that
// get marks: shadow, double frame, three devices and three ports. A new menu item needs its row
// added here by hand.
constexpr Sprechtext kSprechtexte[] = {
    {befehl::DateiMenue, "datei"},
    {befehl::Neu, "neu"},
    {befehl::Laden, "laden"},
    {befehl::Speichern, "schpeichern"},
    {befehl::SpeichernUnter, "schpeichern unter"},
    {befehl::Info, "info"},
    {befehl::Betriebssystem, "betriebs süstem"},
    {befehl::EditMenue, "edit"},
    {befehl::EditorFenster, "tsum editor fenster"},
    {befehl::AusgabeMenue, "aus gabe"},
    {befehl::Wort, "wort"},
    {befehl::Zeile, "tzeile"},
    {befehl::Alles, "alles"},
    {befehl::OptionenMenue, "optionen"},
    {befehl::Maussteuerung, "maus schteuerung"},
    {befehl::Warnton, "warn ton"},
    {befehl::Farbpalette, "farb palette wählen"},
    {befehl::Schatten, "schatten", true},
    {befehl::Doppelrahmen, "rahmen doppelt", true},
    {befehl::SprachausgabeMenue, "sprach aus gabe"},
    {befehl::Leiser, "leiser"},
    {befehl::Normal, "normal"},
    {befehl::Lauter, "lauter"},
    {befehl::Schneller, "schneller"},
    {befehl::Langsamer, "langsamer"},
    {befehl::SoundBlaster, "saunt blastär", true},
    {befehl::ExternerLautsprecher, "externer lautschprächer", true},
    {befehl::InternerLautsprecher, "interner lautschprächer", true},
    {befehl::Lpt1, "el pe te eins", true},
    {befehl::Lpt2, "el pe te tzwei", true},
    {befehl::Lpt3, "el pe te drei", true},
    {befehl::EndeMenue, "ende"},
    {befehl::Ende, "ende des programms"},
    {befehl::Fortsetzen, "programm aus führung fortsetzen"},
    {kMnuHilfe, "hilfe"},
    {befehl::Kurztasten, "informationen kurz tasten"},
    {befehl::Hilfeindex, "hilfe index"},
};

// Programmstart calls this before LadeEinstellungen, so the items are installed when their check
// marks are set by code.
void MenuesEinrichten() {
  for (const auto& menue : Menuebaum()) {
    toolbox::MnuEinrichten(0, toolbox::MnuDefinitionUtf8(menue));
  }
  // The table is UTF-8 and is converted to code page 437 here: the two bytes of ä in "wählen"
  // become one.
  for (const Sprechtext& t : kSprechtexte) {
    toolbox::MnuSprechtext(t.code, cp437::AusUtf8(t.text), t.markierbar);
  }
}

}  // namespace app
