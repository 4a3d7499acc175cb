/*
 * Finds and replaces text in the editor's list of lines, with the prompts on row 1. The answers
 * stay in the shared state Edi(), so a repeat runs the same command without asking. EdiSuchen does
 * the looking for both commands: it stores the line being edited, walks the list from the cursor
 * and moves the cursor to the start of a match. Its callers must then step past a forward match,
 * or the next search would find the same one again.
 */
#include "editor/suchen.h"

#include <string_view>

#include "editor/anzeige.h"
#include "editor/tastencodes.h"
#include "editor/zustand.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"

namespace editor {
namespace {

constexpr uint32_t kBlinkMs = 250;

void Aufforderung(const char* text) {
  bild::SetzeTextAttribut(farbe::Gedaempft);
  bild::GeheZu(1, 1);
  bild::Schreibe(text);
  bild::LoescheZeilenrest();
  sprachfuehrung::Sage(text);
}

uint8_t Gross(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

bool Gleich(uint8_t a, uint8_t b, bool ohne_fall) {
  return ohne_fall ? Gross(a) == Gross(b) : a == b;
}

// Does the search text stand at 1-based column s of the line?
bool StehtBei(std::string_view zeile, int s, const std::string& such, bool ohne_fall) {
  const auto n = static_cast<int>(such.size());
  if (s < 1 || s - 1 + n > static_cast<int>(zeile.size())) return false;
  for (int i = 0; i < n; ++i)
    if (!Gleich(static_cast<uint8_t>(zeile[static_cast<size_t>(s - 1 + i)]),
                static_cast<uint8_t>(such[static_cast<size_t>(i)]), ohne_fall))
      return false;
  return true;
}

// The line's start and end count as word borders. In "x an" with s = 3 and n = 2, index 1 is the
// blank before the match and ende = 4 is the line's length, so the match is a whole word.
bool GanzesWort(std::string_view zeile, int s, int n) {
  const auto laenge = static_cast<int>(zeile.size());
  const bool davor =
      s == 1 || !EdiWortzeichen(static_cast<uint8_t>(zeile[static_cast<size_t>(s - 2)]));
  const int ende = s + n - 1;
  const bool danach =
      ende >= laenge || !EdiWortzeichen(static_cast<uint8_t>(zeile[static_cast<size_t>(ende)]));
  return davor && danach;
}

// First match starting at or after pos, or 0.
int Vorwaerts(std::string_view zeile, int pos, const std::string& such, bool ohne_fall) {
  if (such.empty()) return pos;
  for (int s = pos < 1 ? 1 : pos;
       s - 1 + static_cast<int>(such.size()) <= static_cast<int>(zeile.size()); ++s)
    if (StehtBei(zeile, s, such, ohne_fall)) return s;
  return 0;
}

// Last match ending at or before pos, or 0.
int Rueckwaerts(std::string_view zeile, int pos, const std::string& such, bool ohne_fall) {
  if (pos <= 0) return 0;
  const auto n = static_cast<int>(such.size());
  if (n == 0) return pos;
  // The match may end at pos at the latest: in "Haus Haus" with pos 9 and n 4 the search starts at
  // 6; with pos 5 it starts at 2 and goes down to 1.
  int s = pos - n + 1;
  const int hoechster = static_cast<int>(zeile.size()) - n + 1;
  if (s > hoechster) s = hoechster;
  for (; s >= 1; --s)
    if (StehtBei(zeile, s, such, ohne_fall)) return s;
  return 0;
}

void NichtGefunden() {
  Aufforderung("Suchbegriff nicht gefunden <ESC> ");
  while (EdiTaste() != kEsc) {
  }
}

}  // namespace

uint8_t EdiTasteBlinkend(int spalte1, int zeile1, int spalte2, int zeile2) {
  auto& z = Edi();
  // Stored keys are taken at once, without a wait for the keyboard.
  if (!z.EdiTastenVorrat.empty()) return EdiTaste();
  bool erste = true;
  bild::GeheZu(spalte1, zeile1);
  uint64_t wechsel = dos::Millisekunden() + kBlinkMs;
  while (!tasten::TasteWartet()) {
    // When no key will ever come, the question is cancelled.
    if (!tasten::WarteAufEingabe(20, tasten::Erwartet::Taste)) return kStrgU;
    if (dos::Millisekunden() >= wechsel) {
      erste = !erste;
      if (erste) {
        bild::GeheZu(spalte1, zeile1);
      } else {
        bild::GeheZu(spalte2, zeile2);
      }
      wechsel = dos::Millisekunden() + kBlinkMs;
    }
  }
  return EdiTaste();
}

void EdiEingabe(std::string& variable) {
  uint8_t t = EdiTaste();
  if (t == kStrgG || t == kRueckschritt || t == kStrgJ || t == kEingabe || t == kStrgZ) {
    variable.clear();
    return;
  }
  // Any other first key is taken as text, even Esc; later on, control codes other than Enter and
  // Backspace are ignored.
  if (t != kStrgR) variable.assign(1, static_cast<char>(t));
  if (variable.size() > kMaxEingabe) variable.resize(kMaxEingabe);
  bild::Schreibe(variable);
  // Checked before each key: a recalled entry may already be full.
  while (variable.size() < kMaxEingabe) {
    t = EdiTaste();
    if (t == kEingabe) break;
    if (t >= 32) {
      if (sprachfuehrung::EchoAn()) sprachfuehrung::SageZeichen(t);
      variable.push_back(static_cast<char>(t));
      bild::Schreibe(std::string_view(variable).substr(variable.size() - 1));
    } else if (t == kRueckschritt && !variable.empty()) {
      variable.pop_back();
      bild::Schreibe("\b \b");
    }
  }
  if (bild::WoZeile() != 1) {
    EdiZeileSichern();
    EdiFensterZeichnen(EdiFensterOben(), 1);
  }
}

void EdiOptionenLesen() {
  auto& z = Edi();
  Aufforderung("Options: ");
  EdiEingabe(z.optionstext);
  // Built anew, so a letter left out this time switches its option off.
  z.EdiSuchOptionen = EdiOptionen{};
  for (char c : z.optionstext) {
    switch (Gross(static_cast<uint8_t>(c))) {
      case 'G':
        z.EdiSuchOptionen.G = true;
        break;
      case 'N':
        z.EdiSuchOptionen.N = true;
        break;
      case 'U':
        z.EdiSuchOptionen.U = true;
        break;
      case 'W':
        z.EdiSuchOptionen.W = true;
        break;
      case 'B':
        z.EdiSuchOptionen.B = true;
        break;
      default:
        break;
    }
  }
}

// The walk uses local copies of the position and writes them back only on a match, so the cursor
// stays put when nothing is found.
bool EdiSuchen() {
  auto& z = Edi();
  EdiZeileSichern();
  const EdiOptionen& o = z.EdiSuchOptionen;
  const std::string& such = z.EdiSuchtext;
  const auto n = static_cast<int>(such.size());
  EdiZeile* zeile = z.aktuelle;
  int nummer = z.zeilennummer;
  int reihe = z.fensterzeile;
  // Backwards a match must end before the cursor, so one the cursor stands on is not found again;
  // at column 1 this gives 0 and the search goes on in the line above.
  int pos = o.B ? z.spalte - 1 : z.spalte;
  int treffer = 0;
  while (zeile) {
    const std::string_view text = EdiZeilenText(zeile);
    if (!o.B) {
      treffer = Vorwaerts(text, pos, such, o.U);
      if (treffer == 0) {
        zeile = zeile->naechste;
        pos = 1;
        ++nummer;
        ++reihe;
        continue;
      }
      if (o.W && !GanzesWort(text, treffer, n)) {
        // In "Mann an" the "an" at 2 is no whole word; looking on from 3 finds the one at 6.
        pos = treffer + 1;
        treffer = 0;
        continue;
      }
    } else {
      treffer = Rueckwaerts(text, pos, such, o.U);
      if (treffer == 0) {
        zeile = zeile->vorige;
        pos = kMaxZeile;
        --nummer;
        if (reihe > 1) --reihe;
        continue;
      }
      if (o.W && !GanzesWort(text, treffer, n)) {
        pos = treffer - 1;
        treffer = 0;
        continue;
      }
    }
    break;
  }
  if (!zeile || treffer == 0) return false;
  z.spalte = treffer;
  z.aktuelle = zeile;
  z.zeilennummer = nummer;
  // Downwards reihe counts each line passed and may leave the window: from row 10, a match 20
  // lines on gives 30, which becomes H.
  z.fensterzeile = reihe > z.H ? z.H : reihe;
  // EdiErsetzen edits the buffer, so it must hold the line of the match by then.
  EdiPufferLaden();
  // Columns versatz + 1 to versatz + breite are visible. With 80 columns, a match at 100 moves
  // versatz from 0 to 20 and stands at the right edge; one at 5 then moves it to 4 and stands at
  // the left.
  if (z.spalte > z.versatz + z.breite) {
    z.versatz = z.spalte - z.breite;
  } else if (z.spalte <= z.versatz) {
    z.versatz = z.spalte - 1;
  }
  if (z.EdiSuchAnzeige) EdiFensterZeichnen(EdiFensterOben(), 1);
  return true;
}

void EdiFinden(bool fragen) {
  auto& z = Edi();
  bool suchen = true;
  if (fragen) {
    Aufforderung("Suchen: ");
    EdiEingabe(z.EdiSuchtext);
    if (z.EdiSuchtext.empty()) {
      suchen = false;
    } else {
      EdiOptionenLesen();
    }
  }
  if (suchen) {
    if (!EdiSuchen()) {
      NichtGefunden();
    } else if (!z.EdiSuchOptionen.B) {
      // "Haus" found at 10 leaves the cursor at 14, ready for the next search; backwards it stays
      // on the match's start.
      z.spalte += static_cast<int>(z.EdiSuchtext.size());
    }
  }
  EdiStatuszeile();
}

void EdiErsetzen(bool fragen) {
  auto& z = Edi();
  const EdiOptionen& o = z.EdiSuchOptionen;
  bool weiter = true;
  if (fragen) {
    Aufforderung("Suchen: ");
    EdiEingabe(z.EdiSuchtext);
    if (z.EdiSuchtext.empty()) {
      weiter = false;
    } else {
      Aufforderung("Ersetzen durch: ");
      EdiEingabe(z.EdiErsatztext);
      EdiOptionenLesen();
    }
  }
  // An empty search text would match at the same place for ever.
  if (z.EdiSuchtext.empty()) weiter = false;
  if (weiter) {
    // On a repeat too, a global replace ignores the cursor and starts from an end of the text.
    if (o.G) {
      if (o.B) {
        EdiTextende();
      } else {
        EdiTextanfang();
      }
    }
    bool gefunden = EdiSuchen();
    z.EdiSuchAnzeige = true;
    bool abgebrochen = false;
    if (!gefunden) NichtGefunden();
    while (gefunden) {
      uint8_t antwort = 'J';
      if (!o.N) {
        Aufforderung("Ersetzen (J/N)? ");
        do {
          // The prompt is 16 characters long, so the answer goes at column 17; window rows start
          // below row 4.
          antwort = Gross(EdiTasteBlinkend(17, 1, z.spalte - z.versatz, 4 + z.fensterzeile));
        } while (antwort != 'J' && antwort != 'N' && antwort != kStrgU);
      } else if (tasten::TasteWartet() || !z.EdiTastenVorrat.empty()) {
        // The waiting key is used up: Ctrl-U stops, any other one only turns off drawing until the
        // command ends.
        if (EdiTaste() == kStrgU) antwort = kStrgU;
        z.EdiSuchAnzeige = false;
      }
      if (antwort == kStrgU) {
        // Leaves before this match is replaced and keeps the cursor on it, without the final jump
        // to an end of the text.
        abgebrochen = true;
        break;
      }
      if (antwort == 'J') {
        std::string& p = z.EdiZeilenpuffer;
        const auto ab = static_cast<size_t>(z.spalte - 1);
        // Only the buffer changes here; the next EdiSuchen or the end of the command stores it.
        p.erase(ab, z.EdiSuchtext.size());
        p.insert(ab < p.size() ? ab : p.size(), z.EdiErsatztext);
        if (p.size() > kMaxZeile) p.resize(kMaxZeile);
        // Stepping over the replacement keeps it from being searched: "a" replaced by "aa" would
        // otherwise match again in its own result.
        if (!o.B) z.spalte += static_cast<int>(z.EdiErsatztext.size());
        // A replacement cut at the line's end must not carry the cursor past
        // column 256, where filling up would make the line too long.
        if (z.spalte > kMaxZeile + 1) z.spalte = kMaxZeile + 1;
        if (z.EdiSuchAnzeige) EdiZeileZeichnen(z.EdiZeilenpuffer, z.versatz + 1, z.fensterzeile);
      } else if (!o.B) {
        ++z.spalte;
      }
      if (!o.G) break;
      gefunden = EdiSuchen();
    }
    if (!abgebrochen && o.G) {
      if (o.B) {
        EdiTextanfang();
      } else {
        EdiTextende();
      }
    }
  }
  z.EdiSuchAnzeige = true;
  EdiZeileSichern();
  EdiFensterZeichnen(EdiFensterOben(), 1);
  EdiStatuszeile();
}

void EdiWiederholen() {
  if (Edi().EdiLetzteSuche == EdiSuchArt::Finden) {
    EdiFinden(false);
  } else {
    EdiErsetzen(false);
  }
}

}  // namespace editor
