// The starter lexicon's two files have the layout of the user's lexicon:
//
// GRUNDLEX.PDF: records of 62 bytes, no header; record r starts at byte 62 * r.
//   byte 0      length of the text, 0..30
//   bytes 1-30  the text (code page 437)
//   byte 31     length of the phoneme string, 0..30
//   bytes 32-61 the phoneme string
// GRUNDLEX.IDX: 26 signed 32-bit little-endian numbers, one per letter A..Z:
//   0 for a letter without records, else the record number just after its
//   group; the group of letter L starts at the nearest non-zero entry of an
//   earlier letter (0 when there is none).
//
// The index is read once; of the data file only what a lookup can find is
// kept, packed, a letter's group at a time as lookups need it: the records in
// the group of their text's initial letter, and a table from text to its
// first record there.

#include "lexicon/grundlexikon.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace lexikon {

namespace {

GrundLexZustand zustand;

// 1..26 for a text that begins with A..Z or a..z, else 0.
int Buchstabe(std::string_view text) {
  if (text.empty()) return 0;
  char c = text[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return c >= 'A' && c <= 'Z' ? c - 64 : 0;
}

int32_t LiesZahl(const std::string& b, size_t pos) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[pos + k]);
  return static_cast<int32_t>(v);
}

// A packed entry at its start: text length, text, phoneme length, phoneme string.
std::string_view Text(const std::string& eintraege, size_t anfang) {
  return {eintraege.data() + anfang + 1, static_cast<unsigned char>(eintraege[anfang])};
}

std::string_view Phoneme(const std::string& eintraege, size_t anfang) {
  const size_t p = anfang + 1 + static_cast<unsigned char>(eintraege[anfang]);
  return {eintraege.data() + p + 1, static_cast<unsigned char>(eintraege[p])};
}

// The group ends of GRUNDLEX.IDX, or nothing when it cannot be read or its
// groups do not follow one another (files out of step are no lexicon).
std::optional<std::array<int32_t, 27>> GruppenEnden() {
  std::string index;
  if (!dos::LiesDatei(dos::DatenDatei(kGrundIndex), &index) ||
      index.size() != static_cast<size_t>(kLexIndexBytes)) {
    return std::nullopt;
  }
  std::array<int32_t, 27> ende{};
  int32_t vorher = 0;
  for (int l = 1; l <= 26; ++l) {
    ende[l] = LiesZahl(index, static_cast<size_t>(l - 1) * 4);
    if (ende[l] == 0) continue;
    if (ende[l] < vorher) return std::nullopt;
    vorher = ende[l];
  }
  return ende;
}

void Lesen() {
  zustand.gelesen = true;
  zustand.aus = !GrundLexAn();
  if (zustand.aus) return;
  const std::optional<std::array<int32_t, 27>> ende = GruppenEnden();
  if (!ende) return;
  zustand.datei = ::open(dos::DatenDatei(kGrundDaten).c_str(), O_RDONLY | O_CLOEXEC);
  if (zustand.datei < 0) return;
  zustand.enden = *ende;
  zustand.da = true;
}

// After a failed read: no starter lexicon for the rest of the run.
void Vergessen() {
  zustand.da = false;
  for (std::string& e : zustand.eintraege) e.clear();
  for (Textverzeichnis& a : zustand.anfaenge) a.Leeren();
}

