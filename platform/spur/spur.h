// The speech-event trace: one line per event, written as it happens, to a
// file or standard output (--trace), or into a string for tests. Off by
// default; nothing is formatted while it is off.
//
//   rate N / word "TEXT" / phonemes "P" / play A E / pause MS / tone HZ MS
//
// and, only while speech may stop at once (the self-voicing mode), "stop"
// where a key stopped the speech under way.
//
// Strings are written between double quotes in UTF-8 from code page 437,
// except that a byte below 32 is written as \xHH.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace spur {

// Sends the trace to a file ("-" is standard output). False when the file
// cannot be created.
bool OeffneDatei(const std::string& pfad);
// Sends the trace into *ziel (appending); nullptr turns the trace off.
void Mitschneiden(std::string* ziel);
// Closes the trace file. False when a line could not be written in full.
bool Schliessen();
bool Aktiv();

// A code page 437 string quoted as the trace writes it.
std::string Zitat(std::string_view text);
// The same, appended to *aus.
void ZitatAn(std::string* aus, std::string_view text);

void Rate(uint16_t rate);
void Wort(std::string_view text);
void Phoneme(std::string_view text);
void Spiele(uint16_t anfang, uint16_t ende);
void Pause(uint32_t ms);
void Ton(uint32_t hz, uint32_t ms);
void Stopp();

}  // namespace spur
