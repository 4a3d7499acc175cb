#include "app/dateibefehle.h"

#include <string_view>

#include "app/menuebefehle.h"
#include "app/programm.h"
#include "editor/lesen.h"
#include "editor/schleife.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "platform/cp437/cp437.h"
#include "platform/cp437/textdatei.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "speech/zeile.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/ereignis.h"
#include "toolbox/menue.h"

namespace app {
namespace {

constexpr std::string_view kMaske = "*.TXT";
constexpr int kStatuszeile = 25;
constexpr int kAnzeigeEnde = 79;

bool Gestartet() { return Shell().EditorGestartet; }

// The menu's Speichern and F2 differ in their texts. Only a text that was written is
// confirmed; a failed write has been reported by then.
void Speichern(std::string_view frage, std::string_view bestaetigung) {
  if (Shell().AktuelleDatei == kOhneName) {
    Sprich(frage);
    bool gesichert = false;
    if (NameErfragen(&gesichert) == 1 && gesichert) Sprich(bestaetigung);
  } else if (TextSichern()) {
    Sprich(bestaetigung);
  }
}

void Laden() {
  auto& s = Shell();
  Sprich("datei laden");
  const int r = toolbox::DlgDateiLaden(s.Dateimaske);
  // The dialog gives the system's name, which the program keeps as it is.
  const std::string pfad = s.Dateimaske;
  s.Dateimaske = kMaske;
  if (r == 1) {
    const std::string alt = s.AktuelleDatei;
    s.AktuelleDatei = pfad;
    if (!TextOeffnen(pfad)) s.AktuelleDatei = alt;
  } else if (r == 0) {
    Abbruchbox();
  } else if (r == 2) {
    Fehlerbox();
  }
}

}  // namespace

void DateinameZeigen() {
  auto& s = Shell();
  if (s.dateianzeige > 0) {
    toolbox::BldFuellen(kAnzeigeEnde - s.dateianzeige + 1, kStatuszeile, s.dateianzeige, ' ');
  }
  // The editor's own display: the same text in the same place.
  const std::string text = editor::EdiDateinameText(s.AktuelleDatei);
  s.dateianzeige = static_cast<int>(text.size());
  toolbox::BldText(kAnzeigeEnde - s.dateianzeige + 1, kStatuszeile, text);
}

void Abbruchbox() { toolbox::DlgMeldung(" Funktion wurde abgebrochen.", 0); }

void Fehlerbox() {
  toolbox::DlgMeldung(cp437::AusUtf8(" Es ist ein Fehler aufgetreten.\r\r Die gewünschte Funktion "
                                     "konnte\r nicht aufgerufen werden."),
                      1);
}

void StarteEditor() {
  auto& s = Shell();
  toolbox::MausAus();
  toolbox::CursorEin();
  toolbox::BldText(2, kStatuszeile, "Esc, F10 = Ende Editor  ");
  Sprich("der editor wird geschtartet");
  editor::EdiBearbeiten(s.AktuelleDatei, s.text, s.spalte, s.fensterzeile, s.zeilennummer, 80, 21);
  // The editor's F2 and F3 may have shown another name.
  s.dateianzeige = static_cast<int>(editor::EdiDateinameText(s.AktuelleDatei).size());
  toolbox::BldText(2, kStatuszeile, cp437::AusUtf8("Alt oder F10 = Menü     "));
  // The editor's prompts and messages use row 1; the menu bar comes back.
  toolbox::MnuNeuZeichnen();
  toolbox::CursorAus();
  toolbox::MausEin();
  sprachfuehrung::Sage(cp437::AusUtf8("menü"));
}

bool TextOeffnen(const std::string& datei) {
  auto& s = Shell();
  // A file that cannot be read leaves the text in hand as it is: it may
  // not have been saved yet. The old lines go once the file has been read
  // through, so that the new text has their memory.
  std::string grund;
  if (!datei.empty() && !editor::EdiTextLesen(datei, &s.text, &grund)) {
    toolbox::DlgMeldung(" Datei " + editor::EdiAnzeigename(datei) +
                            " kann nicht gelesen werden:\r " + cp437::AusUtf8(grund),
                        1);
    return false;
  }
  DateinameZeigen();
  if (datei.empty()) editor::EdiTextFreigeben(s.text);
  // A new text has no file whose format it must keep: it is saved as a
  // Linux text file, in UTF-8 as the terminal types it, with LF line ends;
  // in code page 437 (--kodierung cp437) as a DOS text file.
  if (datei.empty()) {
    s.text.kodierung = cp437::KodierungVorgabe().value_or(cp437::Kodierung::Utf8);
    if (s.text.kodierung != cp437::Kodierung::Bytes) s.text.zeilenende = cp437::Zeilenende::Lf;
  }
  s.spalte = s.fensterzeile = s.zeilennummer = 1;
  s.EditorGestartet = true;
  StarteEditor();
  return true;
}

bool TextSichern() { return editor::EdiDateiSchreiben(Shell().AktuelleDatei, Shell().text); }

int NameErfragen(bool* gesichert) {
  auto& s = Shell();
  const int r = toolbox::DlgSpeichernUnter(s.AktuelleDatei, 128);
  if (r == 1) {
    editor::EdiDateinameLeeren();
    s.dateianzeige = 0;
    DateinameZeigen();
    const bool ok = TextSichern();
    if (gesichert) *gesichert = ok;
  } else if (r == 0) {
    Sprich("funktion ab ge brochen");
    Abbruchbox();
  } else if (r == 2) {
    Fehlerbox();
  }
  return r;
}

void DateiMenuebefehl(int16_t code) {
  auto& s = Shell();
  switch (code) {
    case befehl::Neu:
      s.AktuelleDatei = kOhneName;
      TextOeffnen("");
      break;
    case befehl::Laden:
      Laden();
      break;
    case befehl::Speichern:
      if (!Gestartet()) {
        Sprich("der  editor ist nicht  aktihf");
      } else {
        Speichern("datei  unter einem neuen namen  speichern", "datei ist gespeichert");
      }
      break;
    case befehl::SpeichernUnter:
      if (!Gestartet()) {
        Sprich("der  editor ist nicht  aktihf");
      } else {
        Sprich("datei unter einem neuen namen speichern");
        NameErfragen(nullptr);
      }
      break;
    case befehl::EditorFenster:
      if (Gestartet()) {
        // Column and window row go back to 1; the text and line stay.
        s.spalte = s.fensterzeile = 1;
        StarteEditor();
      } else {
        s.AktuelleDatei = kOhneName;
        TextOeffnen("");
      }
      break;
    case befehl::Wort: {
      // The line and column the editor's reading keys used last.
      auto& e = editor::Edi();
      e.EdiLeseWort = speech::WortAnCursor(e.EdiLeseZeile, e.EdiLeseSpalte);
      speech::SprichZeile(e.EdiLeseWort);
      break;
    }
    case befehl::Zeile:
      speech::SprichZeile(editor::Edi().EdiLeseZeile);
      break;
    case befehl::Alles:
      if (Gestartet()) editor::EdiTextSprechen(s.text);
      break;
    default:
      break;
  }
}

void DateiKurztaste(uint16_t taste) {
  switch (taste) {
    case toolbox::taste::F2:
      Speichern("datei unter einem neuen namen speichern", "datei ist geschpeichert");
      break;
    case toolbox::taste::F3:
      DateiMenuebefehl(befehl::Laden);
      break;
    case toolbox::taste::F4:
      DateiMenuebefehl(befehl::Wort);
      break;
    case toolbox::taste::F5:
      DateiMenuebefehl(befehl::Zeile);
      break;
    case toolbox::taste::F6:
      DateiMenuebefehl(befehl::Alles);
      break;
    default:
      break;
  }
}

}  // namespace app
