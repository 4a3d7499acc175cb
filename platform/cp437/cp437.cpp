#include "platform/cp437/cp437.h"

#include <algorithm>
#include <array>

namespace cp437 {
namespace {

constexpr std::array<char16_t, 256> kTabelle = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Every character of the code page lies in one of two blocks of Unicode:
// Latin and Greek below U+0400, punctuation, symbols and box drawing from
// U+2000 to U+267F. One byte per character of each block, 0 for none (byte
// 0 is never looked up here), so a lookup is an index.
constexpr char32_t kBlock1Ende = 0x400;
constexpr char32_t kBlock2Anfang = 0x2000;
constexpr char32_t kBlock2Ende = 0x2680;

struct Rueckwaerts {
  std::array<uint8_t, kBlock1Ende> block1{};
  std::array<uint8_t, kBlock2Ende - kBlock2Anfang> block2{};
};

constexpr Rueckwaerts RueckwaertsBauen() {
  Rueckwaerts r;
  // From the top down, so that the lowest byte wins where two share a glyph.
  for (int b = 255; b >= 1; --b) {
    const char32_t z = kTabelle[b];
    if (z < kBlock1Ende) {
      r.block1[z] = static_cast<uint8_t>(b);
    } else if (z >= kBlock2Anfang && z < kBlock2Ende) {
      r.block2[z - kBlock2Anfang] = static_cast<uint8_t>(b);
    }
  }
  return r;
}

constexpr Rueckwaerts kRueckwaerts = RueckwaertsBauen();

// The table covers the whole code page.
constexpr bool AllesErfasst() {
  for (int b = 1; b < 256; ++b) {
    const char32_t z = kTabelle[b];
    if (z >= kBlock1Ende && (z < kBlock2Anfang || z >= kBlock2Ende)) return false;
  }
  return true;
}
static_assert(AllesErfasst());

}  // namespace

void HaengeUtf8An(std::string& aus, char32_t z) {
  if (z < 0x80) {
    aus += static_cast<char>(z);
  } else if (z < 0x800) {
    aus += static_cast<char>(0xC0 | (z >> 6));
    aus += static_cast<char>(0x80 | (z & 0x3F));
  } else if (z < 0x10000) {
    aus += static_cast<char>(0xE0 | (z >> 12));
    aus += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    aus += static_cast<char>(0x80 | (z & 0x3F));
  } else {
    aus += static_cast<char>(0xF0 | (z >> 18));
    aus += static_cast<char>(0x80 | ((z >> 12) & 0x3F));
    aus += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    aus += static_cast<char>(0x80 | (z & 0x3F));
  }
}

size_t LiesUtf8(std::string_view s, size_t pos, char32_t* z) {
  const auto b0 = static_cast<uint8_t>(s[pos]);
  size_t laenge;
  char32_t wert;
  if (b0 < 0x80) {
    *z = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    laenge = 2;
    wert = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    laenge = 3;
    wert = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    laenge = 4;
    wert = b0 & 0x07;
  } else {
    return 0;
  }
  if (pos + laenge > s.size()) return 0;
  for (size_t i = 1; i < laenge; ++i) {
    const auto b = static_cast<uint8_t>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    wert = (wert << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (wert < kMinimum[laenge] || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return 0;
  *z = wert;
  return laenge;
}

char32_t ZuUnicode(uint8_t byte) { return kTabelle[byte]; }

int AusUnicode(char32_t zeichen) {
  if (zeichen < 0x7F) return static_cast<int>(zeichen);
  uint8_t b = 0;
  if (zeichen < kBlock1Ende) {
    b = kRueckwaerts.block1[zeichen];
  } else if (zeichen >= kBlock2Anfang && zeichen < kBlock2Ende) {
    b = kRueckwaerts.block2[zeichen - kBlock2Anfang];
  }
  return b == 0 ? -1 : b;
}

std::string NachUtf8(std::string_view text) {
  std::string aus;
  aus.reserve(text.size() * 2);
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      aus += c;
    } else {
      HaengeUtf8An(aus, kTabelle[b]);
    }
  }
  return aus;
}

namespace {

// UTF-8 to code page 437. In a text file the pictures of the control bytes
// (☺, ♪, →, §, ...) are no text: taken as their bytes they would end lines or
// the whole text (♪ is CR, → is Ctrl-Z) and be written back as raw control
// bytes. There they become '?', like any character without a form.
std::string Umsetzen(std::string_view utf8, bool textdatei) {
  std::string aus;
  aus.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    // ASCII below DEL is itself in code page 437: a run of it as it stands.
    size_t ascii = pos;
    while (ascii < utf8.size() && static_cast<uint8_t>(utf8[ascii]) < 0x7F) ++ascii;
    aus.append(utf8, pos, ascii - pos);
    pos = ascii;
    if (pos == utf8.size()) break;
    char32_t z;
    const size_t n = LiesUtf8(utf8, pos, &z);
    if (n == 0) {
      aus += utf8[pos++];
      continue;
    }
    pos += n;
    const int b = AusUnicode(z);
    const bool bild_eines_steuerzeichens = textdatei && z >= 0x80 && b >= 0 && b < 32;
    aus += b < 0 || bild_eines_steuerzeichens ? '?' : static_cast<char>(b);
  }
  return aus;
}

}  // namespace

std::string AusUtf8(std::string_view utf8) { return Umsetzen(utf8, false); }

std::string Anzeigename(std::string_view systemname) {
  std::string aus;
  for (size_t pos = 0; pos < systemname.size();) {
    char32_t z;
    const size_t n = LiesUtf8(systemname, pos, &z);
    if (n == 0) {
      aus += '?';
      ++pos;
      continue;
    }
    pos += n;
    const int b = AusUnicode(z);
    aus += b < 0 ? '?' : static_cast<char>(b);
  }
  return aus;
}

bool IstUtf8Text(std::string_view roh) {
  bool nicht_ascii = false;
  for (size_t pos = 0; pos < roh.size();) {
    char32_t z;
    const size_t n = LiesUtf8(roh, pos, &z);
    if (n == 0) return false;
    if (n > 1) nicht_ascii = true;
    pos += n;
  }
  return nicht_ascii;
}

std::string TextAusDatei(std::string_view roh, Kodierung* kodierung) {
  if (IstUtf8Text(roh)) {
    if (kodierung) *kodierung = Kodierung::Utf8;
    return Umsetzen(roh, true);
  }
  // Plain ASCII is UTF-8 too: written back unchanged, and umlauts typed into
  // it are saved as other programs on the machine read them.
  const bool ascii =
      std::all_of(roh.begin(), roh.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  if (kodierung) *kodierung = ascii ? Kodierung::Utf8 : Kodierung::Bytes;
  return std::string(roh);
}

}  // namespace cp437
