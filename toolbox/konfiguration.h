// The toolbox's settings record: 34 bytes in their own file,
// $XDG_CONFIG_HOME/talvorex/toolbox.cfg (default ~/.config/talvorex/).
//
//   offset 0   length byte (24) and the marker text, 25 bytes
//   offset 25  mouse speed, 16-bit little-endian, 5 to 95 in steps of 5 (50)
//   offset 27  palette, 16-bit (0; always 4 on a monochrome adapter)
//   offset 29  warning-tone frequency in Hz, 16-bit (1000)
//   offset 31  warning-tone duration in ms, 16-bit (200)
//   offset 33  warning tone on, 8-bit (1)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolbox/toolbox.h"

namespace toolbox {

constexpr int kKfgSatz = 34;
constexpr std::string_view kKfgMarke = "Talvorex Toolbox Konfig.";

// The record's bytes for the values, and the values from a record (false
// when the marker is not there; values out of range keep their defaults).
std::array<uint8_t, kKfgSatz> KfgSatz(const Einstellungen& e);
bool KfgAusSatz(std::string_view satz, Einstellungen* e);

// Where the record lives; a path set here (tests) wins over the default.
void KfgPfadSetzen(std::string pfad);
std::string KfgPfad();

// Reads the record into the toolbox's settings (and its palette). A missing
// file or a wrong marker keep the defaults and write a new record; a file
// that cannot be read gives "Konfigurationsdaten nicht lesbar.". False on a
// failure.
bool KfgLaden();
// Writes the settings atomically, on a monochrome run with the palette the
// record held; failure gives "Konfigurationsdaten nicht gesichert.". False
// on a failure.
bool KfgSichern();

}  // namespace toolbox
