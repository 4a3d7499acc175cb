// The editor's module state: one struct, one instance, reset by
// EdiEinrichten. Settings that persist for the whole run (insert/overwrite
// mode, the pending keys, find and replace) live beside the state of the
// editor call that is running (text, position, line buffer, window).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text.h"

namespace editor {

// Cell attributes of the editor.
namespace farbe {
constexpr uint8_t Text = 0x0B;       // text and blank window cells
constexpr uint8_t Steuer = 0x04;     // control characters, shown as code + 64
constexpr uint8_t Hell = 0x1E;       // status labels, mode word, block-mark prompts
constexpr uint8_t Gedaempft = 0x16;  // status numbers, other prompts, prefix marks
}  // namespace farbe

// Options of find and replace.
struct EdiOptionen {
  bool U = false;  // ignore case (a-z only)
  bool W = false;  // whole words
  bool B = false;  // backwards
  bool G = false;  // global
  bool N = false;  // no asking
  bool operator==(const EdiOptionen&) const = default;
};

enum class EdiSuchArt { Finden, Ersetzen };

// Kinds of message the editor shows (as the toolkit's message box kinds).
namespace meldeart {
constexpr int Hinweis = 0;
constexpr int Fehler = 1;
}  // namespace meldeart

struct EdiZustand {
  // --- Persistent for the run -------------------------------------------
  bool EdiUeberschreiben = false;
  std::deque<uint8_t> EdiTastenVorrat;  // read before the keyboard, up to 80
  bool EdiErweitert = false;            // the key just read came from an extended key
  std::string EdiSuchtext;
  std::string EdiErsatztext;
  std::string optionstext;
  EdiOptionen EdiSuchOptionen;
  EdiSuchArt EdiLetzteSuche = EdiSuchArt::Finden;
  bool EdiSuchenErlaubt = true;
  bool EdiSuchAnzeige = true;
  bool EdiEinfuegeAnzeige = true;
  // What the reading keys used last, kept for the menu's read-aloud
  // commands after the editor is left.
  int EdiLeseSpalte = 1;
  std::string EdiLeseZeile;
  std::string EdiLeseWort;
  std::string EdiDateimaske = "*.TXT";  // F3's mask; the load dialog returns the path in it

  // --- The running editor call --------------------------------------------
  EdiText* text = nullptr;
  EdiZeile* aktuelle = nullptr;
  std::string EdiZeilenpuffer;  // the line being edited, up to 255 bytes
  // Lines whose characters came into the buffer (a joined line, an inserted
  // block), so that storing it keeps their file bytes.
  std::vector<EdiVorlage> puffer_vorlagen;
  int spalte = 1;        // 1 to 256
  int fensterzeile = 1;  // 1 to H
  int zeilennummer = 1;
  int versatz = 0;  // text columns scrolled off to the left
  int breite = 80;
  int unten = 21;     // last screen row of the window
  int H = 16;         // rows the cursor may use; the window has H + 1
  uint8_t taste = 0;  // the current key
  uint8_t EdiWiederholTaste = 0;
  std::string dateiname;
  bool voll_gezeigt = false;  // the status row tells that the text is full

  // --- Memory measure -----------------------------------------------------
  int zeilen = 0;  // line records alive

  // --- What the program sets ------------------------------------------------
  // The first column the file-name display on row 25 may use; a notice the
  // program keeps on that row moves it further right (EdiDateinameAb).
  int dateiname_ab = 27;
  // Tells the user something (an I/O error with file name and reason).
  // Default: the text on row 1 until a key is pressed.
  std::function<void(std::string_view text, int art)> meldung;
  // Asks a yes/no question; true for yes. Default: row 1, J or N.
  std::function<bool(std::string_view frage)> frage;
};

EdiZustand& Edi();
// Stores the line being edited into the current line: trailing blanks are
// removed from the buffer, and only a buffer that then differs from the
// stored text replaces it (with an exact-size copy, keeping the file bytes of
// what did not change).
void EdiZeileSichern();
// Loads the buffer from the current line's stored text.
void EdiPufferLaden();
// Characters of the line came into the buffer: their file bytes go with them.
void EdiPufferVorlage(const EdiZeile* zeile);
// Where the buffer's characters come from: the current line as stored, and
// the lines EdiPufferVorlage named (valid until the buffer is stored).
std::vector<cp437::Vorlage> EdiPufferHerkunft();
// Removes trailing blanks (byte 32).
void OhneEndblanks(std::string& s);

// Start-up of the editor module: every setting to its initial value, the
// hooks to their defaults. Lines already allocated stay counted.
void EdiEinrichten();

}  // namespace editor
