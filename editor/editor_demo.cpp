// A small program to try the editor in a real terminal: opens the file named
// on the command line (or an empty text) in the editor's key loop. With
// --speichern the text is written back to the file when the editor is left.
#include <cstdio>
#include <string>

#include "editor/schleife.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "platform/dos/dateien.h"
#include "platform/screen/bildschirm.h"
#include "platform/terminal/terminal.h"

int main(int argc, char** argv) {
  std::string name = "NONAME.TXT";
  bool speichern = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--speichern") {
      speichern = true;
    } else {
      name = arg;
    }
  }
  bild::Frontend* fe = bild::TerminalOeffnen();
  if (!fe) {
    std::fprintf(stderr, "talvorex_editor_demo: kein Terminal\n");
    return 2;
  }
  bild::SetzeFrontend(fe);
  bild::BildZuruecksetzen();
  editor::EdiEinrichten();
  editor::EdiText text;
  if (dos::DateiLesbar(name)) editor::EdiDateiLesen(name, &text);
  const std::string anzeige = editor::EdiAnzeigename(name);
  bild::SchreibeText(2, 25, "Esc, F10 = Ende Editor  ", 0x70);
  bild::SchreibeText(80 - static_cast<int>(anzeige.size()) - 7, 25, "Datei: " + anzeige, 0x70);
  int spalte = 1, fensterzeile = 1, zeile = 1;
  editor::EdiBearbeiten(name, text, spalte, fensterzeile, zeile);
  bool gut = true;
  if (speichern) gut = editor::EdiDateiSchreiben(name, text);
  editor::EdiTextFreigeben(text);
  bild::TerminalSchliessen();
  return gut ? 0 : 1;
}
