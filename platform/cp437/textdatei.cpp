#include "platform/cp437/textdatei.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace cp437 {
namespace {

constexpr uint8_t kCR = 13, kLF = 10;
constexpr int kKeinEnde = -1;
// A character and the invisible ones that go with it (combining marks,
// soft hyphens, joiners): at most this many code points make one.
constexpr int kHoechstensPunkte = 8;
// Shown for a character that code page 437 has no form for; the line
// speaker passes over it without a sound.
constexpr char kOhneForm = '\xFE';

struct Zustand {
  std::optional<Kodierung> vorgabe;
};
Zustand zustand;

// --- Windows-1252 -------------------------------------------------------

// The characters of 0x80..0x9F; the five it leaves undefined read as the C1
// control characters of Latin-1.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool NichtInWindows1252(uint8_t b) {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

char32_t Latin1Zeichen(uint8_t b) {
  return b >= 0x80 && b < 0xA0 ? char32_t{kWindows1252[b - 0x80]} : char32_t{b};
}

// The Latin-1 byte of a character, or -1.
int Latin1Byte(char32_t z) {
  if (z < 0x80 || (z >= 0xA0 && z <= 0xFF)) return static_cast<int>(z);
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252[i] == z && !NichtInWindows1252(static_cast<uint8_t>(0x80 + i)))
      return 0x80 + i;
  }
  return -1;
}

// What a code page 437 byte without a Latin-1 byte is written as in a
// Latin-1 file: the nearest plain character, else '?'.
char Latin1Ersatz(uint8_t b) {
  switch (b) {
    case 0xB3:
    case 0xBA:
    case 0xF4:
    case 0xF5:
      return '|';
    case 0xC4:
    case 0xA9:
      return '-';
    case 0xCD:
    case 0xF0:
      return '=';
    case 0xE0:
      return 'a';
    case 0xE2:
      return 'G';
    case 0xE3:
      return 'p';
    case 0xE4:
      return 'S';
    case 0xE5:
      return 's';
    case 0xE7:
      return 't';
    case 0xE8:
      return 'F';
    case 0xE9:
    case 0xEA:
      return 'O';
    case 0xEB:
      return 'd';
    case 0xED:
      return 'f';
    case 0xEE:
      return 'e';
    case 0xEF:
    case 0xFC:
      return 'n';
    case 0xF2:
      return '>';
    case 0xF3:
      return '<';
    case 0xF7:
      return '~';
    case 0xF9:
      return '\xB7';
    case 0xFB:
      return 'v';
    default:
      break;
  }
  if ((b >= 0xB0 && b <= 0xB2) || (b >= 0xDB && b <= 0xDF)) return '#';
  if (b >= 0xB4 && b <= 0xDA) return '+';
  return '?';
}

// --- Forms ----------------------------------------------------------------

struct Form {
  char zeichen[4] = {};
  uint8_t laenge = 0;
  bool ungueltig = false;  // a byte that is no UTF-8, shown as itself
};

Form EinZeichen(char c) {
  Form f;
  f.zeichen[0] = c;
  f.laenge = 1;
  return f;
}

struct Naeherung {
  char32_t zeichen;
  const char* form;
};

// Characters that code page 437 lacks, and the form they are shown and read
// as. Sorted by character.
constexpr Naeherung kNaeherungen[] = {
    {0x00A6, "|"},    {0x00A8, "\""},   {0x00A9, "(C)"},  {0x00AE, "(R)"},  {0x00AF, "-"},
    {0x00B3, "3"},    {0x00B4, "'"},    {0x00B8, ","},    {0x00B9, "1"},    {0x00BE, "3/4"},
    {0x00C0, "A"},    {0x00C1, "A"},    {0x00C2, "A"},    {0x00C3, "A"},    {0x00C8, "E"},
    {0x00CA, "E"},    {0x00CB, "E"},    {0x00CC, "I"},    {0x00CD, "I"},    {0x00CE, "I"},
    {0x00CF, "I"},    {0x00D0, "D"},    {0x00D2, "O"},    {0x00D3, "O"},    {0x00D4, "O"},
    {0x00D5, "O"},    {0x00D7, "x"},    {0x00D8, "O"},    {0x00D9, "U"},    {0x00DA, "U"},
    {0x00DB, "U"},    {0x00DD, "Y"},    {0x00DE, "Th"},   {0x00E3, "a"},    {0x00F0, "d"},
    {0x00F5, "o"},    {0x00F8, "o"},    {0x00FD, "y"},    {0x00FE, "th"},   {0x0132, "IJ"},
    {0x0133, "ij"},   {0x0150, "\x99"}, {0x0151, "\x94"}, {0x0152, "OE"},   {0x0153, "oe"},
    {0x0170, "\x9A"}, {0x0171, "\x81"}, {0x0218, "S"},    {0x0219, "s"},    {0x021A, "T"},
    {0x021B, "t"},    {0x02B9, "'"},    {0x02BA, "\""},   {0x02BB, "'"},    {0x02BC, "'"},
    {0x02C6, "^"},    {0x02C8, "'"},    {0x02DC, "~"},    {0x1E9E, "\xE1"}, {0x2018, "'"},
    {0x2019, "'"},    {0x201A, "'"},    {0x201B, "'"},    {0x201C, "\""},   {0x201D, "\""},
    {0x201E, "\""},   {0x201F, "\""},   {0x2020, "+"},    {0x2021, "+"},    {0x2022, "\xF9"},
    {0x2024, "."},    {0x2025, ".."},   {0x2026, "..."},  {0x202F, "\xFF"}, {0x2032, "'"},
    {0x2033, "\""},   {0x2039, "<"},    {0x203A, ">"},    {0x2043, "-"},    {0x2044, "/"},
    {0x205F, " "},    {0x20AC, "Euro"}, {0x2122, "TM"},   {0x2190, "<-"},   {0x2192, "->"},
    {0x2194, "<->"},  {0x21D0, "<="},   {0x21D2, "=>"},   {0x21D4, "<=>"},  {0x2212, "-"},
    {0x2215, "/"},    {0x2217, "*"},    {0x3000, " "},
};

