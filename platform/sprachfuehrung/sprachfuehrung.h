// The self-voicing mode (Sprachführung): the program speaks what the user
// moves to, for users who cannot see the screen. Menus, dialogs, help and
// the editor say their titles, items, fields and lines through Sage; the
// program sets who speaks (its line speaker) when it switches the mode on.
// While the mode is off every call here does nothing, so the screens behave
// as without it. The screens live below the speech, so this is their only
// way to it: a hook set from above, as the input line's speaking is.
//
// Texts are code page 437 and written as the program's spoken messages are:
// lower case, spelt as they are said, compounds split ("maus schteuerung").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/bildschirm.h"

namespace sprachfuehrung {

// Who speaks: a text as the line speaker says it, one character by its name.
struct Sprecher {
  std::function<void(std::string_view text)> zeile;
  std::function<void(uint8_t zeichen)> zeichen;
};

struct SprachfuehrungZustand {
  bool an = false;
  bool echo = true;  // typed characters are said
  Sprecher sprecher;
  // What each screen says when asked where the user is, innermost last.
  std::vector<std::function<std::string()>> orte;
};
SprachfuehrungZustand& Sprachfuehrung();
// Start-up: the mode off, the echo on, no speaker and no screen.
void SprachfuehrungEinrichten();

// The mode is on and someone speaks.
bool An();
// ... and typed characters are said.
bool EchoAn();

// Says a text, when the mode is on.
void Sage(std::string_view text);
// Says one character by its name, when the mode is on.
void SageZeichen(uint8_t zeichen);
// Says where the user is: what the innermost screen answers (Ctrl+Alt+W).
void SageOrt();

// A screen's answer to "where am I" for as long as the Ort lives.
class Ort {
 public:
  explicit Ort(std::function<std::string()> antwort);
  ~Ort();
  Ort(const Ort&) = delete;
  Ort& operator=(const Ort&) = delete;
};

// The terminal cursor on what has the focus (a menu item, a list entry, a
// button), shown, so that a screen reader beside the program follows it.
// Nothing while the mode is off. The Fokusstand puts the cursor back as it
// found it when it goes.
void Fokus(int spalte, int zeile);
class Fokusstand {
 public:
  Fokusstand();
  ~Fokusstand();
  Fokusstand(const Fokusstand&) = delete;
  Fokusstand& operator=(const Fokusstand&) = delete;

 private:
  bool an_;
  int spalte_, zeile_;
  bild::CursorForm form_;
};

// A key as menus and buttons name it, as it is said: "F3" -> "ef 3",
// "Alt+X" -> "alt iks", "Alt+F1" -> "alt ef 1", "Esc" -> "eskeip".
std::string TastenName(std::string_view taste);
// The name of a letter (a to z, either case, ä ö ü ß) as it is said ("ha",
// "tset", "es tset"); empty for every other character.
std::string Buchstabenname(uint8_t zeichen);

}  // namespace sprachfuehrung
