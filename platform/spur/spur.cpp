/*
 * Writes trace lines to a file, to a caller's string or to both. Each event function checks Aktiv
 * first, so no line is built when neither is set, and Zeile then appends to the targets. Write
 * failures are only remembered in the state and come back from Schliessen, which also resets it.
 * Text arguments pass through ZitatAn, which keeps them on one line as UTF-8.
 */
#include "platform/spur/spur.h"

#include "platform/cp437/cp437.h"

namespace spur {
namespace {

struct SpurZustand {
  std::FILE* datei = nullptr;
  bool eigene_datei = false;
  std::string* ziel = nullptr;
  bool fehler = false;  // a line of the file was not written in full
};
SpurZustand z;

void Zeile(const std::string& zeile) {
  if (z.ziel) {
    *z.ziel += zeile;
    *z.ziel += '\n';
  }
  if (z.datei) {
    if (std::fputs(zeile.c_str(), z.datei) == EOF || std::fputc('\n', z.datei) == EOF ||
        std::fflush(z.datei) != 0) {
      z.fehler = true;
    }
  }
}

}  // namespace

bool OeffneDatei(const std::string& pfad) {
  // Also clears the string set by Mitschneiden, so that call must come after this one if both are
  // wanted.
  Schliessen();
  if (pfad == "-") {
    z.datei = stdout;
    return true;
  }
  // Closed on exec: a program the user starts from here must not hold it.
  z.datei = std::fopen(pfad.c_str(), "we");
  // Stays false for stdout and a failed open, so Schliessen closes only a file opened here.
  z.eigene_datei = z.datei != nullptr;
  return z.datei != nullptr;
}

void Mitschneiden(std::string* ziel) { z.ziel = ziel; }

bool Schliessen() {
  bool gut = !z.fehler;
  if (z.eigene_datei && std::fclose(z.datei) != 0) gut = false;
  z = SpurZustand{};
  return gut;
}

bool Aktiv() { return z.datei != nullptr || z.ziel != nullptr; }

void ZitatAn(std::string* aus, std::string_view text) {
  *aus += '"';
  for (size_t i = 0; i < text.size();) {
    // ASCII is the same in code page 437: a run of it is taken as it stands.
    size_t ende = i;
    while (ende < text.size() && static_cast<uint8_t>(text[ende]) >= 32 &&
           static_cast<uint8_t>(text[ende]) < 0x7F) {
      ++ende;
    }
    aus->append(text, i, ende - i);
    // Stops when the run reaches the end, as there is no byte left at ende to convert.
    if (ende == text.size()) break;
    const auto b = static_cast<uint8_t>(text[ende]);
    // A line feed is 10: 10 >> 4 is 0 and 10 & 15 is A, giving \x0A.
    if (b < 32) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      *aus += "\\x";
      *aus += kHex[b >> 4];
      *aus += kHex[b & 15];
    } else if (b == 0x7F) {
      *aus += static_cast<char>(b);  // as NachUtf8 leaves it
    } else {
      cp437::HaengeUtf8An(*aus, cp437::ZuUnicode(b));
    }
    i = ende + 1;
  }
  *aus += '"';
}

std::string Zitat(std::string_view text) {
  std::string aus;
  aus.reserve(text.size() + 2);
  ZitatAn(&aus, text);
  return aus;
}

void Rate(uint16_t rate) {
  if (Aktiv()) Zeile("rate " + std::to_string(rate));
}
void Wort(std::string_view text) {
  if (Aktiv()) Zeile("word " + Zitat(text));
}
void Phoneme(std::string_view text) {
  if (Aktiv()) Zeile("phonemes " + Zitat(text));
}
void Spiele(uint16_t anfang, uint16_t ende) {
  if (Aktiv()) Zeile("play " + std::to_string(anfang) + " " + std::to_string(ende));
}
void Pause(uint32_t ms) {
  if (Aktiv()) Zeile("pause " + std::to_string(ms));
}
void Ton(uint32_t hz, uint32_t ms) {
  if (Aktiv()) Zeile("tone " + std::to_string(hz) + " " + std::to_string(ms));
}
void Stopp() {
  if (Aktiv()) Zeile("stop");
}

}  // namespace spur