constexpr bool Sortiert() {
  for (size_t i = 1; i < std::size(kNaeherungen); ++i) {
    if (kNaeherungen[i - 1].zeichen >= kNaeherungen[i].zeichen) return false;
  }
  return true;
}
static_assert(Sortiert());

// Latin Extended-A (U+0100..U+017F) without the letters the table above
// names: the letter without its marks.
constexpr std::string_view kErweitertA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"
    "??JjKkkLlLlLlLlLlNnNnNnnNnOoOo????RrRrRrSsSsSsSsTt"
    "TtTtUuUuUuUu??UuWwYyYZzZzZzs";
static_assert(kErweitertA.size() == 0x80);

Form NaechsteForm(char32_t z) {
  if (z < 0x80) return EinZeichen(static_cast<char>(z));
  // The code page's own character, unless it is the picture of a control
  // byte: taken as that byte it would end a line or the text.
  if (const int b = AusUnicode(z); b >= 32) return EinZeichen(static_cast<char>(b));
  if ((z >= 0x2000 && z <= 0x200A)) return EinZeichen(' ');
  if (z >= 0x2010 && z <= 0x2015) return EinZeichen('-');
  const auto* n = std::lower_bound(std::begin(kNaeherungen), std::end(kNaeherungen), z,
                                   [](const Naeherung& a, char32_t b) { return a.zeichen < b; });
  if (n != std::end(kNaeherungen) && n->zeichen == z) {
    Form f;
    f.laenge = static_cast<uint8_t>(std::strlen(n->form));
    std::memcpy(f.zeichen, n->form, f.laenge);
    return f;
  }
  if (z >= 0x100 && z < 0x180 && kErweitertA[z - 0x100] != '?') {
    return EinZeichen(kErweitertA[z - 0x100]);
  }
  return EinZeichen(kOhneForm);
}

// Characters that show nothing of their own: combining marks, soft hyphen,
// joiners, direction marks, variation selectors, a byte-order mark inside
// the text. They go with the character before them.
bool Unsichtbar(char32_t z) {
  return (z >= 0x0300 && z <= 0x036F) || z == 0x00AD || z == 0x034F ||
         (z >= 0x200B && z <= 0x200F) || (z >= 0x202A && z <= 0x202E) ||
         (z >= 0x2060 && z <= 0x2064) || (z >= 0x1AB0 && z <= 0x1AFF) ||
         (z >= 0x1DC0 && z <= 0x1DFF) || (z >= 0x20D0 && z <= 0x20FF) ||
         (z >= 0xFE00 && z <= 0xFE0F) || (z >= 0xFE20 && z <= 0xFE2F) || z == 0xFEFF;
}

// A plain letter followed by a combining mark: the one character they make
// (a + U+0308 is ä), or 0.
char32_t Zusammengesetzt(char basis, char32_t marke) {
  struct Reihe {
    char32_t marke;
    const char* basen;
    char32_t erstes[12];
  };
  static constexpr Reihe kReihen[] = {
      {0x0300, "AEIOUaeiou", {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9}},
      {0x0301,
       "AEIOUYaeiouy",
       {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xFD}},
      {0x0302, "AEIOUaeiou", {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB}},
      {0x0303, "ANOano", {0xC3, 0xD1, 0xD5, 0xE3, 0xF1, 0xF5}},
      {0x0308, "AEIOUaeiouy", {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF}},
      {0x030A, "Aa", {0xC5, 0xE5}},
      {0x0327, "Cc", {0xC7, 0xE7}},
  };
  for (const auto& r : kReihen) {
    if (r.marke != marke) continue;
    if (const char* p = std::strchr(r.basen, basis); p && basis != 0) return r.erstes[p - r.basen];
  }
  return 0;
}

