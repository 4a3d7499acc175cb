// The terminal's input bytes turned into what a PC keyboard and mouse driver
// give: UTF-8 characters become code page 437 codes, escape sequences become
// 0 + scan code (F1 = 0,59, Ctrl+Left = 0,115, Alt+X = 0,45), xterm mouse
// reports become press/release/move events in screen cells; Ctrl+Alt with S,
// E or W, which have no PC key code, become the program's own keys. Pure: all state
// is in the caller's TastenDecoder, so a sequence split across reads is
// finished by the next read, and any byte stream is safe to feed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/tastatur.h"

namespace tasten {

// One decoded input.
struct Eingabe {
  enum class Art { Zeichen, Erweitert, Maus, Programm };
  Art art = Art::Zeichen;
  uint8_t code = 0;      // the character code, the scan code after the 0, or a Programmtaste
  uint8_t umschalt = 0;  // shift flags (umschalt::...) the bytes told of
  MausEreignis maus;     // Art::Maus
};

// What the decoder carries from one read to the next.
struct TastenDecoder {
  std::string rest;                        // bytes of an unfinished sequence
  bool nach_cr = false;                    // a LF right after a CR is the same Enter
  MausTaste x10_taste = MausTaste::Keine;  // old-style reports do not name the released button
  uint8_t aussen_gedrueckt = 0;            // buttons pressed beyond the screen (1 left, 2 right)
};

// Decodes the bytes that arrived (after what waited from the read before) and
// appends the inputs to *aus. An unfinished sequence waits in the decoder.
void Dekodiere(TastenDecoder& decoder, std::string_view bytes, std::vector<Eingabe>* aus);
// No more bytes came (about 25 ms after the last): what waits is taken as it
// stands, so a lone ESC is the Esc key (27).
void DekodiereZeitablauf(TastenDecoder& decoder, std::vector<Eingabe>* aus);
// True when bytes wait for the rest of their sequence.
inline bool DecoderWartet(const TastenDecoder& decoder) { return !decoder.rest.empty(); }

// The PC scan code of Alt with a character key (US layout, as the BIOS
// reports it: 'x' and 'X' give 45, '1' gives 120), or 0 when there is none.
uint8_t AltScancode(char zeichen);

// Puts decoded inputs into the key and mouse queues and sets the shift flags
// from each.
void EingabenEinspeisen(const std::vector<Eingabe>& eingaben);

}  // namespace tasten
