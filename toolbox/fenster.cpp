/*
 * Keeps overlapping windows on one cell screen without asking their owners to redraw. Each shown
 * window holds the cells it covers in darunter, and stapel lists the shown windows from bottom to
 * top. Activating a lower window takes it out of that order, repairs the saved cells of those
 * above and lays it on top again with its contents. The active window is the top of the stack,
 * which is why text can go straight to the screen without a check for covering windows.
 */
#include "toolbox/fenster.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/screen/zeichnen.h"
#include "toolbox/bild.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/intern.h"
#include "toolbox/toolbox.h"

namespace toolbox {
namespace {

constexpr std::string_view kLabelEingabe = "<\xC4\xD9=Eingabe";
constexpr std::string_view kLabelAbbruch = "Esc=Abbruch";
constexpr std::string_view kLabelHilfe = "F1=Hilfe";
constexpr int kKnopfSpalte[3] = {3, 17, 31};

// Handles are list positions plus one. Null comes back for 0, for a number past the list and for a
// freed entry; a freed number is valid again once WinEinrichten reuses it.
Fenster* Hole(WinHandle h) {
  auto& f = Toolbox().fenster;
  if (h < 1 || h > static_cast<int>(f.size())) return nullptr;
  Fenster* w = &f[static_cast<size_t>(h - 1)];
  return w->belegt ? w : nullptr;
}

// Two bytes per cell: a 40 x 10 window counts as 800 bytes. WinEntfernen has to give back the same
// sum that WinEinrichten took.
uint64_t Bedarf(const Fenster& w) {
  return static_cast<uint64_t>(w.breite) * static_cast<uint64_t>(w.hoehe) * 2;
}

bool Deckt(const Fenster& w, int x, int y) {
  return x >= w.spalte && x < w.spalte + w.breite && y >= w.zeile && y < w.zeile + w.hoehe;
}

size_t Index(const Fenster& w, int x, int y) {
  return static_cast<size_t>((y - w.zeile) * w.breite + (x - w.spalte));
}

// Takes a shown window out of the stacking order. Where a window shown after
// it covers a cell, that window's saved cell is what this one showed there,
// and it gets this one's saved cell instead; elsewhere the screen gets the
// saved cell back. Returns the window's own cells as they were shown.
std::vector<bild::Zelle> Herausnehmen(WinHandle h) {
  auto& t = Toolbox();
  Fenster& w = *Hole(h);
  std::vector<bild::Zelle> inhalt(w.darunter.size());
  const auto pos = std::find(t.stapel.begin(), t.stapel.end(), h);
  for (int y = w.zeile; y < w.zeile + w.hoehe; ++y) {
    for (int x = w.spalte; x < w.spalte + w.breite; ++x) {
      const size_t i = Index(w, x, y);
      Fenster* drueber = nullptr;
      // The search goes upwards from the window itself, so it stops at the one directly above at
      // this cell. Only that one's saved cell shows what this window displayed here; a window
      // further up has saved a cell of one in between.
      for (auto it = pos + 1; it != t.stapel.end(); ++it) {
        Fenster* o = Hole(*it);
        if (o && Deckt(*o, x, y)) {
          drueber = o;
          break;
        }
      }
      if (drueber) {
        // Example: A shows 'a' over a blank, B on top shows 'b' and has saved 'a'. Taking A out
        // returns 'a' and leaves the blank in B, so B later gives back what lay under A.
        auto& zelle = drueber->darunter[Index(*drueber, x, y)];
        inhalt[i] = zelle;
        zelle = w.darunter[i];
      } else {
        inhalt[i] = bild::LiesZelle(x, y);
        bild::SetzeZelle(x, y, w.darunter[i].zeichen, w.darunter[i].attribut);
      }
    }
  }
  t.stapel.erase(pos);
  w.sichtbar = false;
  return inhalt;
}

// Lays a hidden window on top. With inhalt null it draws an empty framed box, otherwise it puts
// back the cells Herausnehmen returned, which must be in the order Index counts.
void Obenauf(WinHandle h, const std::vector<bild::Zelle>* inhalt) {
  auto& t = Toolbox();
  Fenster& w = *Hole(h);
  w.darunter.assign(static_cast<size_t>(w.breite * w.hoehe), bild::Zelle{});
  // Saving has to be finished before the first cell is drawn, or the window would save parts of
  // itself.
  for (int y = w.zeile; y < w.zeile + w.hoehe; ++y) {
    for (int x = w.spalte; x < w.spalte + w.breite; ++x) {
      w.darunter[Index(w, x, y)] = bild::LiesZelle(x, y);
    }
  }
  if (inhalt) {
    for (int y = w.zeile; y < w.zeile + w.hoehe; ++y) {
      for (int x = w.spalte; x < w.spalte + w.breite; ++x) {
        const auto& z = (*inhalt)[Index(w, x, y)];
        bild::SetzeZelle(x, y, z.zeichen, z.attribut);
      }
    }
  } else {
    bild::Rahmen(w.spalte, w.zeile, w.breite, w.hoehe, false, w.rahmen_attribut);
    bild::Flaeche(w.spalte + 1, w.zeile + 1, w.breite - 2, w.hoehe - 2, ' ', w.innen_attribut);
  }
  t.stapel.push_back(h);
  w.sichtbar = true;
}

}  // namespace

WinHandle WinEinrichten(int spalte, int zeile, int breite, int hoehe) {
  // Sizes below 3 leave no cell inside the frame. Positions count from 1, so the last column is
  // spalte + breite - 1: with 80 columns a box of 50 may start at 31 at most.
  if (spalte < 1 || zeile < 1 || breite < 3 || hoehe < 3 || spalte + breite - 1 > bild::kSpalten ||
      zeile + hoehe - 1 > bild::kZeilen) {
    return kKeinFenster;
  }
  Fenster w;
  w.belegt = true;
  w.spalte = spalte;
  w.zeile = zeile;
  w.breite = breite;
  w.hoehe = hoehe;
  const auto& pal = AktuellePalette();
  w.rahmen_attribut = pal.dialog_rahmen;
  w.innen_attribut = pal.dialog;
  if (dos::FreierSpeicher() < Bedarf(w)) return kKeinFenster;
  dos::SpeicherNehmen(Bedarf(w));
  auto& f = Toolbox().fenster;
  // A freed entry is filled first; entries are not moved, so the handles of other windows stay
  // valid.
  for (size_t i = 0; i < f.size(); ++i) {
    if (!f[i].belegt) {
      f[i] = std::move(w);
      return static_cast<WinHandle>(i + 1);
    }
  }
  f.push_back(std::move(w));
  return static_cast<WinHandle>(f.size());
}

void WinFarben(WinHandle h, uint8_t rahmen, uint8_t innen) {
  Fenster* w = Hole(h);
  if (!w) return;
  w->rahmen_attribut = rahmen;
  w->innen_attribut = innen;
  if (w->sichtbar) {
    intern::ZeigerVerbergen();
    bild::Rahmen(w->spalte, w->zeile, w->breite, w->hoehe, false, rahmen);
    for (int y = w->zeile + 1; y < w->zeile + w->hoehe - 1; ++y) {
      BldAttribut(w->spalte + 1, y, w->breite - 2, innen);
    }
    intern::ZeigerZeigen();
  }
}

void WinAktivieren(WinHandle h) {
  Fenster* w = Hole(h);
  if (!w) return;
  auto& t = Toolbox();
  intern::ZeigerVerbergen();
  // A hidden window is drawn empty, one lower in the stack is moved up with its contents, and the
  // top one stays as it is.
  if (!w->sichtbar) {
    Obenauf(h, nullptr);
  } else if (t.stapel.back() != h) {
    const auto inhalt = Herausnehmen(h);
    Obenauf(h, &inhalt);
  }
  t.aktives_fenster = h;
  intern::ZeigerZeigen();
}

void WinSchreiben(int spalte, int zeile, std::string_view text) {
  Fenster* w = Hole(Toolbox().aktives_fenster);
  if (!w) return;
  WinSchreiben(spalte, zeile, text, w->innen_attribut);
}

void WinSchreiben(int spalte, int zeile, std::string_view text, uint8_t attribut) {
  Fenster* w = Hole(Toolbox().aktives_fenster);
  if (!w || zeile < 1 || zeile > w->hoehe - 2) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const int s = spalte + static_cast<int>(i);
    // Text is cut on both sides: starting at column -1 it loses its first two characters and the
    // third lands in column 1.
    if (s < 1) continue;
    if (s > w->breite - 2) break;
    bild::SetzeZelle(w->spalte + s, w->zeile + zeile, static_cast<uint8_t>(text[i]), attribut);
  }
}