bool IstAsciiBuchstabe(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// --- Reading characters -------------------------------------------------------

// One code point at pos; its length, or 0 when roh ends inside it and more
// may come. A byte that is not UTF-8 there is one code point of its own
// (*ungueltig).
size_t LiesPunkt(std::string_view roh, size_t pos, Kodierung k, bool alles, char32_t* z,
                 bool* ungueltig) {
  const auto b = static_cast<uint8_t>(roh[pos]);
  *ungueltig = false;
  if (b < 0x80 || k == Kodierung::Bytes) {
    *z = b;
    return 1;
  }
  if (k == Kodierung::Latin1) {
    *z = Latin1Zeichen(b);
    return 1;
  }
  if (const size_t n = LiesUtf8(roh, pos, z); n > 0) return n;
  if (!alles) {
    const size_t laenge = (b & 0xE0) == 0xC0   ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (laenge > 0 && pos + laenge > roh.size()) {
      bool anfang = true;
      for (size_t i = pos + 1; i < roh.size(); ++i) {
        anfang = anfang && (static_cast<uint8_t>(roh[i]) & 0xC0) == 0x80;
      }
      if (anfang) return 0;
    }
  }
  *ungueltig = true;
  *z = b;
  return 1;
}

// The code point a code page 437 byte is written as in the encoding, or -1.
int32_t SchreibPunkt(uint8_t b, Kodierung k) {
  if (b < 0x80 || k == Kodierung::Bytes) return b;
  const char32_t z = ZuUnicode(b);
  if (k == Kodierung::Utf8) return static_cast<int32_t>(z);
  return Latin1Byte(z) < 0 ? -1 : static_cast<int32_t>(z);
}

// One character of the program's text in the file: a code point with the
// invisible ones around it (those before it only at the start of a line).
// Returns its bytes, 0 when roh ends inside it and more may come. *genau:
// the bytes are the form written in the encoding.
size_t LiesZeichen(std::string_view roh, size_t pos, Kodierung k, int ende, bool alles, Form* form,
                   bool* genau) {
  if (k == Kodierung::Bytes) {
    *form = EinZeichen(roh[pos]);
    *genau = true;
    return 1;
  }
  const size_t n = roh.size();
  size_t p = pos;
  int punkte = 0;
  char32_t z = 0;
  bool ungueltig = false;
  size_t l = 0;
  for (;;) {
    if (p == n || static_cast<uint8_t>(roh[p]) == ende) {
      if (p == n && !alles) return 0;
      // Invisible characters alone: a character without a form.
      *form = Form{};
      *genau = false;
      return p - pos;
    }
    l = LiesPunkt(roh, p, k, alles, &z, &ungueltig);
    if (l == 0) return 0;
    if (ungueltig || !Unsichtbar(z) || punkte + 1 >= kHoechstensPunkte) break;
    p += l;
    ++punkte;
  }
  *form = ungueltig ? EinZeichen(static_cast<char>(z)) : NaechsteForm(z);
  form->ungueltig = ungueltig;
  *genau = punkte == 0 && !ungueltig && form->laenge == 1 &&
           SchreibPunkt(static_cast<uint8_t>(form->zeichen[0]), k) == static_cast<int32_t>(z);
  const bool zusammensetzbar = !ungueltig && z < 0x80 && IstAsciiBuchstabe(static_cast<uint8_t>(z));
  p += l;
  ++punkte;
  bool erste_marke = true;
  while (punkte < kHoechstensPunkte) {
    if (p == n) {
      if (!alles) return 0;
      break;
    }
    const auto b = static_cast<uint8_t>(roh[p]);
    if (b < 0x80 || b == ende) break;
    l = LiesPunkt(roh, p, k, alles, &z, &ungueltig);
    if (l == 0) return 0;
    if (ungueltig || !Unsichtbar(z)) break;
    if (erste_marke && zusammensetzbar) {
      if (const char32_t ganz = Zusammengesetzt(form->zeichen[0], z)) *form = NaechsteForm(ganz);
    }
    erste_marke = false;
    *genau = false;
    p += l;
    ++punkte;
  }
  return p - pos;
}

// A character of a line's bytes as the merging of lines takes it.
struct Einheit {
  size_t roh_anfang, roh_laenge;
  size_t form_anfang, form_laenge;
  bool genau;
  // The bytes read as the text's character there; not so where a character
  // the encoding lacks was written as a stand-in, which is never taken over.
  bool traegt = true;
  bool ungueltig = false;  // a byte that is no UTF-8
};

// The characters of a line's bytes against its text; false when they do not
// go together (bytes from elsewhere: they are not used).
bool Einheiten(const Vorlage& v, Kodierung k, std::vector<Einheit>* einheiten) {
  einheiten->clear();
  size_t form_pos = 0;
  for (size_t p = 0; p < v.roh.size();) {
    Form f;
    bool genau = false;
    const size_t l = LiesZeichen(v.roh, p, k, kKeinEnde, true, &f, &genau);
    if (form_pos + f.laenge > v.text.size()) return false;
    const bool traegt =
        v.text.compare(form_pos, f.laenge, std::string_view(f.zeichen, f.laenge)) == 0;
    if (!traegt && f.laenge != 1) return false;
    einheiten->push_back({p, l, form_pos, f.laenge, genau, traegt, f.ungueltig});
    form_pos += f.laenge;
    p += l;
  }
  return form_pos == v.text.size();
}

// Each byte of the code page as it is written: its UTF-8 bytes, its Latin-1
// byte (or stand-in, -1 - stand-in when Latin-1 lacks it).
struct Schreibweise {
  std::array<std::array<char, 4>, 256> utf8{};  // length, then the bytes
  std::array<int16_t, 256> latin1{};
};

const Schreibweise kSchreibweise = [] {
  Schreibweise s;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    std::string u;
    if (b < 0x80) {
      u += static_cast<char>(b);
    } else {
      HaengeUtf8An(u, ZuUnicode(byte));
    }
    s.utf8[byte][0] = static_cast<char>(u.size());
    std::copy(u.begin(), u.end(), s.utf8[byte].begin() + 1);
    const int l = b < 0x80 ? b : Latin1Byte(ZuUnicode(byte));
    s.latin1[byte] =
        static_cast<int16_t>(l >= 0 ? l : -1 - static_cast<uint8_t>(Latin1Ersatz(byte)));
  }
  return s;
}();