// Reads the group of letter l a piece at a time into a buffer that is used
// again: a group holds what records lie between the end of the group before
// it and its own end, and of those the ones whose text begins with its letter.
void GruppeLesen(int l) {
  zustand.geladen[l] = true;
  if (zustand.enden[l] == 0) return;
  int32_t von = 0;
  for (int k = l - 1; k >= 1 && von == 0; --k) von = zustand.enden[k];
  constexpr int64_t kStueck = 1024;  // records per read
  std::string puffer;
  std::string& eintraege = zustand.eintraege[l];
  Textverzeichnis& verzeichnis = zustand.anfaenge[l];
  // Room for the records the index names, as far as a damaged index is
  // believed before the file bears it out.
  verzeichnis.Leeren(static_cast<size_t>(std::min<int64_t>(zustand.enden[l] - von, kStueck)));
  const auto text_von = [&eintraege](int32_t a) { return Text(eintraege, static_cast<size_t>(a)); };
  for (int64_t r = von; r < zustand.enden[l];) {
    const int64_t n = std::min(kStueck, zustand.enden[l] - r);
    puffer.resize(static_cast<size_t>(n * kLexSatz));
    ssize_t gelesen;
    do {
      gelesen = ::pread(zustand.datei, puffer.data(), puffer.size(), r * kLexSatz);
    } while (gelesen < 0 && errno == EINTR);
    if (gelesen < 0) {
      Vergessen();
      return;
    }
    const int64_t saetze = gelesen / kLexSatz;
    for (int64_t i = 0; i < saetze; ++i) {
      const char* satz = puffer.data() + i * kLexSatz;
      const auto text_laenge = static_cast<unsigned char>(satz[0]);
      const auto phonem_laenge = static_cast<unsigned char>(satz[31]);
      if (text_laenge > kLexFeld || phonem_laenge > kLexFeld) continue;
      if (Buchstabe({satz + 1, text_laenge}) != l) continue;
      const auto anfang = static_cast<int32_t>(eintraege.size());
      eintraege.append(satz, 1 + text_laenge);
      eintraege.append(satz + 31, 1 + phonem_laenge);
      verzeichnis.Eintragen({satz + 1, text_laenge}, anfang, text_von);
    }
    if (saetze < n) break;  // the file ends before its index says
    r += n;
  }
}

void ZahlSchreiben(std::string& b, size_t pos, int32_t wert) {
  const auto v = static_cast<uint32_t>(wert);
  for (int k = 0; k < 4; ++k) b[pos + k] = static_cast<char>(v >> (8 * k) & 0xFF);
}

}  // namespace

GrundLexZustand& GrundLex() { return zustand; }

void GrundLexEinrichten() {
  if (zustand.datei >= 0) ::close(zustand.datei);
  zustand = GrundLexZustand{};
}

bool GrundLexAn() {
  const char* schalter = std::getenv(kGrundSchalter);
  return schalter == nullptr || ::strcasecmp(schalter, "aus") != 0;
}

std::optional<std::string> GrundLexSuchen(std::string_view text) {
  if (!zustand.gelesen) Lesen();
  const int l = Buchstabe(text);
  if (!zustand.da || l == 0) return std::nullopt;
  if (!zustand.geladen[l]) GruppeLesen(l);
  if (!zustand.da) return std::nullopt;
  const std::string& eintraege = zustand.eintraege[l];
  const int32_t* anfang = zustand.anfaenge[l].Finde(
      text, [&eintraege](int32_t a) { return Text(eintraege, static_cast<size_t>(a)); });
  if (!anfang) return std::nullopt;
  return std::string(Phoneme(eintraege, static_cast<size_t>(*anfang)));
}

GrundLexDateien GrundLexBauen(const std::vector<LexEintrag>& eintraege) {
  std::array<std::vector<const LexEintrag*>, 27> gruppen;
  for (const LexEintrag& e : eintraege) {
    if (e.text.size() > static_cast<size_t>(kLexFeld) ||
        e.phoneme.size() > static_cast<size_t>(kLexFeld)) {
      continue;
    }
    if (const int l = Buchstabe(e.text); l != 0) gruppen[l].push_back(&e);
  }
  GrundLexDateien d;
  d.index.assign(kLexIndexBytes, '\0');
  int32_t anzahl = 0;
  for (int l = 1; l <= 26; ++l) {
    for (const LexEintrag* e : gruppen[l]) {
      std::string satz(kLexSatz, '\0');
      satz[0] = static_cast<char>(e->text.size());
      satz.replace(1, e->text.size(), e->text);
      satz[31] = static_cast<char>(e->phoneme.size());
      satz.replace(32, e->phoneme.size(), e->phoneme);
      d.daten += satz;
      ++anzahl;
    }
    if (!gruppen[l].empty()) ZahlSchreiben(d.index, static_cast<size_t>(l - 1) * 4, anzahl);
  }
  return d;
}

}  // namespace lexikon
