// The help index window: column 11, row 7, 56 x 14; the list stands in
// screen rows 10 to 17 (columns 12 to 65), the scroll arrows on row 9
// (columns 61 and 63), the buttons on row 19.
#include <cstdio>
#include <functional>

#include "help/anzeige.h"
#include "help/fenster.h"
#include "help/hilfe.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"

namespace hilfe {
namespace {

// Shows a modal list of help topics and opens the one the user picks. HlpIndex is the entry point:
// it loads the index file, has HlpIndexZerlegen split it into pairs of topic and display text,
// reserves memory and then runs an Index object. Its Bedienen loop sends keys and mouse events to
// handlers that move the top row and the marked row, and Liste redraws from these two. The marked
// entry's topic goes to HlpThema, after which the loop continues until Esc or a click on the Esc
// button.
constexpr int kSpalte = 11, kZeile = 7, kBreite = 56, kHoehe = 14;
constexpr int kListeOben = 10, kListeZeilen = 8, kListeLinks = 12, kListeRechts = 65;
constexpr int kPfeilZeile = 9, kPfeilHoch = 61, kPfeilRunter = 63, kKnopfZeile = 19;
// Two clicks on the marked row within this many ticks open its topic.
constexpr uint32_t kDoppelklick = 6;

enum class Lesen { Ok, NichtOffen, Fehler, ZuGross };

// Reads the whole file, unless it is larger than the memory left for it.
Lesen LiesIndexDatei(const std::string& pfad, std::string* inhalt) {
  std::FILE* f = dos::DateiZumLesen(pfad);
  if (!f) return Lesen::NichtOffen;
  inhalt->clear();
  // If the size can't be determined, the check is skipped and the file is read anyway; HlpIndex
  // compares the real size with free memory afterwards.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long groesse = std::ftell(f);
    // Twice the size, because the raw bytes and the entries split from them are held together. A
    // 3000-byte file needs 6000 bytes free.
    if (groesse >= 0 && 2 * static_cast<uint64_t>(groesse) > dos::FreierSpeicher()) {
      std::fclose(f);
      return Lesen::ZuGross;
    }
  }
  std::rewind(f);
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) inhalt->append(block, n);
  // fread returns 0 both at the end and on an error, so ferror tells them apart, and it must be
  // asked before the stream is closed.
  const bool fehler = std::ferror(f) != 0;
  std::fclose(f);
  return fehler ? Lesen::Fehler : Lesen::Ok;
}

class Index {
 public:
  explicit Index(const std::vector<HlpIndexEintrag>& eintraege) : e_(eintraege) {}

  void Zeige() {
    bild::Flaeche(kSpalte, kZeile, kBreite, kHoehe, ' ', kFensterFarbe);
    bild::Rahmen(kSpalte, kZeile, kBreite, kHoehe, true, kFensterFarbe);
    // The title has 28 characters, so it starts at column 11 + (56 - 28) / 2 = 25, over the top
    // border.
    const std::string titel = " Index der Hilfsbildschirme ";
    bild::SchreibeText(kSpalte + (kBreite - static_cast<int>(titel.size())) / 2, kZeile, titel,
                       kFensterFarbe);
    bild::SchreibeText(14, kKnopfZeile, Cp("<─┘=Eingabe"), kFensterFarbe);
    bild::SchreibeText(28, kKnopfZeile, "Esc=Abbruch", kFensterFarbe);
    bild::SchreibeText(42, kKnopfZeile, "F1=Hilfe", kFensterFarbe);
    sprachfuehrung::Sage("index der hilfs bildschirme");
    Liste();
  }

  // Runs until the user closes the index.
  void Bedienen() {
    // The callback reads wahl_ when it is called, so it names the row marked at that moment; with
    // an empty list it gives the title alone.
    const sprachfuehrung::Ort ort([this] {
      return "index der hilfs bildschirme, " + (wahl_ < Anzahl() ? e_[wahl_].text : std::string());
    });
    for (;;) {
      const Ereignis e = NaechstesEreignis();
      if (e.ist_maus) {
        if (!Maus(e.maus)) return;
        continue;
      }
      switch (e.taste) {
        case kTasteEsc:
          return;
        case kTasteEingabe:
          Oeffne();
          break;
        case Erweitert(tasten::scan::Hoch):
          Hoch();
          break;
        case Erweitert(tasten::scan::Runter):
          Runter();
          break;
        case Erweitert(tasten::scan::F1):
          HlpThema("DLGINDEX");
          break;
        default:
          Warnton();
      }
    }
  }

 private:
  int Anzahl() const { return static_cast<int>(e_.size()); }