void ZeichenKodieren(uint8_t b, Kodierung k, std::string* aus, bool* verlust) {
  if (b < 0x80 || k == Kodierung::Bytes) {
    *aus += static_cast<char>(b);
  } else if (k == Kodierung::Utf8) {
    const auto& u = kSchreibweise.utf8[b];
    aus->append(u.data() + 1, static_cast<size_t>(u[0]));
  } else if (const int16_t l = kSchreibweise.latin1[b]; l >= 0) {
    *aus += static_cast<char>(l);
  } else {
    *aus += static_cast<char>(-1 - l);
    if (verlust) *verlust = true;
  }
}

// How many bytes from s on (at most n) are plain characters other than the
// line end: eight at a time where they can be. kKopie: copying them to ziel
// (room for n + 8) as they are looked at, where a call of memcpy for each
// short run would cost more than the run.
template <bool kKopie>
size_t AsciiBytes(const char* s, size_t n, uint8_t ende, char* ziel) {
  constexpr uint64_t kEins = 0x0101010101010101ull, kHoch = 0x8080808080808080ull;
  const uint64_t muster = kEins * ende;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    if constexpr (kKopie) std::memcpy(ziel + i, &w, 8);
    const uint64_t x = w ^ muster;
    // The lowest set bit is the first byte with its high bit or equal to
    // ende (the bits above it may be wrong, being borrowed).
    if (const uint64_t halt = (w & kHoch) | ((x - kEins) & ~x & kHoch)) {
      return i + static_cast<size_t>(std::countr_zero(halt) >> 3);
    }
  }
  for (; i < n && static_cast<uint8_t>(s[i]) < 0x80 && static_cast<uint8_t>(s[i]) != ende; ++i) {
    if constexpr (kKopie) ziel[i] = s[i];
  }
  return i;
}
size_t AsciiLauf(const char* s, size_t n, uint8_t ende) {
  return AsciiBytes<false>(s, n, ende, nullptr);
}

// Whether roh is valid UTF-8 but for a character begun at its end and not
// ended (*offen: its bytes so far, 0 to 3).
bool Utf8Gueltig(std::string_view roh, size_t* offen) {
  *offen = 0;
  const size_t n = roh.size();
  size_t p = 0;
  while (p < n) {
    // Eight ASCII bytes at a time, most of a German text, and on to the
    // first that is not.
    if (p + 8 <= n) {
      uint64_t acht;
      std::memcpy(&acht, roh.data() + p, 8);
      if (const uint64_t hoch = acht & 0x8080808080808080ull; hoch == 0) {
        p += 8;
        continue;
      } else {
        p += static_cast<size_t>(std::countr_zero(hoch) >> 3);
      }
    }
    const auto b = static_cast<uint8_t>(roh[p]);
    if (b < 0x80) {
      ++p;
      continue;
    }
    // Two bytes, as most letters of a European text are.
    if (b >= 0xC2 && b <= 0xDF && p + 1 < n && (static_cast<uint8_t>(roh[p + 1]) & 0xC0) == 0x80) {
      p += 2;
      continue;
    }
    char32_t z;
    if (const size_t l = LiesUtf8(roh, p, &z); l > 0) {
      p += l;
      continue;
    }
    // Cut off by the end of the piece?
    const size_t laenge = (b & 0xE0) == 0xC0   ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (laenge == 0 || p + laenge <= n) return false;
    for (size_t i = p + 1; i < n; ++i) {
      if ((static_cast<uint8_t>(roh[i]) & 0xC0) != 0x80) return false;
    }
    *offen = n - p;
    return true;
  }
  return true;
}

// --- Latin-1 or code page 437 -------------------------------------------------
//
// Both code pages put German letters among their high bytes, at different
// places: ä ö ü Ä Ö Ü ß are 84 94 81 8E 99 9A E1 in code page 437 and E4 F6
// FC C4 D6 DC DF in Latin-1, where code page 437 has box drawing and
// mathematics, and Windows-1252 has quotes, dashes and € in 0x80..0x9F. A
// word decides where its high bytes are German letters in one reading: a run
// of one or two high bytes
//   - inside a word (an ASCII letter on both sides), or
//   - ending a word after an ASCII letter, the run's last letter ß, or
//   - beginning a word before a lower-case ASCII letter, its first letter
//     Ä, Ö or Ü,
// that reads as German letters (not the same one twice) in that code page
// speaks for it. Quotes and dashes stand between words, so „Hallo“ speaks
// for neither; longer runs (box drawing) neither. The reading with more words
// for it wins; a draw is undecided.

bool Deutsch437(uint8_t b) {
  return b == 0x84 || b == 0x94 || b == 0x81 || b == 0x8E || b == 0x99 || b == 0x9A || b == 0xE1;
}
bool DeutschLatin1(uint8_t b) {
  return b == 0xE4 || b == 0xF6 || b == 0xFC || b == 0xC4 || b == 0xD6 || b == 0xDC || b == 0xDF;
}

