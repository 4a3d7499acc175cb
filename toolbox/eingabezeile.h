// The single-line input field. It handles one event at a time, so a dialog
// with its own event loop hands it each event; DlgEingabe runs a whole
// input. Besides editing, Enter and F4 copy the field's characters into
// FeldErgebnis and speak them as a phoneme string; Tab, Shift+Tab and Esc
// copy them only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolbox/ereignis.h"
#include "toolbox/toolbox.h"

namespace toolbox {

struct Eingabezeile {
  int spalte = 1;  // screen position of the field's first cell
  int zeile = 1;
  int breite = 10;  // cells shown
  int maxlaenge = 255;
  uint8_t attribut = 0x1F;
  bool einfuegen = true;  // insert mode (Ins toggles)
  std::string text;
  int cursor = 0;  // position in text, 0 = before the first character
  int anfang = 0;  // first character shown
  // A marked text stands as a whole: the first character typed replaces it,
  // Backspace or Del clears it; Tab, Shift+Tab, Esc and F4 keep the mark,
  // any other key or a click just unmarks it.
  bool markiert = false;
  uint8_t markier_attribut = 0x70;
};

// What the field did with an event.
enum class FeldAktion { Keine, Bearbeitet, Enter, F4, Tab, UmschaltTab, Esc };

// Sets up a field (cursor at its first column) and draws it.
void FeldEinrichten(Eingabezeile& feld, int spalte, int zeile, int breite, int maxlaenge,
                    std::string_view text, uint8_t attribut);
// Draws the field and puts the text cursor on its position.
void FeldZeigen(const Eingabezeile& feld);
// Marks the whole text (shown in the attribute), the cursor after it, so
// that a name offered in a dialog can be typed over at once.
void FeldMarkieren(Eingabezeile& feld, uint8_t attribut);

// Handles one event: typing (insert or overwrite), Left, Right, Home, End,
// Backspace, Del, Ins, a left click into the field (places the cursor), and
// the copying and speaking keys. Other events give Keine.
FeldAktion DlgEingabezeile(Eingabezeile& feld, const Ereignis& e);

// Runs the field until Enter (1) or Esc (0); the text is in feld.text.
int DlgEingabe(Eingabezeile& feld);

// The text the last field copied out.
std::string& FeldErgebnis();

// How Enter and F4 speak the copied text: the toolbox sits below the sound,
// so the program hands it the speaking at start-up (word synthesis's
// SprichPhoneme). Unset, the field stays silent; ToolboxEinrichten keeps it.
void SetzeFeldsprecher(Feldsprecher sprecher);

}  // namespace toolbox
