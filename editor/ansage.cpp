/*
 * Turns the editor's state into speech once a command has run. The command and Ctrl-Q dispatchers
 * pick by key whether the line, word, character or mode is said, and the announcers read the
 * shared state from Edi(). They must therefore be called after the state has changed, or they
 * would say the old position.
 */
#include "editor/ansage.h"

#include "editor/tastencodes.h"
#include "editor/zustand.h"
#include "platform/cp437/cp437.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "speech/zeile.h"

namespace editor {
namespace {

constexpr std::string_view kOhneName = "NONAME.TXT";

}  // namespace

void EdiZeileAnsagen() {
  if (!sprachfuehrung::An()) return;
  const std::string& zeile = Edi().EdiZeilenpuffer;
  // A line of blanks only is as empty to the ear.
  if (zeile.find_first_not_of(' ') == std::string::npos) {
    sprachfuehrung::Sage("leere zeile");
  } else {
    sprachfuehrung::Sage(zeile);
  }
}

void EdiZeichenAnsagen() {
  const auto& z = Edi();
  // Columns count from 1, string positions from 0. With "Ende." and column 6, pos is 5, equal to
  // the size, so a blank is said.
  const auto pos = static_cast<size_t>(z.spalte - 1);
  sprachfuehrung::SageZeichen(
      pos < z.EdiZeilenpuffer.size() ? static_cast<uint8_t>(z.EdiZeilenpuffer[pos]) : ' ');
}

void EdiWortAnsagen() {
  if (!sprachfuehrung::An()) return;
  const auto& z = Edi();
  sprachfuehrung::Sage(speech::WortAnCursor(z.EdiZeilenpuffer, z.spalte));
}

void EdiModusAnsagen() {
  // The literals are UTF-8 and need converting, because the line text is spoken in code page 437.
  sprachfuehrung::Sage(cp437::AusUtf8(Edi().EdiUeberschreiben ? "überschreiben" : "einfügen"));
}

void EdiEintrittAnsagen() {
  if (!sprachfuehrung::An()) return;
  const std::string& name = Edi().dateiname;
  sprachfuehrung::Sage(name == kOhneName ? "editor, neuer text" : "editor, datei " + name);
  EdiZeileAnsagen();
}

// Returns the text and leaves the speaking to the caller. The test compares this exact spelling.
std::string EdiOrtAnsage() {
  const auto& z = Edi();
  return "tzeile " + std::to_string(z.zeilennummer) + " schpalte " + std::to_string(z.spalte);
}

void EdiBefehlAnsagen(uint8_t taste, uint8_t geloescht) {
  if (!sprachfuehrung::An()) return;
  switch (taste) {
    case kStrgS:
    case kStrgD:
    case kStrgG:
      EdiZeichenAnsagen();
      break;
    case kStrgA:
    case kStrgF:
      EdiWortAnsagen();
      break;
    case kStrgE:
    case kStrgX:
    case kStrgR:
    case kStrgC:
    case kStrgZ:
    case kStrgW:
    case kStrgY:
    case kStrgL:
    case kEingabe:
      EdiZeileAnsagen();
      break;
    case kRueckschritt:
      // The character is already gone from the buffer, so the caller has to pass it in. With 0 the
      // whole line is read instead.
      if (geloescht != 0) {
        sprachfuehrung::SageZeichen(geloescht);
      } else {
        EdiZeileAnsagen();
      }
      break;
    case kStrgV:
      EdiModusAnsagen();
      break;
    default:
      break;
  }
}

void EdiStrgQAnsagen(uint8_t buchstabe) {
  if (!sprachfuehrung::An()) return;
  switch (buchstabe) {
    case 'R':
    case 'C':
    case 'E':
    case 'X':
    case 'F':
    case 'A':
    case 'L':
      EdiZeileAnsagen();
      break;
    // After D the cursor stands past the last character, so a blank is said.
    case 'S':
    case 'D':
      EdiZeichenAnsagen();
      break;
    default:
      break;
  }
}

}  // namespace editor