bool SprichtFuer(std::string_view lauf, uint8_t vor, uint8_t nach, bool latin1) {
  const uint8_t ss = latin1 ? 0xDF : 0xE1;
  const auto deutsch = [latin1](uint8_t b) { return latin1 ? DeutschLatin1(b) : Deutsch437(b); };
  const auto gross = [latin1](uint8_t b) {
    return latin1 ? (b == 0xC4 || b == 0xD6 || b == 0xDC) : (b == 0x8E || b == 0x99 || b == 0x9A);
  };
  const auto erstes = static_cast<uint8_t>(lauf.front());
  const auto letztes = static_cast<uint8_t>(lauf.back());
  if (!deutsch(erstes) || !deutsch(letztes)) return false;
  if (lauf.size() == 2 && erstes == letztes) return false;
  const bool buchstabe_vor = IstAsciiBuchstabe(vor), buchstabe_nach = IstAsciiBuchstabe(nach);
  if (buchstabe_vor && buchstabe_nach) return true;
  if (buchstabe_vor && letztes == ss) return true;
  return !buchstabe_vor && nach >= 'a' && nach <= 'z' && gross(erstes);
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Whether a character that begins with this byte may be one that goes with
// the character before it (Unsichtbar): the first bytes of those in UTF-8,
// the soft hyphen in Latin-1.
bool KannMarkeSein(uint8_t b, Kodierung k) {
  if (k == Kodierung::Latin1) return b == 0xAD;
  return b == 0xC2 || b == 0xCC || b == 0xCD || b == 0xE1 || b == 0xE2 || b == 0xEF;
}

size_t AsciiKopie(const char* s, size_t n, uint8_t ende, char* ziel) {
  return AsciiBytes<true>(s, n, ende, ziel);
}

// Characters that are one byte of the code page, written back as they
// were: their form by the UTF-8 characters of two bytes (U+0080..U+07FF)
// and by the Latin-1 bytes; 0 for the others.
struct Einfach {
  std::array<uint8_t, 0x800> utf8{};
  std::array<uint8_t, 256> latin1{};
};

// Built at the first text read, not at every start: a run that reads no
// text file (most command-line modes) does not pay for it.
const Einfach& EinfachTabelle() {
  static const Einfach tabelle = [] {
    Einfach e;
    const auto form = [](char32_t z, Kodierung k) -> uint8_t {
      if (Unsichtbar(z)) return 0;
      const Form f = NaechsteForm(z);
      const auto b = static_cast<uint8_t>(f.zeichen[0]);
      return f.laenge == 1 && SchreibPunkt(b, k) == static_cast<int32_t>(z) ? b : 0;
    };
    for (char32_t z = 0x80; z < 0x800; ++z) e.utf8[z] = form(z, Kodierung::Utf8);
    for (int b = 0x80; b < 0x100; ++b) {
      e.latin1[static_cast<size_t>(b)] =
          form(Latin1Zeichen(static_cast<uint8_t>(b)), Kodierung::Latin1);
    }
    return e;
  }();
  return tabelle;
}

// The forms of U+2000..U+20FF, where the typographic characters are (none
// for the invisible ones).
const std::array<Form, 256>& TypografischTabelle() {
  static const std::array<Form, 256> tabelle = [] {
    std::array<Form, 256> t{};
    for (char32_t z = 0x2000; z < 0x2100; ++z) {
      if (!Unsichtbar(z)) t[z - 0x2000] = NaechsteForm(z);
    }
    return t;
  }();
  return tabelle;
}

// The form of a UTF-8 character of that block at p with a plain character
// after it, or none.
const Form* Typografisch(std::string_view roh, size_t p, Kodierung k) {
  if (k != Kodierung::Utf8 || p + 3 >= roh.size()) return nullptr;
  const auto b0 = static_cast<uint8_t>(roh[p]), b1 = static_cast<uint8_t>(roh[p + 1]),
             b2 = static_cast<uint8_t>(roh[p + 2]);
  if (b0 != 0xE2 || b1 < 0x80 || b1 > 0x83 || (b2 & 0xC0) != 0x80) return nullptr;
  if (static_cast<uint8_t>(roh[p + 3]) >= 0x80) return nullptr;
  const Form& f = TypografischTabelle()[((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu)];
  return f.laenge > 0 ? &f : nullptr;
}

// The bytes of a simple character at p with a plain character after it (its
// form in *form), or 0.
size_t EinfachesZeichen(std::string_view roh, size_t p, Kodierung k, char* form) {
  const size_t n = roh.size();
  const auto b = static_cast<uint8_t>(roh[p]);
  if (k == Kodierung::Latin1) {
    const Einfach& einfach = EinfachTabelle();
    if (!einfach.latin1[b] || p + 1 >= n || static_cast<uint8_t>(roh[p + 1]) >= 0x80) return 0;
    *form = static_cast<char>(einfach.latin1[b]);
    return 1;
  }
  if (b < 0xC2 || b > 0xDF || p + 2 >= n) return 0;
  const auto c = static_cast<uint8_t>(roh[p + 1]);
  if ((c & 0xC0) != 0x80 || static_cast<uint8_t>(roh[p + 2]) >= 0x80) return 0;
  const uint8_t f = EinfachTabelle().utf8[((b & 0x1Fu) << 6) | (c & 0x3Fu)];
  if (!f) return 0;
  *form = static_cast<char>(f);
  return 2;
}

}  // namespace

void SetzeKodierungVorgabe(std::optional<Kodierung> kodierung) { zustand.vorgabe = kodierung; }

std::optional<Kodierung> KodierungVorgabe() { return zustand.vorgabe; }

bool KodierungAusName(std::string_view name, Kodierung* kodierung) {
  std::string klein(name);
  for (char& c : klein) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (klein == "cp437") {
    *kodierung = Kodierung::Bytes;
  } else if (klein == "utf-8") {
    *kodierung = Kodierung::Utf8;
  } else if (klein == "latin-1") {
    *kodierung = Kodierung::Latin1;
  } else {
    return false;
  }
  return true;
}

void Formaterkennung::Weiter(std::string_view stueck) {
  if (stueck.empty()) return;
  if (anfang_.size() < 3) anfang_.append(stueck.substr(0, 3 - anfang_.size()));
  if (!cr_) cr_ = std::memchr(stueck.data(), kCR, stueck.size()) != nullptr;
  if (!cr_ && !lf_) lf_ = std::memchr(stueck.data(), kLF, stueck.size()) != nullptr;
  if (utf8_) {
    std::string_view rest = stueck;
    if (!offen_.empty()) {
      // The character the last piece ended inside, completed.
      const auto b = static_cast<uint8_t>(offen_[0]);
      const size_t laenge = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
      const size_t fehlt = std::min(laenge - offen_.size(), rest.size());
      offen_.append(rest.substr(0, fehlt));
      rest.remove_prefix(fehlt);
      if (offen_.size() == laenge) {
        char32_t z;
        utf8_ = LiesUtf8(offen_, 0, &z) == laenge;
        offen_.clear();
      } else {
        size_t o;
        utf8_ = Utf8Gueltig(offen_, &o) && o == offen_.size();
      }
    }
    if (utf8_ && offen_.empty()) {
      size_t offen = 0;
      utf8_ = Utf8Gueltig(rest, &offen);
      if (utf8_ && offen > 0) offen_ = std::string(rest.substr(rest.size() - offen));
    }
  }
}

bool Formaterkennung::BrauchtZaehlung() const {
  return !zustand.vorgabe && anfang_ != kBom && !(utf8_ && offen_.empty());
}

void Formaterkennung::Zaehlen(std::string_view stueck) {
  if (undefiniert_) return;
  // The words of each reading (see SprichtFuer), a run of high bytes decided
  // by the byte after it, which may come with the next piece.
  const size_t n = stueck.size();
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<uint8_t>(stueck[i]);
    if (b >= 0x80) {
      if (NichtInWindows1252(b)) {
        undefiniert_ = true;
        return;
      }
      if (!langer_lauf_ && lauf_.size() < 2) {
        lauf_ += static_cast<char>(b);
      } else {
        langer_lauf_ = true;
        lauf_.clear();
      }
      ++i;
      continue;
    }
    if (!lauf_.empty()) {
      latin1_ += SprichtFuer(lauf_, vor_, b, true);
      dos_ += SprichtFuer(lauf_, vor_, b, false);
    }
    lauf_.clear();
    langer_lauf_ = false;
    const size_t lauf = std::max<size_t>(1, AsciiLauf(stueck.data() + i, n - i, 0x80));
    vor_ = static_cast<uint8_t>(stueck[i + lauf - 1]);
    i += lauf;
  }
}

