// The pronunciation lexicon: LX.PDF (62-byte records grouped by initial
// letter) and LX.IDX (26 group ends), in the program's working folder
// (dos::ImArbeitsordner).
//
// No file stays open between calls. A lookup answers from one copy of both
// files in memory, which is checked against the files' identity and times
// before a lookup: before every lookup, or within a batch (LexStapel) before
// the first one only, so a change by another program is seen by the next
// line or command. Every update holds a lock on the lexicon from its reading
// to its last rename, writes new files beside the old ones and renames them
// over (data file first, then index), so a failure half-way leaves the old
// lexicon whole and two updates never mix.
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
// Locked by every update; it holds nothing.
inline constexpr const char* kLexSperre = "LX.LCK";
// Where the lexicon's file of that name lies. Every opening, renaming and
// locking of the lexicon's files goes through here.
std::string LexPfad(std::string_view name);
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

// Texts to numbers, the first number entered for a text kept: an open table
// of the numbers and their texts' hashes only, so that the copy of a full
// lexicon is made, and dropped, without an allocation for every text. Where
// a number's text is, its owner says: text_von(nummer).
class Textverzeichnis {
 public:
  // Empty, with room for n texts.
  void Leeren(size_t n = 0) {
    size_t groesse = 16;
    while (groesse < 2 * n) groesse *= 2;
    plaetze_.assign(groesse, Platz{});
    anzahl_ = 0;
  }
  // Enters text with nummer unless the text is there already.
  template <typename TextVon>
  void Eintragen(std::string_view text, int32_t nummer, const TextVon& text_von) {
    if (2 * (anzahl_ + 1) > plaetze_.size()) Wachsen();
    Platz& p = plaetze_[Stelle(text, Pruefung(text), text_von)];
    if (p.pruefung != 0) return;
    p = {nummer, Pruefung(text)};
    ++anzahl_;
  }
  // The number of the text, or nullptr.
  template <typename TextVon>
  const int32_t* Finde(std::string_view text, const TextVon& text_von) const {
    if (plaetze_.empty()) return nullptr;
    const Platz& p = plaetze_[Stelle(text, Pruefung(text), text_von)];
    return p.pruefung != 0 ? &p.nummer : nullptr;
  }

 private:
  struct Platz {
    int32_t nummer = 0;
    uint32_t pruefung = 0;  // the text's hash, never 0; 0 for a free place
  };
  static uint32_t Pruefung(std::string_view text) {
    uint32_t h = 2166136261u;  // FNV-1a: texts of at most 30 bytes
    for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h | 1;
  }
  // The place of the text, or the free place where it goes.
  template <typename TextVon>
  size_t Stelle(std::string_view text, uint32_t pruefung, const TextVon& text_von) const {
    const size_t maske = plaetze_.size() - 1;
    size_t i = pruefung & maske;
    while (plaetze_[i].pruefung != 0 &&
           (plaetze_[i].pruefung != pruefung || text_von(plaetze_[i].nummer) != text)) {
      i = (i + 1) & maske;
    }
    return i;
  }
  void Wachsen() {
    std::vector<Platz> alt = std::move(plaetze_);
    Leeren(anzahl_ + 1);
    const size_t maske = plaetze_.size() - 1;
    for (const Platz& p : alt) {
      if (p.pruefung == 0) continue;
      size_t i = p.pruefung & maske;
      while (plaetze_[i].pruefung != 0) i = (i + 1) & maske;
      plaetze_[i] = p;
      ++anzahl_;
    }
  }
  std::vector<Platz> plaetze_;  // a power of two long, at most half full
  size_t anzahl_ = 0;
};

// The lexicon's module state.
struct LexZustand {
  // Entries 1..26 belong to A..Z: the record number just after the letter's
  // group, 0 for an empty group. Entry 0 is held at 0.
  std::array<int32_t, 27> index{};
  int32_t anzahl = 0;   // records in LX.PDF at the last reading
  int16_t zuletzt = 0;  // record number of the last successful lookup

  // One file as it was seen: a regular file or not, and what tells one
  // version of it from another.
  struct Stand {
    bool da = false;
    uint64_t geraet = 0, knoten = 0;
    int64_t groesse = 0, geaendert_ns = 0, status_ns = 0;
    bool operator==(const Stand&) const = default;
  };

  // The lexicon as lookups see it: the records of LX.PDF and, for every text
  // a lookup can find, its record number (the first in its letter's group).
  // The copy stands for the files while they keep the identity they had
  // when it was read, but only when they had been unchanged for a while by
  // then (ruhig): a file changed moments ago may change again within the same
  // timestamp, so such a copy is read again at the next check.
  struct Kopie {
    bool gueltig = false;
    bool ruhig = false;
    bool daten_da = false;  // LX.PDF could be opened
    Stand daten, index;
    std::string saetze;  // whole records only
    Textverzeichnis texte;
  } kopie;

  int stapel = 0;         // batches open (LexStapel)
  bool geprueft = false;  // the open batch has looked at the files
  // How long an update waits for another one to finish.
  int sperre_ms = 5000;
};
LexZustand& Lex();
// Start-up: an all-zero index, no records.
void LexEinrichten();

// Lookups made while one of these lives (batches nest) look at the files
// once, before the first of them: the line speaker opens one per line, the
// command line one per command.
class LexStapel {
 public:
  LexStapel();
  ~LexStapel();
  LexStapel(const LexStapel&) = delete;
  LexStapel& operator=(const LexStapel&) = delete;
};

// Reads the 26 index entries from LX.IDX (kept as they were when it cannot be
// opened) and counts the records of LX.PDF.
void LexIndexLaden();
// Finishes an update that was stopped between renaming its two files, unless
// another update is under way (it then finishes its own). Every reading of
// the lexicon does this first.
void LexVollenden();
// Writes the 26 index entries to LX.IDX, creating it when it is missing.
void LexIndexSchreiben();

// The two files' bytes as they stood together: between two updates, or the
// new pair of an update that is being put in place. A file that is there
// but cannot be read (no regular file, no permission, a read error) is not
// da, with the reason; one that is not there has no reason.
struct LexDateien {
  bool daten_da = false, index_da = false;
  std::string daten, index;
  std::string daten_grund, index_grund;
};
LexDateien LexDateienLesen();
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
  Belegt,          // another update held the lexicon for too long: nothing written
};

// Adds the entry, or replaces the phoneme string of the entry with the same
// text, and says what it did; nothing is spoken and nothing ends the program.
// *grund gets the reason for a read or write failure (file name first).
// An update waits up to sperre_ms for another one to finish. The spoken
// insertion, LexEintragen, is the lexicon dialog's (lexdialog.h).
LexAusgang LexEintragenStill(const LexEintrag& eintrag, std::string* grund = nullptr);

// Many entries in one update: each is decided as LexEintragen would decide it
// after the ones before it, and the files are written once at the end (or
// not at all). Returns one outcome per entry; on a read or write failure
// (or a busy lexicon) every outcome is that failure.
std::vector<LexAusgang> LexEintragenAlle(const std::vector<LexEintrag>& eintraege,
                                         std::string* grund = nullptr);

// A text's letter: 1..26 for a first character A..Z or a..z, else 0.
int LexBuchstabe(std::string_view text);

}  // namespace lexikon