  void Liste() {
    ZeigerVerbergen();
    for (int r = 0; r < kListeZeilen; ++r) {
      const int i = oben_ + r;
      // In an empty list wahl_ is still 0, so the second test keeps row 0 from being drawn as
      // marked.
      const uint8_t farbe = i == wahl_ && i < Anzahl() ? kBalkenFarbe : kFensterFarbe;
      bild::Flaeche(kListeLinks, kListeOben + r, kListeRechts - kListeLinks + 1, 1, ' ', farbe);
      if (i < Anzahl())
        bild::SchreibeText(kListeLinks + 1, kListeOben + r, e_[i].text, farbe, kListeRechts);
    }
    // An arrow shows only while entries lie hidden on its side. With 12 entries and oben_ = 4, 4 +
    // 8 < 12 fails and the down arrow is blanked.
    bild::SetzeZelle(kPfeilHoch, kPfeilZeile, oben_ > 0 ? 24 : ' ', kFensterFarbe);
    bild::SetzeZelle(kPfeilRunter, kPfeilZeile, oben_ + kListeZeilen < Anzahl() ? 25 : ' ',
                     kFensterFarbe);
    // The self-voicing mode: the entry the bar moved to, and the cursor on it.
    if (wahl_ < Anzahl()) {
      // Redrawing with the same entry marked does not speak it again.
      if (wahl_ != angesagt_) sprachfuehrung::Sage(e_[wahl_].text);
      angesagt_ = wahl_;
      sprachfuehrung::Fokus(kListeLinks + 1, kListeOben + wahl_ - oben_);
    }
  }

  bool Hoch() {
    if (wahl_ <= 0) {
      Warnton();
      return false;
    }
    // The list scrolls only when the bar leaves the top row. The result tells Wiederholen whether
    // to go on.
    if (--wahl_ < oben_) oben_ = wahl_;
    Liste();
    return true;
  }

  bool Runter() {
    if (wahl_ + 1 >= Anzahl()) {
      Warnton();
      return false;
    }
    // With oben_ = 0, moving from entry 7 to 8 sets oben_ to 8 - 8 + 1 = 1, which keeps the bar on
    // the last row.
    if (++wahl_ >= oben_ + kListeZeilen) oben_ = wahl_ - kListeZeilen + 1;
    Liste();
    return true;
  }

  void Oeffne() {
    if (wahl_ >= Anzahl()) {
      Warnton();
      return;
    }
    HlpThema(e_[wahl_].thema);
    // No entry has number -1, so the Liste call below announces the marked entry once more.
    angesagt_ = -1;  // back in the index: where the user is, again
    Liste();
  }

  // A scroll arrow held down: one step now, the next after 6 ticks, then
  // one every tick until the button is released or the list ends.
  void Wiederholen(const std::function<bool()>& schritt) {
    if (!schritt()) return;
    uint32_t naechster = dos::Ticks() + kDoppelklick;
    while (tasten::Maus().links) {
      ZeigerNachfuehren();
      // Events arriving during the hold are read and dropped here; the loop itself ends on the
      // button state, not on a release event.
      if (tasten::MausWartet()) {
        tasten::LiesMaus();
      } else if (dos::Ticks() >= naechster) {
        if (!schritt()) return;
        naechster = dos::Ticks() + 1;
      } else if (!tasten::WarteAufEingabe(10, tasten::Erwartet::Maus)) {
        return;
      }
    }
  }

  // False when the click closes the index.
  bool Maus(const tasten::MausEreignis& m) {
    if (m.art != tasten::MausArt::Gedrueckt || m.taste != tasten::MausTaste::Links) return true;
    if (m.zeile >= kListeOben && m.zeile < kListeOben + kListeZeilen) {
      if (m.spalte < kListeLinks || m.spalte > kListeRechts) return true;
      // A click on screen row 12 with oben_ = 5 means entry 5 + 12 - 10 = 7.
      const int i = oben_ + m.zeile - kListeOben;
      if (i >= Anzahl()) return true;
      const uint32_t jetzt = dos::Ticks();
      // The entry must still be marked as well as last clicked, so moving the bar away by key
      // between two clicks prevents opening.
      if (i == wahl_ && i == klick_eintrag_ && jetzt - klick_zeit_ <= kDoppelklick) {
        // Forgetting the click makes a third quick click count as a first one.
        klick_eintrag_ = -1;
        Oeffne();
        return true;
      }
      wahl_ = i;
      klick_eintrag_ = i;
      klick_zeit_ = jetzt;
      Liste();
      return true;
    }
    if (m.zeile == kKnopfZeile) {
      // The column ranges match the labels drawn by Zeige: 11 characters from 14, 11 from 28 and 8
      // from 42. Moving a label means changing both places.
      if (m.spalte >= 14 && m.spalte <= 24) {
        Oeffne();
      } else if (m.spalte >= 28 && m.spalte <= 38) {
        return false;
      } else if (m.spalte >= 42 && m.spalte <= 49) {
        HlpThema("DLGINDEX");
      }
      return true;
    }
    if (m.zeile == kPfeilZeile) {
      if (m.spalte == kPfeilHoch) Wiederholen([this] { return Hoch(); });
      if (m.spalte == kPfeilRunter) Wiederholen([this] { return Runter(); });
      return true;
    }
    Warnton();
    return true;
  }

