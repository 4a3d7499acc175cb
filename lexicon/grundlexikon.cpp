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
// The files are read whole once and every entry goes into a table, so a
// lookup costs no file access. An entry is kept only where a lookup of its
// own text would find it: in the group of its text's initial letter, the
// first of equal texts.
#include "lexicon/grundlexikon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include <strings.h>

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

void Lesen() {
  zustand.gelesen = true;
  zustand.aus = !GrundLexAn();
  if (zustand.aus) return;
  std::string index, daten;
  if (!dos::LiesDatei(dos::DatenDatei(kGrundIndex), &index) ||
      !dos::LiesDatei(dos::DatenDatei(kGrundDaten), &daten) ||
      index.size() != static_cast<size_t>(kLexIndexBytes)) {
    return;
  }
  const int64_t anzahl = static_cast<int64_t>(daten.size() / kLexSatz);
  zustand.eintraege.reserve(static_cast<size_t>(anzahl));
  int64_t unten = 0;
  for (int l = 1; l <= 26; ++l) {
    const int32_t oben = LiesZahl(index, static_cast<size_t>(l - 1) * 4);
    if (oben == 0) continue;
    for (int64_t r = std::max<int64_t>(unten, 0); r < std::min<int64_t>(oben, anzahl); ++r) {
      const char* satz = daten.data() + r * kLexSatz;
      const auto text_laenge = static_cast<unsigned char>(satz[0]);
      const auto phonem_laenge = static_cast<unsigned char>(satz[31]);
      if (text_laenge > kLexFeld || phonem_laenge > kLexFeld) continue;
      std::string text(satz + 1, text_laenge);
      if (Buchstabe(text) != l) continue;
      zustand.eintraege.try_emplace(std::move(text), satz + 32, phonem_laenge);
    }
    unten = oben;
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
  if (zustand.aus || zustand.eintraege.empty()) return std::nullopt;
  const auto it = zustand.eintraege.find(std::string(text));
  if (it == zustand.eintraege.end()) return std::nullopt;
  return it->second;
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
