// A small program for the end-to-end test of the terminal front end: it
// draws coloured cells with code page 437 glyphs, echoes every key code and
// mouse event it reads as text on row 12, and ends on 'q'. 's' leaves the
// full-screen mode for a child program and comes back.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>

#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/terminal/terminal.h"

namespace {

void ZeigeEingabe(const std::string& text) {
  static std::string zeile;
  zeile += text + ' ';
  if (zeile.size() > 78) zeile.erase(0, zeile.size() - 78);
  bild::SchreibeText(2, 12, std::string(78, ' '), 0x07);
  bild::SchreibeText(2, 12, zeile, 0x0F);
}

}  // namespace

int main(int argc, char** argv) {
  bild::Frontend* fe = bild::TerminalOeffnen();
  if (fe == nullptr) {
    std::fprintf(stderr, "terminal_demo: kein Terminal\n");
    return 2;
  }
  bild::SetzeFrontend(fe);
  bild::BildZuruecksetzen();
  // Box drawing, umlauts and shading in the 16 colours.
  bild::SchreibeText(1, 1, "TERMINAL-DEMO BEREIT", 0x1F);
  bild::SchreibeText(1, 3, "\xC9\xCD\xCD\xBB \x84\x94\x81\xE1 \xB0\xB1\xB2\xDB \x01\x02\x03", 0x4E);
  for (int farbe = 0; farbe < 16; ++farbe) bild::SetzeZelle(1 + farbe, 5, 0xDB, farbe);
  bild::SchreibeText(1, 25, bild::Bild().monochrom ? "MONO" : "FARBE", 0x70);
  bild::GeheZu(1, 12);
  bild::SetzeCursorForm(bild::CursorForm::Block);
  const bool absturz = argc > 1 && std::string(argv[1]) == "--absturz";

  for (;;) {
    if (!fe->Pumpe(100)) break;  // the terminal is gone
    while (tasten::MausWartet()) {
      const tasten::MausEreignis m = tasten::LiesMaus();
      const char* art = m.art == tasten::MausArt::Gedrueckt     ? "D"
                        : m.art == tasten::MausArt::Losgelassen ? "U"
                                                                : "M";
      ZeigeEingabe(std::string(art) + std::to_string(m.spalte) + "," + std::to_string(m.zeile));
    }
    while (tasten::TasteWartet()) {
      const uint8_t code = tasten::LiesTaste();
      if (code == 0) {
        ZeigeEingabe("0," + std::to_string(tasten::LiesTaste()));
      } else if (code == 'q') {
        bild::TerminalSchliessen();
        return 0;
      } else if (code == 's') {  // as the shell dialog does
        fe->Verlassen();
        std::system("echo IM-KIND; sleep 1");
        fe->Zurueckkehren();
        ZeigeEingabe("zurueck");
      } else if (code == 'g') {
        bild::Glocke();
        ZeigeEingabe("bell");
      } else if (code == 'k' && absturz) {
        // A page that may not be touched: a real fault, which the
        // sanitizers leave to the signal handlers.
        void* seite = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(seite) = 1;
      } else {
        std::string text = std::to_string(code);
        if (code >= 32) text += "=" + std::string(1, static_cast<char>(code));
        ZeigeEingabe(text);
      }
    }
  }
  bild::TerminalSchliessen();
  return 0;
}
