// The help window: column 4, row 3, 74 x 21, with a single-line box inside
// (column 6, row 4, 70 x 17) whose top edge carries the page title, 15 text
// rows (5 to 19, columns 8 to 73) and the button line on row 22.
#include "help/fenster.h"

#include <algorithm>
#include <string>

#include "help/anzeige.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"

namespace hilfe {
namespace {

// Rows 5 to 19 are 15 rows, exactly kHlpSeitenZeilen, so a full page fits without scrolling;
// columns 8 to 73 give 66 cells for each line.
constexpr int kLinks = 8, kRechts = 73, kTitelZeile = 4, kErsteZeile = 5, kLetzteZeile = 19;
constexpr int kKnopfZeile = 22;

void ZeigeSeite(const HlpSeite& seite) {
  ZeigerVerbergen();
  for (int s = kLinks; s <= kRechts; ++s) bild::SetzeZelle(s, kTitelZeile, 0xC4, kFensterFarbe);
  if (!seite.titel.empty()) {
    // Centres the title over 78 columns: " Zweite " has 8 characters, so (78 - 8) / 2 puts it at
    // column 35. The cast keeps the subtraction signed, because size_t would wrap for a title
    // longer than 78.
    int spalte = (78 - static_cast<int>(seite.titel.size())) / 2;
    std::string_view titel = seite.titel;
    // A title too long for the box keeps to its edges.
    if (spalte < 7) {
      // A title of 70 characters would start at column 4; its first 3 characters are dropped and
      // the other 67 fill columns 7 to 73. remove_prefix must not be given more than the size,
      // hence the min.
      titel.remove_prefix(std::min<size_t>(7 - spalte, titel.size()));
      spalte = 7;
    }
    bild::SchreibeText(spalte, kTitelZeile, titel, kFensterFarbe, 74);
  }
  // Blanks each row before writing, also the rows past the page's last line, so a short page keeps
  // nothing of a longer one shown before it.
  for (int z = kErsteZeile; z <= kLetzteZeile; ++z) {
    for (int s = kLinks; s <= kRechts; ++s) bild::SetzeZelle(s, z, ' ', kFensterFarbe);
    const size_t i = static_cast<size_t>(z - kErsteZeile);
    if (i < seite.zeilen.size())
      bild::SchreibeText(kLinks, z, seite.zeilen[i], kFensterFarbe, kRechts);
  }
}

// The self-voicing mode: a page is read out when it is shown, title first;
// the cursor stands at its first line.
void SeiteAnsagen(const HlpSeite& seite) {
  if (!sprachfuehrung::An()) return;
  sprachfuehrung::Fokus(kLinks, kErsteZeile);
  sprachfuehrung::Sage(seite.titel);
  for (const std::string& zeile : seite.zeilen) sprachfuehrung::Sage(zeile);
}

// Cp is needed because the arrows, the umlaut and the box characters must reach Meldung in code
// page 437; CR separates the lines.
void TastenHilfe() {
  Meldung(Cp("Verwenden Sie folgende Tasten im Hilfefenster:\r\r"
             "Bild↑  vorige Seite ansehen\r"
             "Bild↓  nächste Seite ansehen\r\r"
             "<─┘    Hilfe beenden"),
          0);
}

}  // namespace

void Suchfenster() {
  bild::Flaeche(20, 11, 40, 5, ' ', kFensterFarbe);
  bild::Rahmen(20, 11, 40, 5, true, kFensterFarbe);
  bild::SchreibeText(22, 13, "Ich suche in der Hilfe Datenbank...", kFensterFarbe);
}

void Hilfefenster(const HlpText& text) {
  // Must stand before the first drawing call: its destructor brings back the covered screen and
  // the cursor on every return below.
  Bildsicherung sicherung;
  bild::Bild().form = bild::CursorForm::Aus;
  bild::Flaeche(4, 3, 74, 21, ' ', kFensterFarbe);
  bild::Rahmen(4, 3, 74, 21, true, kFensterFarbe);
  bild::Rahmen(6, 4, 70, 17, false, kFensterFarbe);
  // These four columns and text lengths fix the mouse ranges in the loop: 13 cells from 7 end at
  // 19, 15 from 23 at 37, 11 from 41 at 51, 8 from 55 at 62. Change both together.
  bild::SchreibeText(7, kKnopfZeile, Cp("Bild↓=Nächste"), kFensterFarbe);
  bild::SchreibeText(23, kKnopfZeile, Cp("Bild↑=Vorherige"), kFensterFarbe);
  bild::SchreibeText(41, kKnopfZeile, Cp("<─┘=Eingabe"), kFensterFarbe);
  bild::SchreibeText(55, kKnopfZeile, "F1=Hilfe", kFensterFarbe);

  static const HlpSeite kLeer;
  const size_t seiten = text.seiten.size();
  size_t seite = 0;
  auto Zeige = [&](size_t n) {
    seite = n;
    ZeigeSeite(seiten ? text.seiten[n] : kLeer);
    SeiteAnsagen(seiten ? text.seiten[n] : kLeer);
  };
  // Captures seite by reference, so the answer names the page shown when it is asked for; without
  // pages it says page 1 of 1.
  const sprachfuehrung::Ort ort([&] {
    return "hilfe, seite " + std::to_string(seite + 1) + " von " +
           std::to_string(std::max<size_t>(seiten, 1)) + ". " +
           (seiten ? text.seiten[seite].titel : std::string());
  });
  Zeige(0);
  auto Weiter = [&] {
    // Written as seite + 1 < seiten because seiten - 1 would wrap around when there are no pages.
    if (seite + 1 < seiten) {
      Zeige(seite + 1);
    } else {
      Warnton();
    }
  };
  auto Zurueck = [&] {
    if (seite > 0) {
      Zeige(seite - 1);
    } else {
      Warnton();
    }
  };
  for (;;) {
    const Ereignis e = NaechstesEreignis();
    if (e.ist_maus) {
      if (e.maus.art != tasten::MausArt::Gedrueckt || e.maus.taste != tasten::MausTaste::Links ||
          e.maus.zeile != kKnopfZeile) {
        continue;
      }
      const int s = e.maus.spalte;
      if (s >= 7 && s <= 19) {
        Weiter();
      } else if (s >= 23 && s <= 37) {
        Zurueck();
      } else if (s >= 41 && s <= 51) {
        // Closing on the press alone would leave the button's release to whatever reads the mouse
        // next.
        WarteAufLoslassen();
        return;
      } else if (s >= 55 && s <= 62) {
        TastenHilfe();
      } else {
        Warnton();
      }
      continue;
    }
    switch (e.taste) {
      case kTasteEingabe:
      case kTasteEsc:
        return;
      case 'N':
      case 'n':
      case Erweitert(49):  // Alt+N
      case Erweitert(tasten::scan::BildRunter):
        Weiter();
        break;
      case 'V':
      case 'v':
      case Erweitert(47):  // Alt+V
      case Erweitert(tasten::scan::BildHoch):
        Zurueck();
        break;
      case Erweitert(tasten::scan::F1):
        TastenHilfe();
        break;
      default:
        Warnton();
    }
  }
}

}  // namespace hilfe
