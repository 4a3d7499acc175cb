// Menu bars and pull-down menus.
//
// A menu is defined by a list of 124-byte records, each
//   offset 0   code, signed 16-bit little-endian (-2 separator, -1 end)
//   offset 2   title: length byte + 40 bytes; the character after "#" is the
//              hot letter, "#" itself is not shown
//   offset 43  help line: length byte + 80 bytes, shown on row 25 while the
//              title or item is highlighted
// Record 0 is the menu itself (its title in the bar and its help line); the
// items follow up to the end record. MnuDefinition builds such a list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/ereignis.h"

namespace toolbox {

constexpr int kMnuSatz = 124;
constexpr int16_t kMnuEnde = -1;
constexpr int16_t kMnuTrenner = -2;
// The code of the help menu that F1 opens.
constexpr int16_t kMnuHilfe = 32000;

// One record as C++ writes it (texts in code page 437).
struct MnuZeile {
  int16_t code;
  std::string titel;
  std::string hilfe;
};

// The byte records for a list of lines; titles are cut to 40 and help lines
// to 80 bytes, and an end record is added when the list has none.
std::vector<uint8_t> MnuDefinition(const std::vector<MnuZeile>& zeilen);
// The same from UTF-8 texts (converted to code page 437).
std::vector<uint8_t> MnuDefinitionUtf8(const std::vector<MnuZeile>& zeilen);

// Adds the menu defined by the records to a bar (0 to 9); the bar keeps its
// menus in ascending order of their title codes, and a menu whose title code
// is already there replaces it. False for a bad bar or an empty definition.
bool MnuEinrichten(int leiste, std::span<const uint8_t> saetze);
// Shows a bar on row 1 (the cells beneath are kept for MnuEntfernen); it is
// the bar MnuEreignis works with.
void MnuAktivieren(int leiste);
// Removes all menus of a bar; an active bar gives row 1 back.
void MnuEntfernen(int leiste);

// Check marks: 0 clears, 1 sets, 2 toggles, 3 only reports. Returns the mark
// after the action, or -1 when no bar has the code.
enum MnuMarkerAktion { kMarkerAus = 0, kMarkerEin = 1, kMarkerUmschalten = 2, kMarkerAbfragen = 3 };
int MnuMarker(int16_t code, int aktion);
// An item that cannot be chosen is shown in the palette's colour for it.
void MnuSperren(int16_t code, bool gesperrt);
// How an item or a menu title (by its code) is said in the self-voicing
// mode instead of its text (code page 437, spelt as it is said), and
// whether the item takes a check mark. Kept until its menu is set up anew.
void MnuSprechtext(int16_t code, std::string_view text, bool markierbar = false);

// Options of a bar.
enum class MnuOption {
  Schatten,        // 0/1: shadow beside and below the menus
  Doppelrahmen,    // 0/1: double-line frames
  Palette,         // 0 to 4 (the toolbox's palette, for all bars and dialogs)
  F1Hilfemenue,    // 0/1: F1 outside the menus opens menu 32000
  F1Kontexthilfe,  // 0/1: F1 inside a menu asks the help for its topic
};
void MnuOptionen(int leiste, MnuOption option, int wert);
int MnuOptionWert(int leiste, MnuOption option);

// Reads one event (EvtLesen). F10, Alt alone, Alt + a title's hot letter, a
// left click on a title, or F1 (when the option is set and menu 32000
// exists) run the menus until an item is chosen (kind 11, its code in
// e.code) or they close (kind 0). Other events come back unchanged. While the
// menus run, row 25 shows the help line of what is highlighted; it is given
// back afterwards. F1 inside a menu (context-help option) shows the help
// topic "m." + title hot letter [+ "." + item hot letter], cut to 8. In the
// self-voicing mode the menus say the title of a menu that opens and the
// item the highlight moves to, Ctrl+Alt+W says the help line, and the
// terminal cursor stands on the highlight.
void MnuEreignis(Ereignis& e);

// The help topic F1 asks for inside a menu: "m." + the title's hot letter,
// and "." + the item's hot letter when an item (punkt not empty) is
// highlighted; cut to 8 characters.
std::string MnuHilfethema(std::string_view menue_titel, std::string_view punkt_titel);

// Redraws the active bar (after a palette change).
void MnuNeuZeichnen();

}  // namespace toolbox
