// The pronunciation lexicon: LX.PDF (62-byte records grouped by initial
// letter) and LX.IDX (26 group ends), in the program's working folder
// (dos::ImArbeitsordner).
//
// No file stays open between calls; the index is read again at every
// lookup, so every change (also one made by another program) is seen by the
// next lookup. Every update writes new files beside the old ones and renames
// them over (data file first, then index), so a failure half-way leaves the
// old lexicon whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexikon {

inline constexpr const char* kLexDaten = "LX.PDF";
inline constexpr const char* kLexIndexDatei = "LX.IDX";
// Written while an update renames its two new files over the old ones.
inline constexpr const char* kLexMarke = "LX.NEU";
// Where a file of the lexicon's (one of the three above, or a new file of
// theirs) is: every reader and writer opens them through this.
std::string LexDatei(std::string_view name);
inline constexpr int kLexSatz = 62;         // bytes per record
inline constexpr int kLexFeld = 30;         // characters per text or phoneme string
inline constexpr int kLexIndexBytes = 104;  // 26 signed 32-bit little-endian numbers
// The record number of a found entry is a signed 16-bit number; an insertion
// beyond this many records is refused.
inline constexpr int kLexHoechstens = 32767;
// The run-time errors that end the program over the lexicon's files.
inline constexpr int kLexLesefehler = 100;
inline constexpr int kLexSchreibfehler = 101;

struct LexEintrag {
  std::string text;     // at most 30 characters
  std::string phoneme;  // at most 30 characters
};

// The lexicon's module state.
struct LexZustand {
  // Entries 1..26 belong to A..Z: the record number just after the letter's
  // group, 0 for an empty group. Entry 0 is held at 0.
  std::array<int32_t, 27> index{};
  int32_t anzahl = 0;   // records in LX.PDF at the last reading
  int16_t zuletzt = 0;  // record number of the last successful lookup

  // A copy of LX.PDF that lookups scan instead of reading the group again.
  // It is used only while the file is the same one (device, inode, size,
  // modification and change time) and was made when the file had been
  // unchanged for a while, so that a later change cannot carry the same
  // times; a file changed moments ago is read again at every lookup.
  struct Kopie {
    bool gueltig = false;
    uint64_t geraet = 0, knoten = 0;
    int64_t groesse = 0, geaendert_ns = 0, status_ns = 0;
    std::string daten;
  } kopie;

  // The current directory as it was when none of the lexicon's files (data,
  // index, marker) was in it. While it is the same directory with the same
  // modification and change time, and that modification lies well in the
  // past, no file can have been added since, and a lookup answers
  // "FILE ERROR" without trying to open them: any new name in a directory
  // sets its modification time to the present.
  struct Fehlen {
    bool gueltig = false;
    uint64_t geraet = 0, knoten = 0;
    int64_t geaendert_ns = 0, status_ns = 0;
  } fehlen;
};
LexZustand& Lex();
// Start-up: an all-zero index, no records.
void LexEinrichten();

// Reads the 26 index entries from LX.IDX (kept as they were when it cannot be
// opened) and counts the records of LX.PDF.
void LexIndexLaden();
// Finishes an update that was stopped between renaming its two files; every
// read of the lexicon does this first.
void LexVollenden();
// Writes the 26 index entries to LX.IDX, creating it when it is missing.
void LexIndexSchreiben();
// The phoneme string for the text, or "INDEX ERROR", "FILE ERROR", "NOT FOUND".
// Upper and lower case differ.
std::string LexSuchen(std::string_view text);
int16_t LexZuletzt();

// What an update did with one entry.
enum class LexAusgang {
  Eingefuegt,      // a new record at the end of its letter's group
  Angelegt,        // LX.PDF created with this entry as its only record
  Ueberschrieben,  // the entry with the same text has the new phoneme string
  OhneBuchstabe,   // the text does not begin with A..Z or a..z: nothing stored
  LeerAngelegt,    // as OhneBuchstabe, but there was no LX.PDF: an empty one was created
  Voll,            // the lexicon holds kLexHoechstens records already
  ZuLang,          // text or phoneme string longer than 30 characters: nothing stored
  Lesefehler,      // LX.PDF or LX.IDX could not be read: nothing written
  Schreibfehler,   // the new files could not be written: the old ones are whole
};

// Adds the entry, or replaces the phoneme string of the entry with the same
// text, and says what it did; nothing is spoken and nothing ends the program.
// *grund gets the system's reason for a read or write failure. The spoken
// insertion, LexEintragen, is the lexicon dialog's (lexdialog.h).
LexAusgang LexEintragenStill(const LexEintrag& eintrag, std::string* grund = nullptr);

// Many entries in one update: each is decided as LexEintragen would decide it
// after the ones before it, and the files are written once at the end (or
// not at all). Returns one outcome per entry; on a read or write failure
// every outcome is that failure.
std::vector<LexAusgang> LexEintragenAlle(const std::vector<LexEintrag>& eintraege,
                                         std::string* grund = nullptr);

// A text's letter: 1..26 for a first character A..Z or a..z, else 0.
int LexBuchstabe(std::string_view text);

}  // namespace lexikon