void WinEntfernen(WinHandle h) {
  Fenster* w = Hole(h);
  if (!w) return;
  auto& t = Toolbox();
  intern::ZeigerVerbergen();
  if (w->sichtbar) Herausnehmen(h);
  // Must come before the entry is cleared, because the amount is worked out from its size.
  dos::SpeicherGeben(Bedarf(*w));
  *w = Fenster{};
  // Writing goes on in the window that is now on top; removing a window that is not active leaves
  // the active one alone.
  if (t.aktives_fenster == h) t.aktives_fenster = t.stapel.empty() ? kKeinFenster : t.stapel.back();
  intern::ZeigerZeigen();
}

void DlgRahmen(WinHandle h, std::string_view titel, int knoepfe) {
  Fenster* w = Hole(h);
  if (!w) return;
  // The labels below go through WinSchreiben, which writes into the active window, so this one has
  // to be on top first.
  if (!w->sichtbar || Toolbox().stapel.back() != h) WinAktivieren(h);
  intern::ZeigerVerbergen();
  const auto& pal = AktuellePalette();
  bild::Rahmen(w->spalte, w->zeile, w->breite, w->hoehe, true, w->rahmen_attribut);
  if (!titel.empty()) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on the
    // concatenation of temporaries here.
    std::string t(1, ' ');
    // Four less than the width leaves room for two blanks and the corners: in a box of 20, 16
    // characters plus 2 fill the 18 cells between them.
    t.append(titel.substr(0, static_cast<size_t>(std::max(0, w->breite - 4))));
    t.push_back(' ');
    const int s = w->spalte + (w->breite - static_cast<int>(t.size())) / 2;
    BldText(s, w->zeile, t, w->rahmen_attribut);
  }
  const int zeile = w->hoehe - 2;
  w->knoepfe = knoepfe;
  const std::string_view labels[3] = {kLabelEingabe, kLabelAbbruch, kLabelHilfe};
  for (int i = 0; i < 3; ++i) {
    if (knoepfe & (1 << i)) WinSchreiben(kKnopfSpalte[i], zeile, labels[i], pal.knopf);
  }
  intern::ZeigerZeigen();
}

