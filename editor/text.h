// The editor's text: a doubly linked list of lines of 0 to 255 bytes (code
// page 437, no line ends), each line's text exactly its size (a length byte,
// then the bytes): an allocation of its own, or for a line read from a file
// a place in a block of such texts, until the line changes. Every record and
// every text is counted against the memory budget of platform/dos, so the
// free-memory figure the editor guards is the real cost of the text.
//
// Text files are read and written as platform/cp437/textdatei.h describes
// (code page 437 byte for byte, UTF-8, Latin-1; CR LF or, in a Linux text
// file, LF). A line whose file bytes are not just its text in the file's
// encoding keeps them beside its text, also counted, so that a save writes
// back what the user did not change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp437/cp437.h"
#include "platform/cp437/textdatei.h"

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
  // The file bytes the text stands for, where they are not the text written
  // in the file's encoding: that encoding, two length bytes (low first),
  // the bytes. None for most lines.
  uint8_t* roh = nullptr;
  EdiZeile* naechste = nullptr;
  EdiZeile* vorige = nullptr;
};

// The whole text, known by its first line (none: the text is empty). It
// remembers how its file was encoded, so it is written back the same way,
// and whether loading stopped at the memory reserve.
struct EdiText {
  EdiZeile* erste = nullptr;
  cp437::Kodierung kodierung = cp437::Kodierung::Bytes;
  cp437::Zeilenende zeilenende = cp437::Zeilenende::CrLf;
  bool bom = false;  // a UTF-8 byte-order mark begins the file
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
// Gives the line a new exact-size text, releasing the old one. The file bytes
// of the characters that stay as they were (in the line itself, else in
// `weitere`, lines or parts of lines the new text took characters from) are
// kept with it.
void EdiZeileSetzen(EdiZeile* zeile, std::string_view s,
                    std::span<const cp437::Vorlage> weitere = {});
// A line's text and file bytes, for EdiZeileSetzen and EdiBytesUebernehmen
// (valid while the line stays as it is).
cp437::Vorlage EdiVorlageVon(const EdiZeile* zeile);
// The same as a copy of its own.
struct EdiVorlage {
  std::string text, roh;
  cp437::Kodierung kodierung = cp437::Kodierung::Bytes;
  cp437::Vorlage Sicht() const { return {text, roh, kodierung}; }
};
EdiVorlage EdiVorlageKopie(const EdiZeile* zeile);
// A new line made of characters of other lines (a split, a copied block)
// takes their file bytes, as EdiZeileSetzen does.
void EdiBytesUebernehmen(EdiZeile* zeile, std::span<const cp437::Vorlage> vorlagen);
// The line's own file bytes (empty: its text written in the encoding).
std::string_view EdiZeilenRoh(const EdiZeile* zeile);
// Lines read from a file in `von` (a block file) made ready for a text in
// `nach`: their file bytes converted.
void EdiListeUmkodieren(EdiZeile* liste, cp437::Kodierung von, cp437::Kodierung nach);
// The format the text's file is written in.
cp437::Textformat EdiFormat(const EdiText& text);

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
// Blocks holding texts of lines read from a file, alive.
size_t EdiTextbloecke();

// File bytes to lines, as a file is read: stops before a line when the free
// memory is below the reserve (*vollstaendig false then). `unentschieden`:
// the encoding of a file that could be code page 437 or Latin-1 alike.
EdiText EdiTextAusBytes(std::string_view roh, bool* vollstaendig = nullptr,
                        cp437::Kodierung unentschieden = cp437::Kodierung::Bytes);
// The lines as file bytes in the text's format: its line end after every
// line but the last. *verlust: a character the encoding cannot hold (written
// as its nearest form).
std::string EdiTextAlsBytes(const EdiText& text, bool* verlust = nullptr);

// File names are the system's, byte for byte, from where they come in (the
// command line, the load dialog, a name typed, which EdiSystemname turns
// into the system's spelling) to the open and the save; they are converted
// only to be shown (EdiAnzeigename).
//
// Reads the file into a new text in *text; the old content of *text is
// released once the file has been read through. A file that cannot be
// opened or read leaves *text as it was: false, and *grund says why. The
// file goes through one buffer, so a large file is never in memory beside
// its text: once when it is UTF-8 (or in the encoding named for the run),
// its lines cut as it is read; else twice or three times (its format
// decided, its words counted, then its lines cut). A text that would not fit
// beside the old one is read again once the old lines have gone, so that it
// has their memory.
bool EdiTextLesen(const std::string& name, EdiText* text, std::string* grund,
                  cp437::Kodierung unentschieden = cp437::Kodierung::Bytes);
// The same, and on an error the user is told (file name and reason).
bool EdiDateiLesen(const std::string& name, EdiText* text,
                   cp437::Kodierung unentschieden = cp437::Kodierung::Bytes);
// Writes the text to the file as every file is saved (platform/dos/dateien.h:
// whole or not at all, a write-protected file refused). A text that
// did not load completely asks before it is saved over its own file, and a
// text with characters its encoding cannot hold asks before any save; "no"
// writes nothing. On an error the user is told and the old file stays whole.
// True when the file was written. `fragen` false: the file is the program's
// own (read aloud), nothing is asked about lost characters.
bool EdiDateiSchreiben(const std::string& name, const EdiText& text, bool fragen = true);
// Writes bytes (already in the wanted encoding) the same way; errors are told
// as for EdiDateiSchreiben. Used for block files.
bool EdiBytesSchreiben(const std::string& name, std::string_view bytes);

// The system's (UTF-8) name for a name typed in code page 437.
std::string EdiSystemname(const std::string& name);
// A file's name in code page 437, to be shown.
std::string EdiAnzeigename(const std::string& name);

}  // namespace editor