Textformat Formaterkennung::Ergebnis(Kodierung unentschieden) const {
  Textformat f;
  const bool bom = anfang_ == kBom;
  if (zustand.vorgabe) {
    f.kodierung = *zustand.vorgabe;
  } else if (bom || (utf8_ && offen_.empty())) {
    f.kodierung = Kodierung::Utf8;
  } else if (undefiniert_) {
    f.kodierung = Kodierung::Bytes;
  } else {
    int latin1 = latin1_, dos = dos_;
    if (!lauf_.empty()) {  // a run at the very end
      latin1 += SprichtFuer(lauf_, vor_, 0, true);
      dos += SprichtFuer(lauf_, vor_, 0, false);
    }
    f.kodierung = latin1 > dos                         ? Kodierung::Latin1
                  : latin1 < dos                       ? Kodierung::Bytes
                  : unentschieden == Kodierung::Latin1 ? Kodierung::Latin1
                                                       : Kodierung::Bytes;
  }
  f.bom = bom && f.kodierung == Kodierung::Utf8;
  f.zeilenende = lf_ && !cr_ ? Zeilenende::Lf : Zeilenende::CrLf;
  return f;
}

std::optional<Textformat> Formaterkennung::Vorlaeufig() const {
  if (!zustand.vorgabe && anfang_ != kBom && !utf8_) return std::nullopt;
  // A character the bytes so far end inside is completed by the next ones.
  Formaterkennung bis_hier = *this;
  bis_hier.offen_.clear();
  return bis_hier.Ergebnis();
}

Textformat FormatErkennen(std::string_view roh, Kodierung unentschieden) {
  Formaterkennung e;
  e.Weiter(roh);
  if (e.BrauchtZaehlung()) e.Zaehlen(roh);
  return e.Ergebnis(unentschieden);
}

size_t TextAnfang(std::string_view roh, const Textformat& format) {
  return format.bom && roh.starts_with(kBom) ? kBom.size() : 0;
}

