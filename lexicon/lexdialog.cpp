#include "lexicon/lexdialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "help/hilfe.h"
#include "lexicon/grundlexikon.h"
#include "lexicon/lexikon.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "sound/wort.h"
#include "speech/zeile.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/eingabezeile.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/fenster.h"

namespace lexikon {
namespace {

using toolbox::Ereignis;
namespace evt = toolbox::evt;
namespace taste = toolbox::taste;

// The window and, in screen cells, the two boxes, the field and the button
// line the dialog draws into it.
constexpr int kFensterSpalte = 15, kFensterZeile = 8, kFensterBreite = 50, kFensterHoehe = 12;
constexpr int kKastenSpalte = 31, kKastenBreite = 32, kKastenHoehe = 3;
constexpr int kWortKastenZeile = 11, kFeldKastenZeile = 14;
constexpr int kFeldSpalte = 32, kFeldZeile = 15, kFeldBreite = 30;

// The button line replaces the frame's legend; on the screen it stands in
// row 18 from column 17, so its labels cover the columns below.
constexpr std::string_view kKnopfzeile = "  <-RETURN  ESC=Abbruch  F1=Hilfe  F4=Test  ";
constexpr int kKnopfBildzeile = 18;
struct Knopf {
  int von, bis;
};
constexpr Knopf kKnopfAnnehmen{19, 26}, kKnopfAbbruch{29, 39}, kKnopfHilfe{42, 49},
    kKnopfTest{52, 58};

bool Auf(const Knopf& k, int spalte) { return spalte >= k.von && spalte <= k.bis; }

bool IstBuchstabe(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The word as the reading keys look it up (F4 and F5 go through the line
// speaker), so that what is stored here is what they find: its first 30
// characters. Empty for a word without any letter A..Z or a..z.
std::string DialogWort(std::string_view wort) {
  std::string w = speech::NachschlageWort(wort).substr(0, kLexFeld);
  if (std::none_of(w.begin(), w.end(), IstBuchstabe)) w.clear();
  return w;
}

// The next event, without waiting for one. When nothing came, the front end
// waits a little for input, so the loop does not spin. When no input will
// ever come (the terminal went away, a test's script ran out) the key read
// answers Esc, as in every other dialog, so the dialog closes instead of
// polling for ever.
void Abfragen(Ereignis& e) {
  toolbox::EvtLesen(e);
  if (e.art != evt::Kein) return;
  if (tasten::WarteAufEingabe(50)) return;
  e.art = evt::Taste;
  e.taste = tasten::LiesTaste();
}

// Mouse pointer off and text cursor on, as every way out of the dialog
// leaves them for the editor.
void Verlassen() {
  toolbox::MausAus();
  toolbox::CursorEin();
}

void Annehmen(const std::string& wort, const toolbox::Eingabezeile& feld) {
  Verlassen();
  std::string& ergebnis = toolbox::FeldErgebnis();
  ergebnis = feld.text;
  // The user hears what is stored.
  sound::SprichPhoneme(ergebnis);
  dos::Warte(500);
  // A lexicon that cannot be read or written is reported here instead of
  // ending the program: the text in the editor must not be lost over it.
  std::string grund;
  const LexAusgang ausgang = LexEintragenGesprochen(
      LexEintrag{wort.substr(0, kLexFeld), ergebnis.substr(0, kLexFeld)}, &grund);
  if (ausgang == LexAusgang::Belegt) {
    toolbox::DlgMeldung(cp437::AusUtf8(" Das Lexikon konnte nicht gespeichert werden:\r Ein "
                                       "anderes Programm ändert es gerade."),
                        1);
  } else if (ausgang == LexAusgang::Lesefehler || ausgang == LexAusgang::Schreibfehler) {
    toolbox::DlgMeldung(" Das Lexikon konnte nicht gespeichert werden:\r " + grund, 1);
  }
  speech::SprichZeile("Daten Bank be endet");
}

}  // namespace

LexAusgang LexEintragenGesprochen(const LexEintrag& eintrag, std::string* grund) {
  const LexAusgang ausgang = LexEintragenStill(eintrag, grund);
  if (ausgang == LexAusgang::OhneBuchstabe) speech::SprichZeile("Index Fehler");
  if (ausgang == LexAusgang::Voll) speech::SprichZeile("lexikon ist voll");
  return ausgang;
}

void LexEintragen(const LexEintrag& eintrag) {
  std::string grund;
  switch (LexEintragenGesprochen(eintrag, &grund)) {
    case LexAusgang::Lesefehler:
      dos::Laufzeitfehler(kLexLesefehler, grund);
    case LexAusgang::Schreibfehler:
    case LexAusgang::Belegt:
      dos::Laufzeitfehler(kLexSchreibfehler, grund);
    default:
      break;
  }
}

void LexBearbeiten(std::string_view eingabe) {
  const std::string wort = DialogWort(eingabe);
  if (wort.empty()) {
    speech::SprichZeile("kein wort");
    return;
  }
  std::string anfang = LexSuchen(wort);
  // Where the user has no entry, the field starts with the starter
  // lexicon's, so a good pronunciation is edited instead of typed anew.
  if (anfang == "NOT FOUND" || anfang == "FILE ERROR") {
    if (std::optional<std::string> g = GrundLexSuchen(wort)) anfang = std::move(*g);
  }

  const toolbox::WinHandle fenster =
      toolbox::WinEinrichten(kFensterSpalte, kFensterZeile, kFensterBreite, kFensterHoehe);
  if (fenster == toolbox::kKeinFenster) {
    // No memory for the cells beneath: as a message box without a window.
    toolbox::Warnton();
    return;
  }
  toolbox::DlgRahmen(fenster, "Datenbank");
  const auto& palette = toolbox::AktuellePalette();
  toolbox::BldRahmen(kKastenSpalte, kWortKastenZeile, kKastenBreite, kKastenHoehe, false,
                     palette.feld);
  toolbox::BldRahmen(kKastenSpalte, kFeldKastenZeile, kKastenBreite, kKastenHoehe, false,
                     palette.feld);
  toolbox::WinSchreiben(3, 4, "ASCII-Text:");
  toolbox::WinSchreiben(17, 4, wort);
  toolbox::WinSchreiben(3, 7, "Phoneme   :");
  toolbox::WinSchreiben(2, 10, kKnopfzeile, palette.knopf);
  toolbox::CursorEin();
  toolbox::MausEin();
  speech::SprichZeile("Daten Bank");
  toolbox::Eingabezeile feld;
  toolbox::FeldEinrichten(feld, kFeldSpalte, kFeldZeile, kFeldBreite, kLexFeld, anfang,
                          palette.feld);
  // The self-voicing mode: the word and the field's text after the title.
  const sprachfuehrung::Ort ort(
      [&] { return "daten bank, wort " + wort + ". phoneme, " + feld.text; });
  sprachfuehrung::Sage("wort " + wort + ". phoneme, " + anfang);

  // The field handles each event one pass late: the dialog looks at it
  // first and takes what is its own (Enter and Esc never reach the field);
  // F4 and everything else go on to the field.
  Ereignis e;
  for (;;) {
    toolbox::DlgEingabezeile(feld, e);
    Abfragen(e);
    if (e.art == evt::LinksGedrueckt && e.zeile == kKnopfBildzeile) {
      if (Auf(kKnopfAnnehmen, e.spalte)) {
        Annehmen(wort, feld);
        break;
      }
      if (Auf(kKnopfAbbruch, e.spalte)) {
        Verlassen();
        speech::SprichZeile("Daten Bank ab gebrochen");
        break;
      }
      if (Auf(kKnopfHilfe, e.spalte)) {
        Verlassen();
        speech::SprichZeile("Hilfe zur Daten bank");
        hilfe::HlpThema("DATENBANK");
        break;
      }
      if (Auf(kKnopfTest, e.spalte)) {
        Verlassen();
        toolbox::FeldErgebnis() = feld.text;
        sound::SprichPhoneme(toolbox::FeldErgebnis());
        break;
      }
    } else if (e.art == evt::RechtsGedrueckt) {
      Verlassen();
      speech::SprichZeile("Daten Bank be endet");
      break;
    } else if (e.art == evt::Taste && e.taste == taste::Esc) {
      Verlassen();
      speech::SprichZeile("Daten Bank ab ge brochen");
      break;
    } else if (e.art == evt::Taste && e.taste == taste::Enter) {
      Annehmen(wort, feld);
      break;
    } else if (e.art == evt::Taste && e.taste == taste::F1) {
      Verlassen();
      speech::SprichZeile("Hilfe zur Daten bank");
      hilfe::HlpThema("DATENBANK");
      // The dialog stays open: it takes clicks again, so the pointer comes
      // back.
      toolbox::MausEin();
    }
  }
  toolbox::WinEntfernen(fenster);
}

}  // namespace lexikon
