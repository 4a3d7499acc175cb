// The speech settings that survive a restart: SETUP.DAT (rate, port and
// device, eight lines) and LSTPEGEL.DAT (the volume-scaled sample bank).
//
//   BYTES_PRO_SEKUNDE:      Abspielrate in decimal
//   LPT-SCHNITTSTELLE:      LptPort in decimal
//   EXTERNER LAUTSPRECHER:  EIN or AUS
//   SOUNDBLASTER:           EIN or AUS
//
// each line ended by CR LF. LSTPEGEL.DAT is the first 62042 bytes of the
// bank, raw.
#pragma once

#include <cstdint>
#include <string>

namespace app {

constexpr uint16_t kLstPegelBytes = 62042;

// Reads SETUP.DAT and LSTPEGEL.DAT of the working folder into the sound
// module (a missing file keeps what start-up set) and sets the device and
// port check marks of menu 500. A range or read error in SETUP.DAT ends the
// program through the run-time error report.
void LadeEinstellungen();

// The check marks of items 506 to 511 from the settings in use: the port
// item of LptPort (none for a port the menus do not offer), and one of
// SoundBlaster, external or internal speaker.
void GeraeteMarkerSetzen();

// The eight lines of SETUP.DAT for the settings in use.
std::string SetupText();

// Writes SETUP.DAT and LSTPEGEL.DAT, each atomically; LSTPEGEL.DAT only from
// a bank that loaded in full (sound::BankGanz). False when either failed;
// *fehler then says which and why (the other is still written).
bool SichereEinstellungen(std::string* fehler);

}  // namespace app
