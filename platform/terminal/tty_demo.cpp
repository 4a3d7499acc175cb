// A small program for the end-to-end test of the key reader: it "reads"
// lines as the command-line reading mode does, one every 100 ms, looks for
// a key between lines and stops on one, telling which key it was.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/keyboard/tastatur.h"
#include "platform/terminal/tty.h"

int main(int argc, char** argv) {
  const int zeilen = argc > 1 ? std::atoi(argv[1]) : 100;
  bild::Frontend* fe = tasten::TtyOeffnen();
  bild::SetzeFrontend(fe);
  std::printf("%s\n", fe != nullptr ? "TTY-DEMO BEREIT" : "TTY-DEMO KEIN TERMINAL");
  std::fflush(stdout);
  for (int zeile = 1; zeile <= zeilen; ++zeile) {
    std::printf("Zeile %d\n", zeile);
    std::fflush(stdout);
    usleep(100 * 1000);
    if (tasten::TasteWartet()) {
      const int code = tasten::LiesTaste();
      std::string taste = std::to_string(code);
      if (code == 0) taste += "," + std::to_string(tasten::LiesTaste());
      std::printf("GESTOPPT nach Zeile %d: %s\n", zeile, taste.c_str());
      return 0;
    }
  }
  std::printf("ALLE %d ZEILEN\n", zeilen);
  return 0;
}
