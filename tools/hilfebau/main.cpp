// hilfebau: builds the help database and the index list from help sources.
//
//   hilfebau QUELLORDNER AUSGABE.HLP AUSGABE.IDX [--tabweite N]
#include <cstdio>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/hilfebau/hilfebau.h"

namespace {

// The state is tested after close, because buffered bytes may reach the disk only then; a failed
// open, write or flush all end up in the one result.
bool Schreibe(const std::string& pfad, const std::string& inhalt) {
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
  f.close();
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Baut die Hilfe-Datenbank (.HLP) und den Hilfe-Index (.IDX) aus den Hilfequellen."};
  std::string ordner, hlp, idx;
  int tabweite = 4;
  app.add_option("quellen", ordner, "Ordner mit den *.hilfe-Dateien")->required();
  app.add_option("hlp", hlp, "die zu schreibende .HLP-Datei")->required();
  app.add_option("idx", idx, "die zu schreibende .IDX-Datei")->required();
  app.add_option("--tabweite", tabweite, "Leerzeichen je TAB")->check(CLI::Range(0, 80));
  // The macro returns from main by itself, with CLI11's exit code, on bad arguments and also after
  // printing the help.
  CLI11_PARSE(app, argc, argv);

  hilfebau::Quellen quellen;
  std::string fehler;
  // Pruefen runs only on sources that were read in full, and no output file is opened before both
  // steps have succeeded.
  if (!hilfebau::OrdnerLesen(ordner, &quellen, &fehler) ||
      !hilfebau::Pruefen(quellen, tabweite, &fehler)) {
    std::fprintf(stderr, "hilfebau: %s\n", fehler.c_str());
    return 1;
  }
  // If the .HLP fails, the .IDX is not attempted; the message names both, since the result does
  // not say which one failed.
  if (!Schreibe(hlp, hilfebau::HlpSchreiben(quellen.themen, tabweite)) ||
      !Schreibe(idx, hilfebau::IdxSchreiben(quellen.index))) {
    std::fprintf(stderr, "hilfebau: kann %s oder %s nicht schreiben\n", hlp.c_str(), idx.c_str());
    return 1;
  }
  return 0;
}