// Uses the same columns and button bits as DlgRahmen, but in screen positions: for a window at
// column 10 the Enter label has 11 characters from 13 on, so columns 13 to 23 answer Enter.
uint16_t DlgKnopfBei(WinHandle h, int spalte, int zeile) {
  Fenster* w = Hole(h);
  if (!w || zeile != w->zeile + w->hoehe - 2) return 0;
  const std::string_view labels[3] = {kLabelEingabe, kLabelAbbruch, kLabelHilfe};
  const uint16_t tasten[3] = {taste::Enter, taste::Esc, taste::F1};
  for (int i = 0; i < 3; ++i) {
    if (!(w->knoepfe & (1 << i))) continue;
    const int von = w->spalte + kKnopfSpalte[i];
    if (spalte >= von && spalte < von + static_cast<int>(labels[i].size())) return tasten[i];
  }
  return 0;
}

int WinBildSpalte(WinHandle h, int spalte) {
  Fenster* w = Hole(h);
  return w ? w->spalte + spalte : spalte;
}

int WinBildZeile(WinHandle h, int zeile) {
  Fenster* w = Hole(h);
  return w ? w->zeile + zeile : zeile;
}

int WinBreite(WinHandle h) {
  Fenster* w = Hole(h);
  return w ? w->breite - 2 : 0;
}

int WinHoehe(WinHandle h) {
  Fenster* w = Hole(h);
  return w ? w->hoehe - 2 : 0;
}

WinHandle WinAktiv() { return Toolbox().aktives_fenster; }

}  // namespace toolbox