  // Only a reference is held, so the vector must outlive the Index and stay unchanged meanwhile.
  const std::vector<HlpIndexEintrag>& e_;
  int oben_ = 0;
  int wahl_ = 0;
  int angesagt_ = -1;
  int klick_eintrag_ = -1;
  uint32_t klick_zeit_ = 0;
};

}  // namespace

// Expects a two-byte little-endian count, then for each entry a topic line and a text line, both
// ended by CR LF. Bytes 2, 0 announce two entries and so four lines. On any status but Ok the
// output vector is empty.
IdxStatus HlpIndexZerlegen(std::string_view daten, std::vector<HlpIndexEintrag>* eintraege) {
  eintraege->clear();
  if (daten.size() < 2) return IdxStatus::Lesefehler;
  const size_t m = static_cast<uint8_t>(daten[0]) | (static_cast<uint8_t>(daten[1]) << 8);
  size_t pos = 2;
  auto Zeile = [&](std::string* aus) {
    const size_t cr = daten.find('\r', pos);
    // A line may hold at most 254 bytes, and a CR without LF after it is refused.
    if (cr == std::string_view::npos || cr + 1 >= daten.size() || daten[cr + 1] != '\n' ||
        cr - pos >= 255) {
      return false;
    }
    aus->assign(daten.substr(pos, cr - pos));
    pos = cr + 2;
    return true;
  };
  for (size_t i = 0; i < m; ++i) {
    HlpIndexEintrag e;
    if (!Zeile(&e.thema) || !Zeile(&e.text)) {
      eintraege->clear();
      return IdxStatus::OhneCr;
    }
    eintraege->push_back(std::move(e));
  }
  // Bytes left over after the announced entries make the whole index invalid.
  if (pos != daten.size()) {
    eintraege->clear();
    return IdxStatus::Rest;
  }
  return IdxStatus::Ok;
}

void HlpIndex() {
  auto& z = Hlp();
  HlpOrten();
  if (z.idx_pfad.empty()) {
    Meldung("Die Hilfedatei " + z.idx_name + " wurde nicht gefunden.", 1);
    return;
  }
  std::string daten;
  switch (LiesIndexDatei(z.idx_pfad, &daten)) {
    case Lesen::Ok:
      break;
    case Lesen::NichtOffen:
      Meldung(Cp("Datei mit Texten für Hilfe-Index konnte\rnicht geöffnet werden."), 1);
      return;
    case Lesen::Fehler:
      Meldung("Datei " + z.idx_name + "\rkonnte nicht gelesen werden.", 1);
      return;
    case Lesen::ZuGross:
      MeldeKeinSpeicher();
      return;
  }
  // The file and its lines are held while the index is open.
  const uint64_t bedarf = 2 * daten.size();
  if (dos::FreierSpeicher() < bedarf) {
    MeldeKeinSpeicher();
    return;
  }
  std::vector<HlpIndexEintrag> eintraege;
  switch (HlpIndexZerlegen(daten, &eintraege)) {
    case IdxStatus::Ok:
      break;
    case IdxStatus::Lesefehler:
      Meldung("Datei " + z.idx_name + "\rkonnte nicht gelesen werden.", 1);
      return;
    case IdxStatus::OhneCr:
      Meldung("Fehler beim Konvertieren des Hilfe-Index.", 1);
      return;
    case IdxStatus::Rest:
      Meldung("Fehler beim Konvertieren\rdes Hilfe-Index.", 1);
      return;
  }
  // The window keeps the cells beneath it.
  const uint64_t fenster = 2ull * kBreite * kHoehe;
  if (dos::FreierSpeicher() < bedarf + fenster) {
    Meldung("Fenster kann nicht eingerichtet werden.", 1);
    return;
  }
  // No return may come between this call and SpeicherGeben, which must get the same sum.
  dos::SpeicherNehmen(bedarf + fenster);
  {
    // The inner block destroys index and sicherung before the reserved memory is given back.
    Bildsicherung sicherung;
    bild::Bild().form = bild::CursorForm::Aus;
    Index index(eintraege);
    index.Zeige();
    index.Bedienen();
  }
  dos::SpeicherGeben(bedarf + fenster);
}

}  // namespace hilfe
