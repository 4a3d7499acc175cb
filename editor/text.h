// The editor's text: a doubly linked list of lines of 0 to 255 bytes (code
// page 437, no line ends), each line's text in an allocation of exactly its
// size (a length byte, then the bytes). Every record and every text is
// counted against the memory budget of platform/dos, so the free-memory
// figure the editor guards is the real cost of the text.
//
// Text files: lines end with CR or CR LF (a lone LF is an ordinary
// character), a Ctrl-Z ends the text, a line longer than 255 characters is
// cut into pieces. A file that is valid UTF-8 with non-ASCII characters is
// converted when read and written back as UTF-8; every other file is taken
// byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437/cp437.h"

namespace editor {

constexpr int kMaxZeile = 255;
// Below this many free bytes the text must not grow by whole lines.
constexpr uint64_t EdiSpeicherReserve = 10000;
// Line numbers are 16-bit, so a text holds at most this many lines, wherever
// lines come from: loading stops there (the text counts as not loaded
// completely), a line break is refused with the bell, a block copy or block
// file takes the lines that fit; the status row says the text is full.
constexpr int kMaxZeilen = 65000;

struct EdiZeile {
  uint8_t* text = nullptr;  // length byte, then the bytes; exactly 1 + length
  EdiZeile* naechste = nullptr;
  EdiZeile* vorige = nullptr;
};

// The whole text, known by its first line (none: the text is empty). It
// remembers how its file was encoded, so it is written back the same way,
// and whether loading stopped at the memory reserve.
struct EdiText {
  EdiZeile* erste = nullptr;
  cp437::Kodierung kodierung = cp437::Kodierung::Bytes;
  // Loading stopped at the memory reserve: the file holds more than the text.
  bool unvollstaendig = false;
  // The file the text was read from (system name), for the question before
  // an incomplete text is saved over it.
  std::string herkunft;
};

// An exact-size text allocation holding s (cut at 255 bytes), counted.
uint8_t* EdiTextAnlegen(std::string_view s);
// Releases a text allocation (none is fine); the variable ends as none.
void EdiTextFreigeben(uint8_t*& text);
std::string_view EdiTextInhalt(const uint8_t* text);
// The line's text (empty for none).
std::string_view EdiZeilenText(const EdiZeile* zeile);
// Gives the line a new exact-size text, releasing the old one.
void EdiZeileSetzen(EdiZeile* zeile, std::string_view s);

// Links a new line holding text (already its own allocation) directly after
// zeile, or alone when zeile is none; zeile then refers to the new line.
void EdiZeileEinfuegen(EdiZeile*& zeile, uint8_t* text);
// Unlinks the line from both neighbours and releases text and record; the
// variable ends as none. Callers removing a first line set the new first.
void EdiZeileEntfernen(EdiZeile*& zeile);
// Releases the line and every line after it; the variable ends as none.
void EdiListeFreigeben(EdiZeile*& zeile);
// Releases the whole text and makes it empty (encoding and marks reset).
void EdiTextFreigeben(EdiText& text);

// Size of the largest block that can still be allocated: the budget left.
uint64_t EdiFreierSpeicher();
// True while n more line records stay within kMaxZeilen.
bool EdiZeilenFrei(int n = 1);
// Line records alive (every text and block list together).
int EdiZeilenAnzahl();

// File bytes to lines, as a file is read: stops before a line when the free
// memory is below the reserve (*vollstaendig false then).
EdiText EdiTextAusBytes(std::string_view roh, bool* vollstaendig = nullptr);
// The lines as file bytes in the text's encoding: CR LF after every line but
// the last.
std::string EdiTextAlsBytes(const EdiText& text);

// File names are the system's, byte for byte, from where they come in (the
// command line, the load dialog, a name typed, which EdiSystemname turns
// into the system's spelling) to the open and the save; they are converted
// only to be shown (EdiAnzeigename).
//
// Reads the file into a new text in *text; the old content of *text is released. On an error the
// user is told (file name and reason), *text stays as it was, and the result
// is false.
bool EdiDateiLesen(const std::string& name, EdiText* text);
// Writes the text to the file as every file is saved (platform/dos/dateien.h:
// whole or not at all, a write-protected file refused). A text that
// did not load completely asks before it is saved over its own file; "no"
// writes nothing. On an error the user is told and the old file stays whole.
// True when the file was written.
bool EdiDateiSchreiben(const std::string& name, const EdiText& text);
// Writes bytes (already in the wanted encoding) the same way; errors are told
// as for EdiDateiSchreiben. Used for block files.
bool EdiBytesSchreiben(const std::string& name, std::string_view bytes);

// The system's (UTF-8) name for a name typed in code page 437.
std::string EdiSystemname(const std::string& name);
// A file's name in code page 437, to be shown.
std::string EdiAnzeigename(const std::string& name);

}  // namespace editor
