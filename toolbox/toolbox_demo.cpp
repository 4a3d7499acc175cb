// A small program that shows the toolbox in a real terminal: the program's
// menu bar with its seven menus, the dialogs behind some of the items, and
// the run-time error report. The item chosen last is shown on row 12.
// Used by the end-to-end tests.
#include <string>

#include "app/menues.h"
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

// An item of the demo's own: it ends the demo with a run-time error.
constexpr int16_t kLaufzeitfehlerDemo = 603;

// The program's menu tree, with the demo's item added to the "Ende" menu.
void MenuesEinrichten() {
  auto menues = app::Menuebaum();
  for (auto& m : menues) {
    // The first record of each list is the menu itself, so its code tells which menu this is. The
    // new item goes at the end of that list, and MnuDefinition adds the end record later when the
    // list has none.
    if (m.front().code == app::befehl::EndeMenue) {
      m.push_back({kLaufzeitfehlerDemo, "Lauf#zeitfehler (Demo)",
                   " Beendet das Programm mit Laufzeitfehler 201."});
    }
  }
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
  // Row 24 was just filled with the background pattern by the loop, so the status row has to be
  // painted after it.
  BldFuellen(1, 24, 80, ' ', a);
  BldText(1, 24, "Wiedergabe->F4-Wort F5-Zeile F6-Alles F7-Zeichen F8-Datenbank F9-Buchstabiere");
}

// Clears columns 20 to 59 first, so that a shorter text leaves nothing of a longer one behind. The
// text starts at column 21 and is cut to 38 characters, which keeps one blank cell at either end.
void Zeige(const std::string& text) {
  BldFuellen(20, 12, 40, ' ', 0x1F);
  BldText(21, 12, text.substr(0, 38), 0x1F);
}

void Ende() {
  // Removing the active bar writes the old cells of row 1 back, so this comes before the screen is
  // cleared.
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
  // Replaces the whole toolbox state. Settings, menus and marks set before this call would be
  // lost.
  ToolboxEinrichten();
  CursorAus();
  KfgLaden();
  MenuesEinrichten();
  MnuAktivieren(0);
  StatusZeilen();
  MausEin();
  // MnuMarker finds only codes that a bar already holds, so the marks follow MenuesEinrichten.
  // This one matches the shadow option switched on there.
  MnuMarker(app::befehl::Schatten, kMarkerEin);
  MnuMarker(app::befehl::InternerLautsprecher, kMarkerEin);
  MnuMarker(app::befehl::Lpt1, kMarkerEin);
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
    // Stays -1 for items without a dialog; the line shown at the end then leaves out the result.
    int r = -1;
    switch (e.code) {
      case app::befehl::Laden: {
        std::string maske = "*.TXT";
        r = DlgDateiLaden(maske);
        // With any other result the earlier name stays, and "save as" goes on offering it.
        if (r == 1) datei = maske;
        break;
      }
      case app::befehl::SpeichernUnter:
        r = DlgSpeichernUnter(datei, 128);
        break;
      case app::befehl::Info:
        // The text is in code page 437, where \x81 is "ü"; the escape ends before the "s", which
        // is no hex digit.
        r = DlgMeldung(" TALVOREX Toolbox-Demo\r\r Die Dialoge und Men\x81s der Toolbox.", 0);
        break;
      case app::befehl::Betriebssystem:
        r = DlgDosShell(7);
        break;
      case app::befehl::Maussteuerung:
        r = DlgMaussteuerung();
        break;
      case app::befehl::Warnton:
        r = DlgWarnton();
        break;
      case app::befehl::Farbpalette: {
        int palette = AktuellePaletteNr();
        r = DlgFarbpalette(palette);
        MnuOptionen(0, MnuOption::Palette, palette);
        // Rows 24 and 25 still have the old palette's status colour; only their attributes change,
        // the text stays.
        BldAttribut(1, 25, 80, AktuellePalette().status);
        BldAttribut(1, 24, 80, AktuellePalette().status);
        break;
      }
      case app::befehl::Schatten:
        // The mark after toggling is also the option's value: from 1 it goes to 0 and the shadow
        // is switched off, so mark and option stay in step.
        MnuOptionen(0, MnuOption::Schatten, MnuMarker(app::befehl::Schatten, kMarkerUmschalten));
        break;
      case app::befehl::Doppelrahmen:
        MnuOptionen(0, MnuOption::Doppelrahmen,
                    MnuMarker(app::befehl::Doppelrahmen, kMarkerUmschalten));
        break;
      case app::befehl::Ende:
        // The return below skips the call after the loop, which serves Alt+X.
        Ende();
        return 0;
      case kLaufzeitfehlerDemo:
        dos::Laufzeitfehler(201);
      default:
        break;
    }
    Zeige("Gewaehlt: " + std::to_string(e.code) + (r >= 0 ? " Ergebnis " + std::to_string(r) : ""));
  }
  Ende();
  return 0;
}
