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
// The files are read once, and of the data file only what a lookup can find
// is kept, packed: the records in the group of their text's initial letter.
// A lookup is a binary search over them, ordered by letter and text, the
// first of equal texts first. The builder writes every group in byte order,
// so nothing needs sorting then.

#include "lexicon/grundlexikon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <strings.h>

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
std::string_view Text(const std::string& eintraege, uint32_t anfang) {
  return {eintraege.data() + anfang + 1, static_cast<unsigned char>(eintraege[anfang])};
}

std::string_view Phoneme(const std::string& eintraege, uint32_t anfang) {
  const size_t p = anfang + 1 + static_cast<unsigned char>(eintraege[anfang]);
  return {eintraege.data() + p + 1, static_cast<unsigned char>(eintraege[p])};
}

// The order of the entries: by letter, then by the bytes of the text.
struct Vorher {
  const std::string& eintraege;
  bool operator()(uint32_t a, uint32_t b) const {
    return Kleiner(Text(eintraege, a), Text(eintraege, b));
  }
  bool operator()(uint32_t a, std::string_view b) const { return Kleiner(Text(eintraege, a), b); }
  static bool Kleiner(std::string_view a, std::string_view b) {
    const int la = Buchstabe(a), lb = Buchstabe(b);
    return la != lb ? la < lb : a < b;
  }
};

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

// Reads the data file a piece at a time into a buffer that is used again:
// the whole file in memory at once would cost a short run more than all its
// lookups.
void Lesen() {
  zustand.gelesen = true;
  zustand.aus = !GrundLexAn();
  if (zustand.aus) return;
  const std::optional<std::array<int32_t, 27>> ende = GruppenEnden();
  if (!ende) return;
  std::FILE* f = std::fopen(dos::DatenDatei(kGrundDaten).c_str(), "rb");
  if (!f) return;
  constexpr size_t kStueck = 1024;  // records per read
  std::string puffer(kStueck * kLexSatz, '\0');
  std::string& eintraege = zustand.eintraege;
  std::vector<uint32_t>& anfaenge = zustand.anfaenge;
  int64_t r = 0;  // the record's number
  int l = 1;      // the letter whose group it stands in
  size_t n;
  while (l <= 26 && (n = std::fread(puffer.data(), kLexSatz, kStueck, f)) > 0) {
    for (size_t i = 0; i < n; ++i, ++r) {
      while (l <= 26 && (*ende)[l] <= r) ++l;
      if (l > 26) break;
      const char* satz = puffer.data() + i * kLexSatz;
      const auto text_laenge = static_cast<unsigned char>(satz[0]);
      const auto phonem_laenge = static_cast<unsigned char>(satz[31]);
      if (text_laenge > kLexFeld || phonem_laenge > kLexFeld) continue;
      if (Buchstabe({satz + 1, text_laenge}) != l) continue;
      anfaenge.push_back(static_cast<uint32_t>(eintraege.size()));
      eintraege.append(satz, 1 + text_laenge);
      eintraege.append(satz + 31, 1 + phonem_laenge);
    }
  }
  const bool fehler = std::ferror(f);
  std::fclose(f);
  if (fehler) {
    eintraege.clear();
    anfaenge.clear();
    return;
  }
  const Vorher vorher{eintraege};
  if (!std::is_sorted(anfaenge.begin(), anfaenge.end(), vorher)) {
    std::stable_sort(anfaenge.begin(), anfaenge.end(), vorher);
  }
}

void ZahlSchreiben(std::string& b, size_t pos, int32_t wert) {
  const auto v = static_cast<uint32_t>(wert);
  for (int k = 0; k < 4; ++k) b[pos + k] = static_cast<char>(v >> (8 * k) & 0xFF);
}

}  // namespace

GrundLexZustand& GrundLex() { return zustand; }

void GrundLexEinrichten() { zustand = GrundLexZustand{}; }

bool GrundLexAn() {
  const char* schalter = std::getenv(kGrundSchalter);
  return schalter == nullptr || ::strcasecmp(schalter, "aus") != 0;
}

std::optional<std::string> GrundLexSuchen(std::string_view text) {
  if (!zustand.gelesen) Lesen();
  if (zustand.aus || Buchstabe(text) == 0) return std::nullopt;
  const auto it = std::lower_bound(zustand.anfaenge.begin(), zustand.anfaenge.end(), text,
                                   Vorher{zustand.eintraege});
  if (it == zustand.anfaenge.end() || Text(zustand.eintraege, *it) != text) return std::nullopt;
  return std::string(Phoneme(zustand.eintraege, *it));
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
