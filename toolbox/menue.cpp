/*
 * Draws the menu bar, runs its menus, and builds and reads the byte records that define them.
 * MnuEreignis reads one event; if that opens a menu, a MenueLauf takes over with its own event
 * loop until an item is chosen or the menus close, and the event is rewritten to carry the
 * outcome. The bars with their items and the number of the active bar live in the toolbox state,
 * so markers and locks set between runs show when the menu is next drawn.
 */
#include "toolbox/menue.h"

#include <algorithm>

#include "help/hilfe.h"
#include "platform/cp437/cp437.h"
#include "platform/screen/bildschirm.h"
#include "platform/screen/zeichnen.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "toolbox/ansage.h"
#include "toolbox/bild.h"
#include "toolbox/farben.h"
#include "toolbox/intern.h"
#include "toolbox/toolbox.h"

namespace toolbox {
namespace {

// A record holds the code in bytes 0 and 1, the title's length byte at 2 with its text from 3, and
// the help line's length byte at 43 with its text from 44. It therefore has to be at least 44 + 80
// = 124 bytes long.
constexpr int kTitelLaenge = 40;
constexpr int kHilfeLaenge = 80;
constexpr int kHilfeZeile = bild::kZeilen;
constexpr uint8_t kHaken = 0xFB;  // check mark

void SchreibeString(std::vector<uint8_t>& satz, size_t offset, std::string_view text,
                    size_t laenge) {
  // Cut first, so that the length byte matches the text and the text stays inside its field.
  text = text.substr(0, laenge);
  satz[offset] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), satz.begin() + static_cast<long>(offset) + 1);
}

std::string LiesString(const uint8_t* satz, size_t laenge) {
  // A length byte larger than the field is capped, so the read does not run on into the next
  // field.
  const size_t n = std::min<size_t>(satz[0], laenge);
  return std::string(reinterpret_cast<const char*>(satz + 1), n);
}

// An index outside the list gives null. That includes -1, the value of aktive_leiste when no bar
// is up, so callers can pass it on unchecked.
MnuLeiste* Leiste(int leiste) {
  if (leiste < 0 || leiste >= static_cast<int>(Toolbox().leisten.size())) return nullptr;
  return &Toolbox().leisten[static_cast<size_t>(leiste)];
}

// Looks at items only, not at menu headings, through all bars, and gives the first match.
// Separators share one code, so that code finds nothing.
MnuPunkt* FindePunkt(int16_t code) {
  for (auto& l : Toolbox().leisten) {
    for (auto& m : l.menues) {
      for (auto& p : m.punkte) {
        if (p.code == code && code != kMnuTrenner) return &p;
      }
    }
  }
  return nullptr;
}

uint8_t Gross(uint8_t c) { return static_cast<uint8_t>(GrossSchrift(std::string(1, char(c)))[0]); }

// One blank on each side of the text without its mark: "#Datei" takes 5 + 2 = 7 columns.
int TitelBreite(const Mnu& m) {
  return static_cast<int>(intern::OhneMarke(m.kopf.titel).size()) + 2;
}

// Adds up the widths of the titles before this one, starting at column 2: after a first title of 7
// columns the second begins at 9. Drawing, mouse hits and the position of the box all use this
// sum, so they agree.
int TitelSpalte(const MnuLeiste& l, int index) {
  int spalte = 2;
  for (int i = 0; i < index; ++i) spalte += TitelBreite(l.menues[static_cast<size_t>(i)]);
  return spalte;
}

