// The self-voicing mode of the program (see platform/sprachfuehrung): how it
// is switched on (--sprechend, TALVOREX_SPRECHEND=1, or what SPRECHEN.DAT
// remembers), what switching does (the line speaker speaks for the screens,
// and speech stops at once at a key), and the program's own keys: Ctrl+Alt+S
// switches the mode, Ctrl+Alt+Shift+S or Ctrl+Alt+E the echo of typed
// characters, Ctrl+Alt+W says where the user is.
//
// SPRECHEN.DAT, in the working folder beside SETUP.DAT, four lines ended by
// CR LF:
//
//   SPRACHFUEHRUNG:
//   EIN or AUS
//   ECHO:
//   EIN or AUS
#pragma once

#include <string>
#include <string_view>

#include "platform/keyboard/tastatur.h"

namespace app {

constexpr const char* kSprechDatei = "SPRECHEN.DAT";

struct SprechEinstellung {
  bool an = false;
  bool echo = true;
  bool operator==(const SprechEinstellung&) const = default;
};

// The file's lines; missing or other lines keep the defaults (off, echo on).
SprechEinstellung ZerlegeSprechDatei(std::string_view inhalt);
std::string SprechDateiText(const SprechEinstellung& e);
// SPRECHEN.DAT of the working folder (the defaults when there is none).
SprechEinstellung LadeSprechEinstellung();
// Writes it (atomically). False, with the reason, when it could not be.
bool SichereSprechEinstellung(const SprechEinstellung& e, std::string* grund);

// Whether the mode is on at start: --sprechend (option), else
// TALVOREX_SPRECHEND ("1" on, "0" off), else what the file remembers.
bool SprechmodusBeimStart(bool option);

// Switches the mode (and the echo setting with it): on, the screens speak
// through the line speaker and speech stops at once at a key; off, neither.
void SprachfuehrungSchalten(bool an, bool echo = true);

// The program's own keys, as the full-screen program carries them out: the
// mode key says "sprach führung ein" or "aus" and remembers it; the echo
// key (only while the mode is on) "ekko ein" or "aus"; the place key what
// the screen says about where the user is.
void ProgrammtasteAusfuehren(tasten::Programmtaste taste);

}  // namespace app
