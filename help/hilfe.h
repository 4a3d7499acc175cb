// The help database: help window on a topic and the help index.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "help/datenbank.h"

namespace hilfe {

// Names the help files: NAME.HLP and NAME.IDX (at most 8 characters of the
// name are kept); both count as not yet located.
void HlpDateiname(std::string_view name);
// Shows the help window on a topic (unknown topics show H.NOTFOUND) and
// returns when the user closes it.
void HlpThema(std::string_view thema);
// Shows the help index; a chosen topic opens in the help window.
void HlpIndex();

// How the help module reaches the user besides its own windows: a message
// box (text with CR line breaks, kind 0, 1 or 2) and the warning tone. The
// toolkit sets its own; without them the module draws its own box and sounds
// 1000 Hz for 200 ms.
using Meldungsfunktion = std::function<void(std::string_view text, int art)>;
using Warntonfunktion = std::function<void()>;
void SetzeMeldung(Meldungsfunktion meldung);
void SetzeWarnton(Warntonfunktion warnton);

// The toolkit's mouse pointer is drawn into the cells, so the help must not
// save it with the screen beneath its windows nor bring back an old picture
// of it. verbergen takes the pointer away (true when it was drawn);
// nachfuehren draws it where the mouse is now, if the toolkit shows it. The
// help hides it around every save and restore, draws it while its windows
// wait for input, and leaves it drawn or hidden as it found it. Unset, the
// help draws no pointer.
struct Zeigerfunktionen {
  std::function<bool()> verbergen;
  std::function<void()> nachfuehren;
};
void SetzeZeiger(Zeigerfunktionen zeiger);

// Module state.
struct HlpZustand {
  std::string hlp_name;  // "TALVOREX.HLP"
  std::string idx_name;
  bool gesucht = false;  // located since the last HlpDateiname
  std::string hlp_pfad;  // full path, empty when not found
  std::string idx_pfad;
  bool offen = false;  // database opened
  HlpDatenbank db;
  Meldungsfunktion meldung;
  Warntonfunktion warnton;
  Zeigerfunktionen zeiger;
};
HlpZustand& Hlp();
// Start-up: forgets the file names and closes the database; the message,
// tone and pointer routines set by the toolkit stay.
void HlpEinrichten();

}  // namespace hilfe