Zeilenschnitt::Ergebnis Zeilenschnitt::Naechste(std::string_view roh, size_t* pos, bool alles,
                                                Dateizeile* zeile) {
  const size_t n = roh.size();
  size_t p = *pos;
  if (p >= n) return alles ? Ergebnis::Ende : Ergebnis::MehrBytes;
  const bool crlf = format_.zeilenende == Zeilenende::CrLf;
  const uint8_t ende = crlf ? kCR : kLF;
  if (!erste_ && static_cast<uint8_t>(roh[p]) == ende) {
    ++p;
    if (crlf) {
      if (p == n && !alles) return Ergebnis::MehrBytes;
      if (p < n && static_cast<uint8_t>(roh[p]) == kLF) ++p;
    }
  }
  const size_t anfang = p;
  size_t laenge = 0;
  bool genau = true;
  if (format_.kodierung == Kodierung::Bytes) {
    const size_t grenze = std::min(n, p + kZeilenZeichen);
    const void* e = std::memchr(roh.data() + p, ende, grenze - p);
    const size_t bis = e ? static_cast<size_t>(static_cast<const char*>(e) - roh.data()) : grenze;
    if (!e && bis == n && bis - p < kZeilenZeichen && !alles) return Ergebnis::MehrBytes;
    // The bytes are the text: no copy.
    erste_ = false;
    *pos = bis;
    *zeile = Dateizeile{roh.substr(p, bis - p), anfang, bis - anfang, true};
    return Ergebnis::Zeile;
  } else {
    // One character the long way: false when it does not fit or more bytes
    // are needed (*mehr).
    bool mehr = false;
    const auto lang = [&] {
      Form f;
      bool g = false;
      const size_t l = LiesZeichen(roh, p, format_.kodierung, ende, alles, &f, &g);
      if (l == 0) {
        mehr = true;
        return false;
      }
      if (laenge + f.laenge > kZeilenZeichen || p + l - anfang > kHoechstensBytes) return false;
      std::memcpy(text_ + laenge, f.zeichen, f.laenge);
      laenge += f.laenge;
      genau = genau && g;
      p += l;
      return true;
    };
    while (laenge < kZeilenZeichen) {
      if (p == n) {
        if (!alles) return Ergebnis::MehrBytes;
        break;
      }
      // Plain characters; the last of a run goes the long way when a mark
      // may follow it.
      if (const size_t lauf = AsciiKopie(roh.data() + p, std::min(n - p, kZeilenZeichen - laenge),
                                         ende, text_ + laenge);
          lauf > 0) {
        const bool frei =
            p + lauf < n ? !KannMarkeSein(static_cast<uint8_t>(roh[p + lauf]), format_.kodierung)
                         : alles;
        laenge += frei ? lauf : lauf - 1;
        p += frei ? lauf : lauf - 1;
        if (!frei) {
          if (!lang()) break;
          continue;
        }
        if (laenge == kZeilenZeichen || p == n) continue;
      }
      if (static_cast<uint8_t>(roh[p]) == ende) break;
      // Most other characters of a German text: one byte of the code page,
      // written back as they were, with plain characters after them.
      if (const size_t l = EinfachesZeichen(roh, p, format_.kodierung, text_ + laenge); l > 0) {
        ++laenge;
        p += l;
        continue;
      }
      // The typographic characters (quotes, dashes, ellipsis, euro) of
      // UTF-8, with plain characters after them.
      if (const Form* t = Typografisch(roh, p, format_.kodierung);
          t && laenge + t->laenge <= kZeilenZeichen) {
        std::memcpy(text_ + laenge, t->zeichen, t->laenge);
        laenge += t->laenge;
        genau = false;
        p += 3;
        continue;
      }
      if (!lang()) break;
    }
    if (mehr) return Ergebnis::MehrBytes;
  }
  erste_ = false;
  *pos = p;
  *zeile = Dateizeile{std::string_view(text_, laenge), anfang, p - anfang, genau};
  return Ergebnis::Zeile;
}

void TextKodieren(std::string_view text, Kodierung kodierung, std::string* aus, bool* verlust) {
  if (kodierung == Kodierung::Bytes) {
    aus->append(text);
    return;
  }
  size_t p = 0;
  while (p < text.size()) {
    // 0x80 is no plain character: the run ends at every other byte.
    const size_t ascii = AsciiLauf(text.data() + p, text.size() - p, 0x80);
    aus->append(text.data() + p, ascii);
    p += ascii;
    if (p < text.size()) ZeichenKodieren(static_cast<uint8_t>(text[p++]), kodierung, aus, verlust);
  }
}

std::string TextDekodieren(std::string_view roh, Kodierung kodierung) {
  std::string text;
  for (size_t p = 0; p < roh.size();) {
    Form f;
    bool genau = false;
    p += LiesZeichen(roh, p, kodierung, kKeinEnde, true, &f, &genau);
    text.append(f.zeichen, f.laenge);
  }
  return text;
}

