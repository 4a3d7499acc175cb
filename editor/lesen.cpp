#include "editor/lesen.h"

#include <algorithm>

#include "editor/ansage.h"
#include "editor/anzeige.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "help/hilfe.h"
#include "lexicon/lexdialog.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/screen/bildschirm.h"
#include "speech/buchstabiere.h"
#include "speech/zeile.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"

namespace editor {
namespace {

constexpr std::string_view kOhneName = "NONAME.TXT";
constexpr std::string_view kMaske = "*.TXT";
constexpr const char* kTemp = "temp";
constexpr int kStatuszeile = 25;
constexpr int kAnzeigeEnde = 79;
// Names as long as the dialogs take them.
constexpr int kNamenslaenge = 128;

// The column past the end of the buffer: nothing to read there.
bool HinterDemEnde() {
  const auto& z = Edi();
  return z.EdiLeseSpalte > static_cast<int>(z.EdiZeilenpuffer.size());
}

uint8_t ZeichenAmCursor() {
  const auto& z = Edi();
  return static_cast<uint8_t>(z.EdiZeilenpuffer[static_cast<size_t>(z.EdiLeseSpalte - 1)]);
}

// After a dialog or the help: the editor's own cursor again, the mouse
// pointer hidden.
void CursorZurueck() {
  toolbox::MausAus();
  toolbox::CursorEin();
  bild::SetzeCursorForm(bild::CursorForm::Block);
}

void Anzeige(std::string_view name) {
  const std::string text = EdiDateinameText(name);
  toolbox::BldText(kAnzeigeEnde - static_cast<int>(text.size()) + 1, kStatuszeile, text);
}

}  // namespace

bool EdiSymbolzeichen(uint8_t c) {
  constexpr std::string_view kZeichen = " !\"#$%&()+,-./:;<=>?[\\]{}";
  return c < 128 && kZeichen.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string EdiDateinameText(std::string_view name) {
  std::string text = "Datei: " + toolbox::GrossSchrift(EdiAnzeigename(std::string(name)));
  const auto platz = static_cast<size_t>(kAnzeigeEnde - Edi().dateiname_ab + 1);
  if (text.size() > platz) text.erase(0, text.size() - platz);
  return text;
}

void EdiDateinameLeeren() {
  const int von = Edi().dateiname_ab - 2;
  toolbox::BldFuellen(von, kStatuszeile, kAnzeigeEnde - von, ' ');
}

void EdiDateinameAb(int spalte) { Edi().dateiname_ab = std::clamp(spalte, 27, kAnzeigeEnde - 10); }

void EdiDateinameZeigen(std::string_view alt, std::string_view neu) {
  const int laenge = static_cast<int>(EdiDateinameText(alt).size());
  toolbox::BldFuellen(kAnzeigeEnde - laenge + 1, kStatuszeile, laenge, ' ');
  Anzeige(neu);
}

void EdiHilfe() {
  toolbox::MausEin();
  hilfe::HlpThema("Editor");
  CursorZurueck();
}

void EdiSpeichern() {
  auto& z = Edi();
  EdiZeileSichern();
  if (z.dateiname == kOhneName) {
    speech::SprichZeile("datei unter einem neuen namen speichern");
    const int r = toolbox::DlgSpeichernUnter(z.dateiname, kNamenslaenge);
    CursorZurueck();
    if (r == 0) {
      speech::SprichZeile("funktion ab ge brochen");
      toolbox::DlgMeldung("Funktion abgebrochen !", meldeart::Hinweis);
      CursorZurueck();
      return;
    }
    if (r != 1) {
      toolbox::DlgMeldung("Fehler aufgetreten !", meldeart::Fehler);
      CursorZurueck();
      return;
    }
    EdiDateinameLeeren();
    Anzeige(z.dateiname);
  }
  // A failed write has been reported; it must not be confirmed.
  const bool geschrieben = EdiDateiSchreiben(z.dateiname, *z.text);
  CursorZurueck();
  if (geschrieben) speech::SprichZeile("datei ist geschpeichert");
}

void EdiLaden() {
  auto& z = Edi();
  speech::SprichZeile("datei laden");
  const int r = toolbox::DlgDateiLaden(z.EdiDateimaske);
  CursorZurueck();
  if (r == 1) {
    // The dialog gives the system's name, which the editor keeps as it is.
    const std::string name = z.EdiDateimaske;
    z.EdiDateimaske = kMaske;
    // The name and its display change only with a text that was read: a
    // file that fails leaves the text under its old name, so a later save
    // cannot put it over the file that failed.
    if (!EdiDateiLesen(name, z.text)) {
      CursorZurueck();
      return;
    }
    EdiDateinameZeigen(z.dateiname, name);
    z.dateiname = name;
    z.aktuelle = nullptr;
    z.spalte = z.fensterzeile = z.zeilennummer = 1;
    EdiFensterEinrichten();
    EdiEintrittAnsagen();
    return;
  }
  z.EdiDateimaske = kMaske;
  if (r == 0) {
    toolbox::DlgMeldung("Funktion abgebrochen !", meldeart::Hinweis);
  } else {
    toolbox::DlgMeldung("Fehler aufgetreten !", meldeart::Fehler);
  }
  CursorZurueck();
}

void EdiWortSprechen() {
  auto& z = Edi();
  if (HinterDemEnde()) return;
  z.EdiLeseZeile = z.EdiZeilenpuffer;
  if (EdiSymbolzeichen(ZeichenAmCursor())) {
    speech::Buchstabiere(z.EdiLeseZeile, z.EdiLeseSpalte);
  } else {
    z.EdiLeseWort = speech::WortAnCursor(z.EdiLeseZeile, z.EdiLeseSpalte);
    speech::SprichZeile(z.EdiLeseWort);
  }
}

void EdiZeileSprechen() {
  auto& z = Edi();
  z.EdiLeseZeile = z.EdiZeilenpuffer;
  speech::SprichZeile(z.EdiLeseZeile);
}

void EdiAllesSprechen() {
  auto& z = Edi();
  EdiZeileSichern();
  EdiTextSprechen(*z.text);
}

void EdiTextSprechen(const EdiText& text) {
  // A copy of the program's own, never a file of the user's named "temp".
  const dos::Zwischendatei temp(kTemp);
  if (temp.Pfad().empty()) {
    if (auto& m = Edi().meldung) {
      m(std::string("Datei ") + kTemp +
            " kann nicht geschrieben werden: " + cp437::AusUtf8(temp.Grund()),
        meldeart::Fehler);
    }
    return;
  }
  // What a failed write left behind is not this text: nothing is read. The
  // format goes with it: the file's bytes alone might say another one.
  if (EdiDateiSchreiben(temp.Pfad(), text, false)) {
    speech::SprichDatei(temp.Pfad(), EdiFormat(text));
  }
}

void EdiZeichenSprechen() {
  auto& z = Edi();
  z.EdiLeseZeile = z.EdiZeilenpuffer;
  speech::Buchstabiere(z.EdiLeseZeile, z.EdiLeseSpalte);
}

void EdiLexikon() {
  auto& z = Edi();
  if (HinterDemEnde()) return;
  z.EdiLeseZeile = z.EdiZeilenpuffer;
  if (EdiSymbolzeichen(ZeichenAmCursor())) return;
  z.EdiLeseWort = speech::WortAnCursor(z.EdiLeseZeile, z.EdiLeseSpalte);
  lexikon::LexBearbeiten(z.EdiLeseWort);
  CursorZurueck();
}

void EdiWortBuchstabieren() {
  auto& z = Edi();
  if (HinterDemEnde()) return;
  z.EdiLeseZeile = z.EdiZeilenpuffer;
  if (!EdiSymbolzeichen(ZeichenAmCursor()))
    speech::BuchstabiereWort(z.EdiLeseZeile, z.EdiLeseSpalte);
}

}  // namespace editor
