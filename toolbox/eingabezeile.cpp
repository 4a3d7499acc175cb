/*
 * Keeps one line of text editable inside a window of screen cells that may be narrower than the
 * text. An event goes through DlgEingabezeile, which changes text, cursor and mark in the caller's
 * Eingabezeile, then scrolls and redraws and reports what happened. The field holds its own
 * editing state, while the copied-out text and the speaking function sit in the shared Toolbox()
 * record, so a later copy from any field replaces the earlier one. A field has to be set up with
 * FeldEinrichten before it is marked or handed events.
 */
#include "toolbox/eingabezeile.h"

#include <algorithm>
#include <utility>

#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "toolbox/bild.h"
#include "toolbox/intern.h"
#include "toolbox/toolbox.h"

namespace toolbox {
namespace {

// Scrolls by the least amount that brings the cursor into the window. The cursor may stand one
// past the last character, so that position needs a cell too: with breite 10 and anfang 0, cursor
// 10 moves anfang to 1.
void Sichtbar(Eingabezeile& f) {
  f.cursor = std::clamp(f.cursor, 0, static_cast<int>(f.text.size()));
  if (f.cursor < f.anfang) f.anfang = f.cursor;
  if (f.cursor >= f.anfang + f.breite) f.anfang = f.cursor - f.breite + 1;
  f.anfang = std::max(0, f.anfang);
}

void Kopieren(const Eingabezeile& f) { Toolbox().feld_ergebnis = f.text; }

void Tippen(Eingabezeile& f, char c) {
  const auto pos = static_cast<size_t>(f.cursor);
  // Overwriting at the end of the text appends, so it falls under the length limit as well;
  // overwriting inside the text never lengthens it and needs no check. A full field sounds the
  // tone and leaves text and cursor as they were.
  if (f.einfuegen || pos >= f.text.size()) {
    if (static_cast<int>(f.text.size()) >= f.maxlaenge) {
      Warnton();
      return;
    }
    f.text.insert(pos, 1, c);
  } else {
    f.text[pos] = c;
  }
  ++f.cursor;
}

// The self-voicing mode: the character the cursor stands on (a blank past
// the end).
void ZeichenAnsagen(const Eingabezeile& f) {
  const auto pos = static_cast<size_t>(f.cursor);
  sprachfuehrung::SageZeichen(pos < f.text.size() ? static_cast<uint8_t>(f.text[pos]) : ' ');
}

}  // namespace

std::string& FeldErgebnis() { return Toolbox().feld_ergebnis; }

void SetzeFeldsprecher(Feldsprecher sprecher) { Toolbox().feldsprecher = std::move(sprecher); }

void FeldEinrichten(Eingabezeile& f, int spalte, int zeile, int breite, int maxlaenge,
                    std::string_view text, uint8_t attribut) {
  f.spalte = spalte;
  f.zeile = zeile;
  // At least one cell, or the scrolling in Sichtbar would put the cursor outside the window.
  f.breite = std::max(1, breite);
  f.maxlaenge = std::clamp(maxlaenge, 0, 255);
  f.attribut = attribut;
  f.einfuegen = true;
  f.text = std::string(text.substr(0, static_cast<size_t>(f.maxlaenge)));
  f.cursor = 0;
  f.anfang = 0;
  f.markiert = false;
  FeldZeigen(f);
}

// The cursor goes behind the text, so a long text shows its end: 20 characters in 10 cells give
// anfang 11, with the last cell blank for the cursor.
void FeldMarkieren(Eingabezeile& f, uint8_t attribut) {
  f.markiert = true;
  f.markier_attribut = attribut;
  f.cursor = static_cast<int>(f.text.size());
  Sichtbar(f);
  FeldZeigen(f);
}

void FeldZeigen(const Eingabezeile& f) {
  for (int i = 0; i < f.breite; ++i) {
    const size_t pos = static_cast<size_t>(f.anfang + i);
    const bool text = pos < f.text.size();
    const uint8_t c = text ? static_cast<uint8_t>(f.text[pos]) : ' ';
    bild::SetzeZelle(f.spalte + i, f.zeile, c,
                     text && f.markiert ? f.markier_attribut : f.attribut);
  }
  // Relies on Sichtbar having run after any cursor move; otherwise this column could lie outside
  // the field.
  bild::GeheZu(f.spalte + f.cursor - f.anfang, f.zeile);
  if (Toolbox().cursor_an) {
    bild::SetzeCursorForm(f.einfuegen ? bild::CursorForm::Unterstrich : bild::CursorForm::Block);
  }
}

FeldAktion DlgEingabezeile(Eingabezeile& f, const Ereignis& e) {
  FeldAktion aktion = FeldAktion::Keine;
  const bool war_markiert = f.markiert;
  if (e.art == evt::LinksGedrueckt) {
    if (e.zeile == f.zeile && e.spalte >= f.spalte && e.spalte < f.spalte + f.breite) {
      f.markiert = false;
      // A click behind the text lands at its end. With anfang 5 and spalte 10, a click in column
      // 12 gives position 7.
      f.cursor = std::min(f.anfang + e.spalte - f.spalte, static_cast<int>(f.text.size()));
      aktion = FeldAktion::Bearbeitet;
    }
  } else if (e.art == evt::Taste) {
    // The keys that leave the text alone keep the mark, so that the focus
    // can come back to it; Enter does not: after a refused name, editing
    // goes on from its end.
    const bool bleibt = e.taste == taste::Tab || e.taste == taste::UmschaltTab ||
                        e.taste == taste::Esc || e.taste == taste::F4;
    // A typed character empties the text here and is then inserted by the switch below, as into an
    // empty field. Backspace and Del are finished once the text is cleared, so they draw and
    // return before the switch.
    if (f.markiert && !bleibt) {
      f.markiert = false;
      const bool zeichen = e.taste >= taste::Leer && e.taste < taste::Erw && e.taste != 127;
      if (zeichen || e.taste == taste::Rueck || e.taste == taste::Entf) {
        f.text.clear();
        f.cursor = 0;
        f.anfang = 0;
        if (!zeichen) {
          FeldZeigen(f);
          return FeldAktion::Bearbeitet;
        }
      }
    }
    // Taken after a marked text may have been cleared, so the limits below fit the current text.
    const auto laenge = static_cast<int>(f.text.size());
    aktion = FeldAktion::Bearbeitet;
    switch (e.taste) {
      case taste::Enter:
      case taste::F4:
        Kopieren(f);
        if (const auto& sprich = Toolbox().feldsprecher) sprich(FeldErgebnis());
        aktion = e.taste == taste::Enter ? FeldAktion::Enter : FeldAktion::F4;
        break;
      case taste::Tab:
        Kopieren(f);
        aktion = FeldAktion::Tab;
        break;
      case taste::UmschaltTab:
        Kopieren(f);
        aktion = FeldAktion::UmschaltTab;
        break;
      case taste::Esc:
        Kopieren(f);
        aktion = FeldAktion::Esc;
        break;
      case taste::Links:
        if (f.cursor > 0) --f.cursor;
        ZeichenAnsagen(f);
        break;
      case taste::Rechts:
        if (f.cursor < laenge) ++f.cursor;
        ZeichenAnsagen(f);
        break;
      case taste::Pos1:
        f.cursor = 0;
        break;
      case taste::Ende:
        f.cursor = laenge;
        break;
      case taste::Rueck:
        if (f.cursor > 0) {
          // Spoken before the erase, while the character is still there; Del instead speaks what
          // has moved under the cursor.
          sprachfuehrung::SageZeichen(
              static_cast<uint8_t>(f.text[static_cast<size_t>(f.cursor - 1)]));
          f.text.erase(static_cast<size_t>(f.cursor - 1), 1);
          --f.cursor;
        }
        break;
      case taste::Entf:
        if (f.cursor < laenge) f.text.erase(static_cast<size_t>(f.cursor), 1);
        ZeichenAnsagen(f);
        break;
      case taste::Einfg:
        f.einfuegen = !f.einfuegen;
        break;
      default:
        if (e.taste >= taste::Leer && e.taste < taste::Erw && e.taste != 127) {
          Tippen(f, static_cast<char>(e.taste));
          if (sprachfuehrung::EchoAn()) sprachfuehrung::SageZeichen(static_cast<uint8_t>(e.taste));
        } else {
          aktion = FeldAktion::Keine;
        }
    }
  }
  // A key the field does not use can still remove the mark, so the redraw also depends on that
  // change while the result stays Keine.
  if (aktion != FeldAktion::Keine || war_markiert != f.markiert) {
    Sichtbar(f);
    FeldZeigen(f);
  }
  return aktion;
}

// Tab, Shift+Tab and F4 do not end the loop. Esc does not restore the earlier text: edits stay in
// f.text, so the caller has to go by the result.
int DlgEingabe(Eingabezeile& f) {
  FeldZeigen(f);
  for (;;) {
    intern::ZeigerZeigen();
    Ereignis e;
    intern::WarteEreignis(e);
    const FeldAktion a = DlgEingabezeile(f, e);
    if (a == FeldAktion::Enter) return 1;
    if (a == FeldAktion::Esc) return 0;
  }
}

}  // namespace toolbox
