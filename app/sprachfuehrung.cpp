#include "app/sprachfuehrung.h"

#include <cstdlib>
#include <vector>

#include "platform/audio/abbruch.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "speech/buchstabiere.h"
#include "speech/zeile.h"

namespace app {
namespace {

void Sprich(std::string_view utf8) { speech::SprichZeile(cp437::AusUtf8(utf8)); }

// A screen's text as the line speaker says it. A line that begins with ";"
// is a comment to the line speaker, but a line of the text all the same:
// its semicolon is named and the rest read.
void SageZeile(std::string_view text) {
  if (!text.empty() && text.front() == ';') {
    speech::Buchstabiere(text, 1);
    text.remove_prefix(1);
  }
  speech::SprichZeile(text);
}

// A character by its name: letters as they are called, the rest as the
// spelling of F7 names them.
void SageZeichen(uint8_t zeichen) {
  const std::string name = sprachfuehrung::Buchstabenname(zeichen);
  if (!name.empty()) {
    speech::SprichZeile(name);
  } else {
    speech::Buchstabiere(std::string(1, static_cast<char>(zeichen)), 1);
  }
}

void Merken() {
  const auto& sf = sprachfuehrung::Sprachfuehrung();
  std::string grund;
  if (!SichereSprechEinstellung({sf.an, sf.echo}, &grund)) Sprich("nicht geschpeichert");
}

}  // namespace

SprechEinstellung ZerlegeSprechDatei(std::string_view inhalt) {
  std::vector<std::string_view> zeilen;
  while (!inhalt.empty() && zeilen.size() < 4) {
    const size_t ende = inhalt.find('\n');
    std::string_view z = inhalt.substr(0, ende);
    if (!z.empty() && z.back() == '\r') z.remove_suffix(1);
    zeilen.push_back(z);
    inhalt = ende == std::string_view::npos ? std::string_view() : inhalt.substr(ende + 1);
  }
  zeilen.resize(4);
  SprechEinstellung e;
  e.an = zeilen[1] == "EIN";
  e.echo = zeilen[3] != "AUS";
  return e;
}

std::string SprechDateiText(const SprechEinstellung& e) {
  return std::string("SPRACHFUEHRUNG:\r\n") + (e.an ? "EIN" : "AUS") + "\r\nECHO:\r\n" +
         (e.echo ? "EIN" : "AUS") + "\r\n";
}

SprechEinstellung LadeSprechEinstellung() {
  std::string inhalt;
  const std::string pfad = dos::ImArbeitsordner(kSprechDatei);
  if (!dos::DateiLesbar(pfad) || !dos::LiesDatei(pfad, &inhalt)) return {};
  return ZerlegeSprechDatei(inhalt);
}

bool SichereSprechEinstellung(const SprechEinstellung& e, std::string* grund) {
  // Beside SETUP.DAT, in the working folder of the program's own files.
  if (!dos::ArbeitsordnerAnlegen(grund)) return false;
  return dos::SchreibeDateiAtomar(dos::ImArbeitsordner(kSprechDatei), SprechDateiText(e), grund);
}

bool SprechmodusBeimStart(bool option) {
  if (option) return true;
  if (const char* wert = std::getenv("TALVOREX_SPRECHEND")) {
    if (std::string_view(wert) == "1") return true;
    if (std::string_view(wert) == "0") return false;
  }
  return LadeSprechEinstellung().an;
}

void SprachfuehrungSchalten(bool an, bool echo) {
  auto& sf = sprachfuehrung::Sprachfuehrung();
  sf.an = an;
  sf.echo = echo;
  sf.sprecher.zeile = an ? &SageZeile : nullptr;
  sf.sprecher.zeichen = an ? &SageZeichen : nullptr;
  audio::SetzeAbbruchpruefung(an ? &tasten::TasteAngekommen : nullptr);
}

void ProgrammtasteAusfuehren(tasten::Programmtaste taste) {
  auto& sf = sprachfuehrung::Sprachfuehrung();
  switch (taste) {
    case tasten::Programmtaste::Sprachfuehrung:
      if (sf.an) {
        // Said while the mode still holds, so that a key cuts it short too.
        Sprich("sprach führung aus");
        SprachfuehrungSchalten(false, sf.echo);
      } else {
        SprachfuehrungSchalten(true, sf.echo);
        Sprich("sprach führung ein");
      }
      Merken();
      break;
    case tasten::Programmtaste::Echo:
      if (!sf.an) return;
      sf.echo = !sf.echo;
      Sprich(sf.echo ? "ekko ein" : "ekko aus");
      Merken();
      break;
    case tasten::Programmtaste::Ort:
      sprachfuehrung::SageOrt();
      break;
  }
}

}  // namespace app