int TitelBei(const MnuLeiste& l, int spalte) {
  for (int i = 0; i < static_cast<int>(l.menues.size()); ++i) {
    const int von = TitelSpalte(l, i);
    if (spalte >= von && spalte < von + TitelBreite(l.menues[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

// Writes a title or item text with its hot letter marked.
void SchreibeMitHotkey(int spalte, int zeile, std::string_view titel, uint8_t attribut,
                       uint8_t hot_attribut) {
  // Only the first # is a mark; it takes no cell and colours the character after it. A later # is
  // drawn like any other character.
  bool naechste_hot = false;
  bool hot_gesetzt = false;
  for (char c : titel) {
    if (c == '#' && !hot_gesetzt) {
      naechste_hot = true;
      hot_gesetzt = true;
      continue;
    }
    bild::SetzeZelle(spalte++, zeile, static_cast<uint8_t>(c),
                     naechste_hot ? hot_attribut : attribut);
    naechste_hot = false;
  }
}

void ZeichneLeiste(const MnuLeiste& l, int hervor) {
  const auto& pal = AktuellePalette();
  BldFuellen(1, 1, bild::kSpalten, ' ', pal.leiste);
  for (int i = 0; i < static_cast<int>(l.menues.size()); ++i) {
    const bool h = i == hervor;
    const int spalte = TitelSpalte(l, i);
    const auto& m = l.menues[static_cast<size_t>(i)];
    const uint8_t a = h ? pal.hervor : pal.leiste;
    BldFuellen(spalte, 1, TitelBreite(m), ' ', a);
    SchreibeMitHotkey(spalte + 1, 1, m.kopf.titel, a, h ? pal.hotkey_hervor : pal.hotkey);
  }
}

void ZeigeHilfezeile(std::string_view hilfe) {
  const auto& pal = AktuellePalette();
  BldFuellen(1, kHilfeZeile, bild::kSpalten, ' ', pal.status);
  BldText(1, kHilfeZeile, hilfe.substr(0, bild::kSpalten));
}

bool Waehlbar(const MnuPunkt& p) { return p.code != kMnuTrenner && !p.gesperrt; }

// One run of the menus, from opening to choosing or closing.
class MenueLauf {
 public:
  MenueLauf(MnuLeiste& l, int m, bool offen)
      : ort_([this] {
          return offen_ && p_ >= 0 ? Menue().punkte[static_cast<size_t>(p_)].hilfe
                                   : Menue().kopf.hilfe;
        }),
        l_(l),
        m_(m) {
    // The row is saved here because the first Zeichnen writes the help line over it; Beenden puts
    // it back.
    zeile25_.reserve(bild::kSpalten);
    for (int s = 1; s <= bild::kSpalten; ++s) zeile25_.push_back(bild::LiesZelle(s, kHilfeZeile));
    if (offen) Oeffnen(ErsterPunkt());
  }

  // Runs until an item is chosen (its code) or the menus close (nullopt).
  bool Laufen(int16_t* gewaehlt) {
    // The pointer is shown only for the wait, so that drawing, saving and restoring cells do not
    // meet it. False means the menus closed without a choice, and *gewaehlt is then left alone.
    for (;;) {
      Zeichnen();
      Ansagen();
      intern::ZeigerZeigen();
      Ereignis e;
      intern::WarteEreignis(e);
      intern::ZeigerVerbergen();
      int16_t code = 0;
      const Ergebnis r = e.art == evt::Taste ? Taste(e.taste, &code) : Maus(e, &code);
      if (r == Ergebnis::Weiter) continue;
      Beenden();
      if (r == Ergebnis::Gewaehlt) *gewaehlt = code;
      return r == Ergebnis::Gewaehlt;
    }
  }

 private:
  enum class Ergebnis { Weiter, Gewaehlt, Zu };

  Mnu& Menue() { return l_.menues[static_cast<size_t>(m_)]; }
  int Anzahl() { return static_cast<int>(Menue().punkte.size()); }

  // Passes over separators but not over locked items, which can be highlighted though not chosen.
  // -1 means the menu has no items or nothing but separators.
  int ErsterPunkt() {
    for (int i = 0; i < Anzahl(); ++i) {
      if (Menue().punkte[static_cast<size_t>(i)].code != kMnuTrenner) return i;
    }
    return -1;
  }
  int LetzterPunkt() {
    for (int i = Anzahl() - 1; i >= 0; --i) {
      if (Menue().punkte[static_cast<size_t>(i)].code != kMnuTrenner) return i;
    }
    return -1;
  }
  // Steps in a circle past separators: with item, separator, item, going down from 0 skips 1 and
  // lands on 2, and from 2 it wraps to 0. Adding Anzahl() keeps the remainder from going negative
  // when richtung is -1. Counting n ends the search after one full round.
  int Naechster(int richtung) {
    if (p_ < 0) return richtung > 0 ? ErsterPunkt() : LetzterPunkt();
    int i = p_;
    for (int n = 0; n < Anzahl(); ++n) {
      i = (i + richtung + Anzahl()) % Anzahl();
      if (Menue().punkte[static_cast<size_t>(i)].code != kMnuTrenner) return i;
    }
    return p_;
  }

  void Geometrie() {
    int breite = 0;
    for (const auto& p : Menue().punkte) {
      breite = std::max(breite, static_cast<int>(intern::OhneMarke(p.titel).size()));
    }
    // The 4 are two frame columns, the column for the check mark on the left and a blank on the
    // right.
    bw_ = breite + 4;
    bh_ = Anzahl() + 2;
    const int schatten = l_.schatten ? 2 : 0;
    bx_ = TitelSpalte(l_, m_);
    // Moves the box left when it and its shadow would pass the right edge. With 80 columns, a box
    // of 20 under a title at 65 would reach 86, so it starts at 80 - 20 + 1 - 2 = 59 and its
    // shadow ends at 80.
    if (bx_ + bw_ - 1 + schatten > bild::kSpalten)
      bx_ = std::max(1, bild::kSpalten - bw_ + 1 - schatten);
    by_ = 2;
  }

  void Oeffnen(int punkt) {
    // The old box has to go first: it is restored from the geometry and the cells in unter_ that
    // are overwritten below.
    Schliessen();
    offen_ = true;
    p_ = punkt;
    // A menu without items counts as open but has no box; box_, not offen_, tells whether cells
    // are saved.
    if (Anzahl() == 0) return;
    Geometrie();
    const int schatten = l_.schatten ? 2 : 0;
    unter_.clear();
    // The saved area takes in the shadow, two columns to the right and one row below, in the same
    // order in which Schliessen reads it back.
    for (int y = by_; y <= by_ + bh_ - 1 + (schatten ? 1 : 0); ++y) {
      for (int x = bx_; x <= bx_ + bw_ - 1 + schatten; ++x) unter_.push_back(bild::LiesZelle(x, y));
    }
    box_ = true;
    const auto& pal = AktuellePalette();
    bild::Rahmen(bx_, by_, bw_, bh_, l_.doppelrahmen, pal.leiste);
    if (schatten) {
      for (int y = by_ + 1; y <= by_ + bh_; ++y) {
        BldAttribut(bx_ + bw_, y, 2, pal.schatten);
      }
      BldAttribut(bx_ + 2, by_ + bh_, bw_, pal.schatten);
    }
  }

  void Schliessen() {
    if (box_) {
      const int schatten = l_.schatten ? 2 : 0;
      size_t i = 0;
      for (int y = by_; y <= by_ + bh_ - 1 + (schatten ? 1 : 0); ++y) {
        for (int x = bx_; x <= bx_ + bw_ - 1 + schatten; ++x, ++i) {
          bild::SetzeZelle(x, y, unter_[i].zeichen, unter_[i].attribut);
        }
      }
      box_ = false;
    }
    offen_ = false;
    p_ = -1;
  }

  void ZeichnePunkte() {
    if (!box_) return;
    const auto& pal = AktuellePalette();
    const uint8_t sl = l_.doppelrahmen ? 0xC7 : 0xC3, sr = l_.doppelrahmen ? 0xB6 : 0xB4;
    for (int i = 0; i < Anzahl(); ++i) {
      const auto& p = Menue().punkte[static_cast<size_t>(i)];
      const int y = by_ + 1 + i;
      if (p.code == kMnuTrenner) {
        bild::SetzeZelle(bx_, y, sl, pal.leiste);
        BldFuellen(bx_ + 1, y, bw_ - 2, 0xC4, pal.leiste);
        bild::SetzeZelle(bx_ + bw_ - 1, y, sr, pal.leiste);
        continue;
      }
      const bool h = i == p_;
      // The highlight wins over the locked colour, so the current item can be seen even when it is
      // locked; its hot letter then takes the same colour as the rest.
      const uint8_t a = h ? pal.hervor : (p.gesperrt ? pal.gesperrt : pal.leiste);
      BldFuellen(bx_ + 1, y, bw_ - 2, ' ', a);
      if (p.marker) bild::SetzeZelle(bx_ + 1, y, kHaken, a);
      SchreibeMitHotkey(bx_ + 2, y, p.titel, a,
                        p.gesperrt ? a : (h ? pal.hotkey_hervor : pal.hotkey));
    }
  }

  void Zeichnen() {
    ZeichneLeiste(l_, m_);
    ZeichnePunkte();
    if (offen_ && p_ >= 0) {
      ZeigeHilfezeile(Menue().punkte[static_cast<size_t>(p_)].hilfe);
    } else {
      ZeigeHilfezeile(Menue().kopf.hilfe);
    }
  }

  // The self-voicing mode: the title of a menu that opened or lit up, the
  // item the highlight moved to; the cursor on the highlight.
  void Ansagen() {
    if (!sprachfuehrung::An()) return;
    // Opening the menu whose title is lit already says its first item only.
    const bool anderes_menue = m_ != angesagt_m_;
    // Without a box no item is on the screen, so only the title can be announced and the cursor
    // goes to the bar.
    const int punkt = offen_ && box_ ? p_ : -1;
    if (anderes_menue) sprachfuehrung::Sage(MnuTitelAnsage(Menue().kopf));
    // Going from one open menu to the next says title and item, even when the item has the same
    // index in both.
    if (punkt >= 0 && (anderes_menue || punkt != angesagt_p_)) {
      sprachfuehrung::Sage(MnuPunktAnsage(Menue().punkte[static_cast<size_t>(punkt)]));
    }
    angesagt_m_ = m_;
    angesagt_p_ = punkt;
    if (punkt >= 0) {
      sprachfuehrung::Fokus(bx_ + 2, by_ + 1 + punkt);
    } else {
      sprachfuehrung::Fokus(TitelSpalte(l_, m_) + 1, 1);
    }
  }

  void Beenden() {
    Schliessen();
    ZeichneLeiste(l_, -1);
    for (int s = 1; s <= bild::kSpalten; ++s) {
      const auto& z = zeile25_[static_cast<size_t>(s - 1)];
      bild::SetzeZelle(s, kHilfeZeile, z.zeichen, z.attribut);
    }
  }

  void Wechseln(int m, bool offen) {
    // Without this test, dragging the mouse along a title would close and reopen its menu with
    // each movement and throw the highlight back to the first item.
    const bool war_gleich = m == m_ && offen_ == offen;
    if (war_gleich) return;
    Schliessen();
    m_ = m;
    if (offen) Oeffnen(ErsterPunkt());
  }

  Ergebnis Waehlen(int punkt, int16_t* code) {
    const auto& p = Menue().punkte[static_cast<size_t>(punkt)];
    p_ = punkt;
    // A locked item takes the highlight but leaves the menu open, and *code is not written.
    if (!Waehlbar(p)) return Ergebnis::Weiter;
    *code = p.code;
    return Ergebnis::Gewaehlt;
  }

  void Kontexthilfe() {
    if (!l_.f1_kontexthilfe) return;
    const bool punkt = offen_ && p_ >= 0;
    hilfe::HlpThema(MnuHilfethema(Menue().kopf.titel,
                                  punkt ? Menue().punkte[static_cast<size_t>(p_)].titel : ""));
    ZeichnePunkte();
  }

  Ergebnis Taste(uint16_t t, int16_t* code) {
    const int n = static_cast<int>(l_.menues.size());
    switch (t) {
      case taste::Links:
      case taste::Rechts: {
        // The neighbour opens when a menu was open, else only its title lights.
        const bool war_offen = offen_;
        Schliessen();
        // n - 1 steps forward are one step back without a negative remainder: with 4 menus, left
        // from 0 gives 3. n is not 0, since MnuEreignis starts no run for an empty bar.
        m_ = (m_ + (t == taste::Links ? n - 1 : 1)) % n;
        if (war_offen) Oeffnen(ErsterPunkt());
        return Ergebnis::Weiter;
      }
      case taste::Runter:
        if (!offen_) {
          Oeffnen(ErsterPunkt());
        } else {
          p_ = Naechster(1);
        }
        return Ergebnis::Weiter;
      case taste::Hoch:
        if (!offen_) {
          Oeffnen(LetzterPunkt());
        } else {
          p_ = Naechster(-1);
        }
        return Ergebnis::Weiter;
      case taste::Pos1:
        if (offen_) p_ = ErsterPunkt();
        return Ergebnis::Weiter;
      case taste::Ende:
        if (offen_) p_ = LetzterPunkt();
        return Ergebnis::Weiter;
      case taste::Enter:
        // A heading without items is itself the choice and yields its own code.
        if (Anzahl() == 0) {
          *code = Menue().kopf.code;
          return Ergebnis::Gewaehlt;
        }
        if (!offen_) {
          Oeffnen(ErsterPunkt());
          return Ergebnis::Weiter;
        }
        return p_ >= 0 ? Waehlen(p_, code) : Ergebnis::Weiter;
      case taste::Esc:
      case taste::F10:
        return Ergebnis::Zu;
      case taste::F1:
        Kontexthilfe();
        return Ergebnis::Weiter;
      default:
        break;
    }
    // Alt+letter goes to the titles even while a menu is open; a letter that no title has changes
    // nothing.
    if (const uint8_t alt = AltBuchstabe(t)) {
      for (int i = 0; i < n; ++i) {
        if (Gross(intern::HotLetter(l_.menues[static_cast<size_t>(i)].kopf.titel)) == alt) {
          Wechseln(i, true);
          break;
        }
      }
      return Ergebnis::Weiter;
    }
    if (t >= taste::Leer && t < taste::Erw) {
      const uint8_t c = Gross(static_cast<uint8_t>(t));
      // A plain character belongs to the items while a menu is open and to the titles otherwise,
      // so one letter may serve in both. The first match wins, locked or not; a locked one is only
      // highlighted.
      if (offen_) {
        for (int i = 0; i < Anzahl(); ++i) {
          const auto& p = Menue().punkte[static_cast<size_t>(i)];
          if (p.code != kMnuTrenner && Gross(intern::HotLetter(p.titel)) == c) {
            return Waehlen(i, code);
          }
        }
      } else {
        for (int i = 0; i < n; ++i) {
          if (Gross(intern::HotLetter(l_.menues[static_cast<size_t>(i)].kopf.titel)) == c) {
            Wechseln(i, true);
            break;
          }
        }
      }
    }
    return Ergebnis::Weiter;
  }

  // The item under a screen position, or -1.
  int PunktBei(int spalte, int zeile) {
    // by_ is the frame's top row, so with by_ = 2 screen row 3 is item 0. Separator rows are
    // returned too, and the callers have to test for them.
    if (!box_) return -1;
    if (spalte <= bx_ || spalte >= bx_ + bw_ - 1) return -1;
    const int i = zeile - by_ - 1;
    if (i < 0 || i >= Anzahl()) return -1;
    return i;
  }

  Ergebnis Maus(const Ereignis& e, int16_t* code) {
    const bool links_unten = (e.knoepfe & knopf::Links) != 0;
    switch (e.art) {
      case evt::RechtsGedrueckt:
      case evt::BeideGedrueckt:
        return Ergebnis::Zu;
      case evt::LinksGedrueckt:
      case evt::MausBewegt: {
        // Movement counts only with the left button held: such a drag opens titles and moves the
        // highlight just as a press does.
        if (e.art == evt::MausBewegt && !links_unten) return Ergebnis::Weiter;
        if (e.zeile == 1) {
          const int i = TitelBei(l_, e.spalte);
          if (i >= 0) {
            Wechseln(i, true);
            return Ergebnis::Weiter;
          }
        }
        const int punkt = PunktBei(e.spalte, e.zeile);
        if (punkt >= 0) {
          if (Menue().punkte[static_cast<size_t>(punkt)].code != kMnuTrenner) p_ = punkt;
          return Ergebnis::Weiter;
        }
        // A press outside closes the menus but a drag outside does not, so the mouse can leave the
        // box and come back with the button held. The frame counts as inside.
        if (e.art == evt::LinksGedrueckt) {
          const bool in_box = box_ && e.spalte >= bx_ && e.spalte < bx_ + bw_ && e.zeile >= by_ &&
                              e.zeile < by_ + bh_;
          if (!in_box) return Ergebnis::Zu;
        }
        return Ergebnis::Weiter;
      }
      case evt::LinksLos: {
        // Letting go on an item chooses it. Anywhere else, such as on the title just pressed, the
        // menus stay as they are.
        const int punkt = PunktBei(e.spalte, e.zeile);
        if (punkt >= 0 && Menue().punkte[static_cast<size_t>(punkt)].code != kMnuTrenner) {
          return Waehlen(punkt, code);
        }
        return Ergebnis::Weiter;
      }
      default:
        return Ergebnis::Weiter;
    }
  }

  // First, so that the cursor goes back only once the menus have gone.
  sprachfuehrung::Fokusstand fokus_;
  sprachfuehrung::Ort ort_;
  MnuLeiste& l_;
  int m_;
  int p_ = -1;
  int angesagt_m_ = -1, angesagt_p_ = -1;
  bool offen_ = false;
  bool box_ = false;
  int bx_ = 1, by_ = 2, bw_ = 0, bh_ = 0;
  // Cells under the box and its shadow, row by row; they belong to the screen only while box_ is
  // true.
  std::vector<bild::Zelle> unter_;
  std::vector<bild::Zelle> zeile25_;
};

int MenueMitCode(const MnuLeiste& l, int16_t code) {
  for (int i = 0; i < static_cast<int>(l.menues.size()); ++i) {
    if (l.menues[static_cast<size_t>(i)].kopf.code == code) return i;
  }
  return -1;
}

// buchstabe must already be upper case, as AltBuchstabe delivers it; only the title's letter is
// converted here.
int MenueMitHotkey(const MnuLeiste& l, uint8_t buchstabe) {
  for (int i = 0; i < static_cast<int>(l.menues.size()); ++i) {
    if (Gross(intern::HotLetter(l.menues[static_cast<size_t>(i)].kopf.titel)) == buchstabe)
      return i;
  }
  return -1;
}

}  // namespace

std::vector<uint8_t> MnuDefinition(const std::vector<MnuZeile>& zeilen) {
  std::vector<uint8_t> daten;
  bool ende = false;
  for (const auto& z : zeilen) {
    std::vector<uint8_t> satz(kMnuSatz, 0);
    const auto code = static_cast<uint16_t>(z.code);
    satz[0] = static_cast<uint8_t>(code & 0xFF);
    satz[1] = static_cast<uint8_t>(code >> 8);
    SchreibeString(satz, 2, z.titel, kTitelLaenge);
    SchreibeString(satz, 43, z.hilfe, kHilfeLaenge);
    daten.insert(daten.end(), satz.begin(), satz.end());
    // Rows after an end row are dropped. Without an end row, the record added below carries FF FF
    // as its code, which reads back as -1.
    if (z.code == kMnuEnde) {
      ende = true;
      break;
    }
  }
  if (!ende) {
    std::vector<uint8_t> satz(kMnuSatz, 0);
    satz[0] = satz[1] = 0xFF;
    daten.insert(daten.end(), satz.begin(), satz.end());
  }
  return daten;
}

// Converts before the fields are cut, so the limits of 40 and 80 count characters of one byte each
// and no UTF-8 sequence is split.
std::vector<uint8_t> MnuDefinitionUtf8(const std::vector<MnuZeile>& zeilen) {
  std::vector<MnuZeile> umgesetzt;
  umgesetzt.reserve(zeilen.size());
  for (const auto& z : zeilen) {
    umgesetzt.push_back({z.code, cp437::AusUtf8(z.titel), cp437::AusUtf8(z.hilfe)});
  }
  return MnuDefinition(umgesetzt);
}

bool MnuEinrichten(int leiste, std::span<const uint8_t> saetze) {
  MnuLeiste* l = Leiste(leiste);
  if (!l) return false;
  Mnu menue;
  bool kopf = true;
  // The first record becomes the heading and the later ones its items, up to the end record. A
  // rest shorter than a full record is ignored.
  for (size_t pos = 0; pos + kMnuSatz <= saetze.size(); pos += kMnuSatz) {
    const uint8_t* s = saetze.data() + pos;
    MnuPunkt p;
    p.code = static_cast<int16_t>(static_cast<uint16_t>(s[0] | (s[1] << 8)));
    if (p.code == kMnuEnde) break;
    p.titel = LiesString(s + 2, kTitelLaenge);
    p.hilfe = LiesString(s + 43, kHilfeLaenge);
    if (kopf) {
      menue.kopf = std::move(p);
      kopf = false;
    } else {
      menue.punkte.push_back(std::move(p));
    }
  }
  // A definition without a heading is refused before the bar has been changed.
  if (kopf) return false;
  auto& menues = l->menues;
  // A menu with the same heading code is replaced as a whole, so markers and locks set on its
  // items are lost. The new one goes in front of the first larger code, which keeps the bar
  // sorted: 200 lands between 100 and 300.
  std::erase_if(menues, [&](const Mnu& m) { return m.kopf.code == menue.kopf.code; });
  const auto wo = std::find_if(menues.begin(), menues.end(),
                               [&](const Mnu& m) { return m.kopf.code > menue.kopf.code; });
  menues.insert(wo, std::move(menue));
  if (Toolbox().aktive_leiste == leiste) MnuNeuZeichnen();
  return true;
}

void MnuAktivieren(int leiste) {
  MnuLeiste* l = Leiste(leiste);
  if (!l) return;
  auto& t = Toolbox();
  intern::ZeigerVerbergen();
  // Row 1 is saved only when no bar is up. On a change from one bar to another the old bar would
  // otherwise be saved as the background that MnuEntfernen restores.
  if (t.aktive_leiste < 0) {
    t.unter_leiste.clear();
    for (int s = 1; s <= bild::kSpalten; ++s) t.unter_leiste.push_back(bild::LiesZelle(s, 1));
  }
  t.aktive_leiste = leiste;
  ZeichneLeiste(*l, -1);
  intern::ZeigerZeigen();
}

void MnuEntfernen(int leiste) {
  MnuLeiste* l = Leiste(leiste);
  if (!l) return;
  auto& t = Toolbox();
  l->menues.clear();
  // The menus are gone by now even if another bar is active; the screen is touched only when this
  // one is.
  if (t.aktive_leiste != leiste) return;
  intern::ZeigerVerbergen();
  for (int s = 1; s <= bild::kSpalten && s <= static_cast<int>(t.unter_leiste.size()); ++s) {
    const auto& z = t.unter_leiste[static_cast<size_t>(s - 1)];
    bild::SetzeZelle(s, 1, z.zeichen, z.attribut);
  }
  t.aktive_leiste = -1;
  intern::ZeigerZeigen();
}

// Gives the state after the action, 1 or 0, and -1 for an unknown code. An action other than the
// three just asks for the state.
int MnuMarker(int16_t code, int aktion) {
  MnuPunkt* p = FindePunkt(code);
  if (!p) return -1;
  switch (aktion) {
    case kMarkerAus:
      p->marker = false;
      break;
    case kMarkerEin:
      p->marker = true;
      break;
    case kMarkerUmschalten:
      p->marker = !p->marker;
      break;
    default:
      break;
  }
  return p->marker ? 1 : 0;
}

void MnuSperren(int16_t code, bool gesperrt) {
  if (MnuPunkt* p = FindePunkt(code)) p->gesperrt = gesperrt;
}

void MnuSprechtext(int16_t code, std::string_view text, bool markierbar) {
  // A code may belong to a heading as well as to an item. Headings take only the text; markierbar
  // is set on the item alone.
  for (auto& l : Toolbox().leisten) {
    for (auto& m : l.menues) {
      if (m.kopf.code == code) m.kopf.sprechtext = text;
    }
  }
  if (MnuPunkt* p = FindePunkt(code)) {
    p->sprechtext = text;
    p->markierbar = markierbar;
  }
}

void MnuOptionen(int leiste, MnuOption option, int wert) {
  MnuLeiste* l = Leiste(leiste);
  if (!l) return;
  switch (option) {
    case MnuOption::Schatten:
      l->schatten = wert != 0;
      break;
    case MnuOption::Doppelrahmen:
      l->doppelrahmen = wert != 0;
      break;
    case MnuOption::Palette:
      // The palette is set for the whole toolbox and not for this bar, yet leiste must still be a
      // valid index to get here.
      SetzePalette(wert);
      break;
    case MnuOption::F1Hilfemenue:
      l->f1_hilfemenue = wert != 0;
      break;
    case MnuOption::F1Kontexthilfe:
      l->f1_kontexthilfe = wert != 0;
      break;
  }
}

int MnuOptionWert(int leiste, MnuOption option) {
  MnuLeiste* l = Leiste(leiste);
  if (!l) return 0;
  switch (option) {
    case MnuOption::Schatten:
      return l->schatten;
    case MnuOption::Doppelrahmen:
      return l->doppelrahmen;
    case MnuOption::Palette:
      return AktuellePaletteNr();
    case MnuOption::F1Hilfemenue:
      return l->f1_hilfemenue;
    case MnuOption::F1Kontexthilfe:
      return l->f1_kontexthilfe;
  }
  return 0;
}

void MnuEreignis(Ereignis& e) {
  EvtLesen(e);
  auto& t = Toolbox();
  MnuLeiste* l = Leiste(t.aktive_leiste);
  // Without an active bar, or with an empty one, the event goes to the caller as it was read.
  if (!l || l->menues.empty()) return;
  int menue = -1;
  bool offen = true;
  if (e.art == evt::AltLos || (e.art == evt::Taste && e.taste == taste::F10)) {
    // This way in only lights the first title; the others open their menu at once.
    menue = 0;
    offen = false;
  } else if (e.art == evt::Taste && AltBuchstabe(e.taste)) {
    menue = MenueMitHotkey(*l, AltBuchstabe(e.taste));
  } else if (e.art == evt::Taste && e.taste == taste::F1 && l->f1_hilfemenue) {
    menue = MenueMitCode(*l, kMnuHilfe);
  } else if (e.art == evt::LinksGedrueckt && e.zeile == 1) {
    menue = TitelBei(*l, e.spalte);
  }
  // No menu was meant, for instance with Alt plus a letter that no title has: the caller gets the
  // event unchanged.
  if (menue < 0) return;
  intern::ZeigerVerbergen();
  MenueLauf lauf(*l, menue, offen);
  int16_t code = 0;
  const bool gewaehlt = lauf.Laufen(&code);
  intern::ZeigerZeigen();
  // The event that opened the menu is used up. The caller sees kind 11 with the code chosen, or
  // kind 0 after closing, and the key is cleared so that F10 or F1 is not acted on twice.
  e.art = gewaehlt ? evt::MenuePunkt : evt::Kein;
  e.code = gewaehlt ? code : 0;
  e.taste = 0;
}

// Builds the topic from the hot letters: "#Datei" with "#Laden" gives "m.D.L", the menu alone
// "m.D". An item without a hot letter still adds its dot, which sets it apart from the menu's own
// topic.
std::string MnuHilfethema(std::string_view menue_titel, std::string_view punkt_titel) {
  std::string thema = "m.";
  if (const uint8_t h = intern::HotLetter(menue_titel)) thema += static_cast<char>(h);
  if (!punkt_titel.empty()) {
    thema += '.';
    if (const uint8_t h = intern::HotLetter(punkt_titel)) thema += static_cast<char>(h);
  }
  return thema.substr(0, 8);
}

void MnuNeuZeichnen() {
  auto& t = Toolbox();
  MnuLeiste* l = Leiste(t.aktive_leiste);
  if (!l) return;
  intern::ZeigerVerbergen();
  ZeichneLeiste(*l, -1);
  intern::ZeigerZeigen();
}

}  // namespace toolbox
