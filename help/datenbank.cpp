/*
 * Opens a help database, finds an entry by name and unpacks its text into pages of lines.
 * HlpOeffnen checks the header, loads the entry table and builds the code tree; HlpSuchen turns a
 * name into an entry number, and HlpLesen fetches that entry's bytes and decodes them bit by bit
 * through the tree. The file stays open in the HlpDatenbank between calls. Its buffer is shared:
 * it first holds the tree description, then the packed bytes of whichever text was read last.
 */
#include "help/datenbank.h"

#include <algorithm>

#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace hilfe {
namespace {

// Low byte first whatever the machine: the bytes 34 12 (hex) give 0x1234.
uint16_t Wort(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Doppelwort(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads bits from the most significant downwards. Runs only over the bytes
// it was given: a code that would need more makes Lies fail.
class BitLeser {
 public:
  // bit is the position in the first byte where reading starts, 7 being the highest; later bytes
  // start at 7.
  BitLeser(const uint8_t* bytes, size_t anzahl, int bit) : b_(bytes), n_(anzahl), bit_(bit) {}
  bool Lies(int* wert) {
    if (byte_ >= n_) return false;
    *wert = (b_[byte_] >> bit_) & 1;
    if (--bit_ < 0) {
      bit_ = 7;
      ++byte_;
    }
    return true;
  }
  // The byte the next bit comes from.
  size_t Byte() const { return byte_; }

 private:
  const uint8_t* b_;
  size_t n_;
  size_t byte_ = 0;
  int bit_;
};

// Lower-case digits are refused, so "\x8e" does not count as an escape while "\x8E" does.
int HexZiffer(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool LiesGenau(std::FILE* f, void* ziel, size_t n) { return std::fread(ziel, 1, n, f) == n; }

}  // namespace

// CRC-16 with the reflected polynomial 0xA001 and start value 0; "A" gives 0x30C0. It must agree
// with the sums stored in the file, or no name is found.
uint16_t HlpCrc16(std::string_view text) {
  uint16_t crc = 0;
  for (char c : text) {
    crc ^= static_cast<uint8_t>(c);
    for (int i = 0; i < 8; ++i)
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

// Works on code page 437 bytes. Accented letters other than the three umlauts stay as they are,
// which matters because key and CRC are taken from the result.
std::string HlpGross(std::string_view text) {
  std::string aus(text);
  for (char& c : aus) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 'a' && b <= 'z') c = static_cast<char>(b - 32);
    if (b == 0x84) c = static_cast<char>(0x8E);  // ä
    if (b == 0x94) c = static_cast<char>(0x99);  // ö
    if (b == 0x81) c = static_cast<char>(0x9A);  // ü
  }
  return aus;
}

// Length in the high byte, first character in the low one: "HILFE" gives 0x0548. The name must
// already be in upper case.
uint16_t HlpSchluessel(std::string_view gross) {
  const uint8_t erstes = gross.empty() ? 0 : static_cast<uint8_t>(gross[0]);
  return static_cast<uint16_t>(((gross.size() & 0xFF) << 8) | erstes);
}

std::string HlpZeileAufloesen(std::string_view zeile, int tabweite) {
  std::string s(zeile);
  // Each pass shortens the line while a "\x" is left, so this ends.
  do {
    if (auto p = s.find("\\\\"); p != std::string::npos) s.erase(p, 1);
    if (auto q = s.find("\\x"); q != std::string::npos) {
      // A digit past the end counts as invalid, so a line ending in "\x4" merely loses its
      // backslash. "\x41" becomes one character, 4 * 16 + 1 = 65, "A".
      const int hoch = q + 2 < s.size() ? HexZiffer(s[q + 2]) : -1;
      const int tief = q + 3 < s.size() ? HexZiffer(s[q + 3]) : -1;
      if (hoch >= 0 && tief >= 0) {
        s.replace(q, 4, 1, static_cast<char>(hoch * 16 + tief));
      } else {
        s.erase(q, 1);  // not an escape: the backslash goes, the rest stays
      }
    }
  } while (s.find("\\x") != std::string::npos);
  std::string aus;
  for (char c : s) {
    if (aus.size() >= static_cast<size_t>(kHlpZeilenBreite)) break;
    // A tab becomes a fixed number of blanks, not a jump to the next tab stop. Escapes are already
    // resolved here, so "\x09" widens as well.
    if (c == '\t') {
      aus.append(std::min<size_t>(static_cast<size_t>(std::max(tabweite, 0)),
                                  kHlpZeilenBreite - aus.size()),
                 ' ');
    } else {
      aus += c;
    }
  }
  if (aus.size() > static_cast<size_t>(kHlpZeilenBreite)) aus.resize(kHlpZeilenBreite);
  return aus;
}

// Bit 1 is a branch, bit 0 a leaf followed by its 8-bit character. Nodes count from 1, since a
// child index of 0 marks a leaf; two leaves make 2 * 2 - 1 = 3 nodes plus the unused slot 0.
bool HlpBaumBauen(const uint8_t* bytes, size_t anzahl, int blaetter,
                  std::vector<HlpKnoten>* knoten) {
  knoten->clear();
  if (blaetter < 2) return false;
  const size_t groesse = 2 * static_cast<size_t>(blaetter) - 1;
  knoten->assign(groesse + 1, HlpKnoten{});
  BitLeser leser(bytes, anzahl, 7);
  // Preorder without recursion: a lying description cannot exhaust the stack.
  std::vector<uint16_t> offen{1};
  size_t naechster = 2;
  while (!offen.empty()) {
    const uint16_t k = offen.back();
    offen.pop_back();
    int bit;
    if (!leser.Lies(&bit)) return false;
    if (bit == 1) {
      // More branches than the declared leaves allow would write past the node array.
      if (naechster + 1 > groesse) return false;
      (*knoten)[k].links = static_cast<uint16_t>(naechster);
      (*knoten)[k].rechts = static_cast<uint16_t>(naechster + 1);
      // The right child is pushed first so that the left one is popped first, the order in which
      // the bits describe them.
      offen.push_back(static_cast<uint16_t>(naechster + 1));
      offen.push_back(static_cast<uint16_t>(naechster));
      naechster += 2;
    } else {
      if (k == 1) return false;  // a lone leaf would decode without reading a bit
      int wert = 0;
      for (int i = 0; i < 8; ++i) {
        if (!leser.Lies(&bit)) return false;
        wert = wert * 2 + bit;
      }
      (*knoten)[k].wert = static_cast<uint8_t>(wert);
    }
  }
  return true;
}

// Control lines steer the result: ":n" sets the page title, ":p" starts a page, and lines starting
// with ";" or "." are skipped. Running out of bits inside a line fails, though text then keeps the
// lines decoded so far.
bool HlpDekodieren(const uint8_t* bytes, size_t anzahl, int startbit,
                   const std::vector<HlpKnoten>& knoten, int tabweite, HlpText* text) {
  text->seiten.assign(1, HlpSeite{});
  if (startbit < 1 || startbit > 8 || knoten.size() < 4) return false;
  BitLeser leser(bytes, anzahl, startbit - 1);
  size_t zaehler = anzahl;
  // Stops at 0 because a byte shared by two lines counts twice. With 3 bytes, a first line over
  // bytes 0 and 1 leaves 1, the second starts in byte 1 and leaves 0, and byte 2 must not wrap the
  // counter.
  auto Zaehle = [&zaehler] {
    if (zaehler > 0) --zaehler;
  };
  HlpSeite* seite = &text->seiten[0];
  int textzeilen = 0;
  while (zaehler > 0 && textzeilen < kHlpMaxZeilen) {
    // The byte the line starts in counts once, and every byte it moves on to.
    Zaehle();
    size_t gezaehlt = leser.Byte();
    std::string zeile;
    for (;;) {
      size_t k = 1;
      while (knoten[k].links != 0) {
        int bit;
        if (leser.Byte() != gezaehlt) {
          Zaehle();
          gezaehlt = leser.Byte();
        }
        if (!leser.Lies(&bit)) return false;
        k = bit ? knoten[k].rechts : knoten[k].links;
        if (k >= knoten.size()) return false;
      }
      const uint8_t c = knoten[k].wert;
      if (c == '\n') continue;
      if (c == '\r') break;
      // An overlong line is cut, but decoding goes on to its CR so that the next line starts at
      // the right bit.
      if (zeile.size() < static_cast<size_t>(kHlpRohBreite)) zeile += static_cast<char>(c);
    }
    if (!zeile.empty() && (zeile[0] == ';' || zeile[0] == '.')) continue;
    if (!zeile.empty() && zeile[0] == ':') {
      if (zeile.size() >= 2 && zeile[1] == 'n') {
        if (seite) {
          // ":nDrucken" becomes " Drucken ", with a blank on both sides.
          zeile[1] = ' ';
          seite->titel = zeile.substr(1) + ' ';
        }
      } else if (zeile.size() >= 2 && zeile[1] == 'p') {
        // Pages beyond the last one the window can page to are dropped.
        if (text->seiten.size() < static_cast<size_t>(kHlpMaxSeiten)) {
          text->seiten.emplace_back();
          seite = &text->seiten.back();
        } else {
          seite = nullptr;
        }
      }
      continue;
    }
    ++textzeilen;
    // Lines that do not fit on the page, or belong to a dropped page, still count towards
    // kHlpMaxZeilen.
    if (seite && seite->zeilen.size() < static_cast<size_t>(kHlpSeitenZeilen)) {
      seite->zeilen.push_back(HlpZeileAufloesen(zeile, tabweite));
    }
  }
  return true;
}

namespace {

// May fail with db half filled; HlpOeffnen then clears it. The memory is booked as the last step,
// so a failed opening has nothing to give back.
HlpStatus OeffnenIntern(const std::string& pfad, HlpDatenbank* db) {
  std::unique_ptr<std::FILE, DateiSchliessen> datei(dos::DateiZumLesen(pfad));
  if (!datei) return HlpStatus::Lesefehler;
  uint8_t kopf[kHlpKopfGroesse];
  if (!LiesGenau(datei.get(), kopf, sizeof kopf)) return HlpStatus::Lesefehler;
  const bool signatur = Wort(kopf + 82) == kHlpSignatur;
  if (Wort(kopf + 80) != kHlpVersion || !signatur) {
    return signatur ? HlpStatus::FalscheVersion : HlpStatus::KeineDatenbank;
  }
  const uint16_t tabweite = Wort(kopf + 84);
  const size_t n = Wort(kopf + 88);
  const size_t puffer = std::max<size_t>(Wort(kopf + 90), kHlpMindestPuffer);
  const size_t blaetter = Wort(kopf + 92);
  const size_t knoten = blaetter > 0 ? 2 * blaetter - 1 : 0;
  const uint64_t bedarf = puffer + kHlpEintragGroesse * (n + 1) + 5 * knoten;
  if (dos::FreierSpeicher() < bedarf) return HlpStatus::KeinSpeicher;

  db->puffer.assign(puffer, 0);
  // Slot 0 stays empty, which lets HlpSuchen use 0 for "not found".
  db->eintraege.assign(n + 1, HlpEintrag{});
  std::vector<uint8_t> tabelle(kHlpEintragGroesse * n);
  if (!LiesGenau(datei.get(), tabelle.data(), tabelle.size())) return HlpStatus::Lesefehler;
  for (size_t i = 1; i <= n; ++i) {
    const uint8_t* e = tabelle.data() + kHlpEintragGroesse * (i - 1);
    db->eintraege[i] = HlpEintrag{Wort(e), Wort(e + 2), Doppelwort(e + 4), Wort(e + 8), e[10]};
  }
  // n leaves take 9n bits and their n - 1 branches one each, 10n - 1 in all. Two leaves need 19
  // bits, and 20 / 8 + 1 = 3 bytes hold them.
  const size_t beschreibung = (10 * blaetter) / 8 + 1;
  if (beschreibung > puffer) return HlpStatus::Lesefehler;
  if (!LiesGenau(datei.get(), db->puffer.data(), beschreibung)) return HlpStatus::Lesefehler;
  if (!HlpBaumBauen(db->puffer.data(), beschreibung, static_cast<int>(blaetter), &db->knoten)) {
    return HlpStatus::Lesefehler;
  }
  db->tabweite = tabweite;
  db->datei = std::move(datei);
  db->speicher = bedarf;
  dos::SpeicherNehmen(bedarf);
  return HlpStatus::Ok;
}

}  // namespace

// Whatever db held is closed first, even if the new file then fails to open. After a failure
// searches give 0 and reads give Lesefehler.
HlpStatus HlpOeffnen(const std::string& pfad, HlpDatenbank* db) {
  HlpSchliessen(db);
  db->pfad = pfad;
  const HlpStatus status = OeffnenIntern(pfad, db);
  if (status != HlpStatus::Ok) HlpSchliessen(db);
  return status;
}

void HlpSchliessen(HlpDatenbank* db) {
  if (db->speicher) dos::SpeicherGeben(db->speicher);
  // Set to 0 so that closing again does not give the same memory back twice.
  db->speicher = 0;
  db->datei.reset();
  db->puffer.clear();
  db->eintraege.clear();
  db->knoten.clear();
}

int HlpSuchen(const HlpDatenbank& db, std::string_view name) {
  const std::string gross = HlpGross(name);
  const uint16_t schluessel = HlpSchluessel(gross);
  const uint16_t crc = HlpCrc16(gross);
  // The key keeps just the low byte of the length, so a name of 261 characters would pass for one
  // of 5.
  if (gross.size() > 255) return 0;
  for (size_t i = 1; i < db.eintraege.size(); ++i) {
    // A match rests on length, first character and CRC, not on the name itself; the first fitting
    // entry wins.
    if (db.eintraege[i].schluessel == schluessel && db.eintraege[i].crc == crc) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

HlpStatus HlpLesen(HlpDatenbank& db, int nummer, HlpText* text) {
  text->seiten.assign(1, HlpSeite{});
  if (!db.datei || nummer < 1 || static_cast<size_t>(nummer) >= db.eintraege.size()) {
    return HlpStatus::Lesefehler;
  }
  const HlpEintrag& e = db.eintraege[nummer];
  // The entry's length comes from the file, and the buffer was sized once at opening.
  if (e.bytes > db.puffer.size()) return HlpStatus::Lesefehler;
  std::FILE* f = db.datei.get();
  if (std::fseek(f, static_cast<long>(e.offset), SEEK_SET) != 0) return HlpStatus::Lesefehler;
  if (!LiesGenau(f, db.puffer.data(), e.bytes)) return HlpStatus::Lesefehler;
  if (!HlpDekodieren(db.puffer.data(), e.bytes, e.startbit, db.knoten, db.tabweite, text)) {
    return HlpStatus::Lesefehler;
  }
  return HlpStatus::Ok;
}

}  // namespace hilfe