namespace {

// BytesUebernehmen, with or without the bytes that are no UTF-8.
// *gelesen: what the bytes must read as (the text, with the stand-ins of
// characters the encoding lacks).
bool Uebernehmen(std::string_view text, std::span<const Vorlage> vorlagen, Kodierung kodierung,
                 bool ungueltige, std::string* roh, std::string* gelesen) {
  const size_t n = text.size();
  // For each character of text: the bytes of the character of a Vorlage that
  // begins there, and whether a taken character covers it.
  std::vector<std::string_view> bytes_ab(n);
  std::vector<bool> belegt(n, false);
  bool alle_genau = true;
  std::vector<Einheit> einheiten;
  std::vector<uint16_t> tabelle;
  for (const Vorlage& v : vorlagen) {
    if (v.roh.empty() || v.kodierung != kodierung || !Einheiten(v, kodierung, &einheiten)) continue;
    const size_t m = einheiten.size();
    // The longest common sequence of characters (counted in text
    // characters), over the free places of text only.
    const auto passt = [&](size_t i, size_t j) {
      const Einheit& e = einheiten[j];
      if (!e.traegt || (e.ungueltig && !ungueltige) || e.form_laenge == 0 || i + e.form_laenge > n)
        return false;
      for (size_t q = i; q < i + e.form_laenge; ++q) {
        if (belegt[q]) return false;
      }
      return text.compare(i, e.form_laenge, v.text.substr(e.form_anfang, e.form_laenge)) == 0;
    };
    tabelle.assign((n + 1) * (m + 1), 0);
    const auto t = [&](size_t i, size_t j) -> uint16_t& { return tabelle[i * (m + 1) + j]; };
    for (size_t i = n + 1; i-- > 0;) {
      for (size_t j = m + 1; j-- > 0;) {
        if (i == n || j == m) continue;
        uint16_t best = std::max(t(i + 1, j), t(i, j + 1));
        if (passt(i, j)) {
          const size_t l = einheiten[j].form_laenge;
          best = std::max<uint16_t>(best, static_cast<uint16_t>(l + t(i + l, j + 1)));
        }
        t(i, j) = best;
      }
    }
    for (size_t i = 0, j = 0; i < n && j < m;) {
      const size_t l = einheiten[j].form_laenge;
      if (passt(i, j) && t(i, j) == l + t(i + l, j + 1)) {
        const Einheit& e = einheiten[j];
        bytes_ab[i] = v.roh.substr(e.roh_anfang, e.roh_laenge);
        for (size_t q = i; q < i + l; ++q) belegt[q] = true;
        alle_genau = alle_genau && e.genau;
        i += l;
        ++j;
      } else if (t(i, j) == t(i + 1, j)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  if (alle_genau) return false;
  roh->clear();
  gelesen->clear();
  for (size_t i = 0; i < n;) {
    const size_t von = i;
    if (!bytes_ab[i].empty()) {
      roh->append(bytes_ab[i]);
      ++i;
      while (i < n && belegt[i] && bytes_ab[i].empty()) ++i;
      gelesen->append(text.substr(von, i - von));
    } else {
      bool verlust = false;
      const size_t vorher = roh->size();
      ZeichenKodieren(static_cast<uint8_t>(text[i]), kodierung, roh, &verlust);
      if (verlust) {
        gelesen->append(TextDekodieren(std::string_view(*roh).substr(vorher), kodierung));
      } else {
        *gelesen += text[i];
      }
      ++i;
    }
  }
  return true;
}

}  // namespace

bool BytesUebernehmen(std::string_view text, std::span<const Vorlage> vorlagen, Kodierung kodierung,
                      std::string* roh, bool* verlust) {
  // Bytes put side by side read as they did apart, but for two cases: bytes
  // that are no UTF-8 may join into a character, and the invisible marks a
  // line began with attach to what now stands before them. Those bytes go
  // (the first), or the line keeps none (the second, which only odd files
  // have).
  std::string gelesen;
  for (const bool ungueltige : {true, false}) {
    if (!Uebernehmen(text, vorlagen, kodierung, ungueltige, roh, &gelesen)) return false;
    if (TextDekodieren(*roh, kodierung) == gelesen) {
      if (verlust) *verlust = gelesen != text;
      return true;
    }
  }
  return false;
}

bool BytesUmkodieren(const Vorlage& zeile, Kodierung von, Kodierung nach, std::string* roh,
                     bool* verlust) {
  std::string eigen;
  TextKodieren(zeile.text, nach, &eigen);
  std::vector<Einheit> einheiten;
  if (von == nach || zeile.roh.empty() || !Einheiten(zeile, von, &einheiten)) {
    if (von == nach && !zeile.roh.empty()) {
      *roh = std::string(zeile.roh);
      return *roh != eigen;
    }
    return false;
  }
  roh->clear();
  for (const Einheit& e : einheiten) {
    const std::string_view bytes = zeile.roh.substr(e.roh_anfang, e.roh_laenge);
    const std::string_view form = zeile.text.substr(e.form_anfang, e.form_laenge);
    // Each code point of the character where `nach` has it, else the form.
    std::string neu;
    bool geht = nach != Kodierung::Bytes && e.traegt;
    for (size_t p = 0; geht && p < bytes.size();) {
      char32_t z;
      bool ungueltig;
      p += LiesPunkt(bytes, p, von, true, &z, &ungueltig);
      if (ungueltig) {
        geht = false;
      } else if (nach == Kodierung::Utf8) {
        HaengeUtf8An(neu, z);
      } else if (const int l = Latin1Byte(z); l >= 0) {
        neu += static_cast<char>(l);
      } else {
        geht = false;
      }
    }
    if (geht) {
      roh->append(neu);
    } else {
      TextKodieren(form, nach, roh, verlust);
    }
  }
  return *roh != eigen;
}

std::string SpaltenBytes(const Vorlage& zeile, Kodierung kodierung, int von, int bis) {
  const auto laenge = static_cast<int>(zeile.text.size());
  von = std::max(von, 1);
  bis = std::min(bis, laenge + 1);
  std::string aus;
  if (von >= bis) return aus;
  std::vector<Einheit> einheiten;
  if (zeile.roh.empty() || !Einheiten(zeile, kodierung, &einheiten)) {
    TextKodieren(zeile.text.substr(static_cast<size_t>(von - 1), static_cast<size_t>(bis - von)),
                 kodierung, &aus);
    return aus;
  }
  for (const Einheit& e : einheiten) {
    const auto spalte = static_cast<int>(e.form_anfang) + 1;
    if (spalte < von || spalte >= bis) continue;
    if (e.traegt) {
      aus.append(zeile.roh.substr(e.roh_anfang, e.roh_laenge));
    } else {
      TextKodieren(zeile.text.substr(e.form_anfang, e.form_laenge), kodierung, &aus);
    }
  }
  return aus;
}

}  // namespace cp437
