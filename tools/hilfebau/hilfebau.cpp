/*
 * Compiles UTF-8 help sources into a Huffman-coded topic database and a plain index list.
 * QuelleLesen and OrdnerLesen gather topics and index entries in a Quellen, Pruefen holds them
 * against the limits, and HlpSchreiben and IdxSchreiben turn them into bytes. The writers cut
 * numbers to their field width without a word, so Pruefen belongs before them. A single code,
 * built from the bytes of all topics, serves the whole database; Pruefen builds the same one to
 * measure the coded sizes. The reading and checking functions stop at the first error, return
 * false and leave the message in fehler.
 */
#include "tools/hilfebau/hilfebau.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "platform/cp437/cp437.h"

namespace hilfebau {
namespace {

using hilfe::HlpCrc16;
using hilfe::HlpGross;
using hilfe::HlpSchluessel;

std::string Ort(std::string_view datei, int zeile) {
  return std::string(datei) + ":" + std::to_string(zeile) + ": ";
}

// Here i is an index into t.zeilen, which quellzeilen matches entry by entry. A topic without
// recorded source lines falls back to the line of its ":thema".
std::string Ort(const Thema& t, size_t i) {
  const int zeile = i < t.quellzeilen.size() ? t.quellzeilen[i] : t.anfang;
  return Ort(t.datei, zeile) + "Thema \"" + cp437::NachUtf8(t.name) + "\": ";
}

// substr shortens the count to what is there, so a string shorter than the prefix simply compares
// unequal.
bool Beginnt(std::string_view s, std::string_view vorn) { return s.substr(0, vorn.size()) == vorn; }

// ---- Huffman code ---------------------------------------------------------

struct Baumknoten {
  // For a leaf how often its byte occurs, for an inner node the sum of its two children.
  uint64_t gewicht = 0;
  int wert = -1;  // leaf byte, or -1 for an inner node
  // Indices into Kode::knoten, which stay valid while that vector grows; -1 in a leaf.
  int links = -1, rechts = -1;
};

// The leaves come first in knoten, in indices 0 to blaetter - 1, the inner nodes follow and the
// root is last. A byte without a leaf has an empty entry in bits, so only text that went into
// KodeBauen can be coded.
struct Kode {
  std::vector<Baumknoten> knoten;
  int wurzel = -1;
  std::array<std::vector<bool>, 256> bits;
  int blaetter = 0;
};

// Each line ends in a lone carriage return. Kodieren appends the same byte, and the two must
// agree, or that byte could end up without a code.
std::string TopicBytes(const Thema& t) {
  std::string s;
  for (const auto& z : t.zeilen) s += z + '\r';
  return s;
}

// Walks down the tree and gives every leaf the path to it, false for left and true for right. pfad
// is shared by all levels, and each call leaves it as it found it.
void Belegen(Kode* k, int n, std::vector<bool>& pfad) {
  const Baumknoten& b = k->knoten[n];
  if (b.wert >= 0) {
    k->bits[b.wert] = pfad;
    return;
  }
  pfad.push_back(false);
  Belegen(k, b.links, pfad);
  pfad.back() = true;
  Belegen(k, b.rechts, pfad);
  pfad.pop_back();
}

// One code for all topics. Ties are broken by creation order, so the same
// sources always give the same file.
Kode KodeBauen(const std::vector<Thema>& themen) {
  std::array<uint64_t, 256> haeufig{};
  for (const auto& t : themen) {
    // The cast matters because char may be signed: an umlaut in code page 437 lies above 0x7F and
    // would otherwise give a negative index.
    for (char c : TopicBytes(t)) ++haeufig[static_cast<uint8_t>(c)];
  }
  Kode k;
  for (int b = 0; b < 256; ++b) {
    if (haeufig[b]) k.knoten.push_back({haeufig[b], b, -1, -1});
  }
  // The window's tree needs an inner root: at least two leaves.
  for (int b = 0; k.knoten.size() < 2; ++b) {
    // Fillers have weight 0 and take the lowest bytes not in use. Without any topics these are 0
    // and 1; if only carriage returns occur, byte 0 joins them.
    if (!haeufig[b]) k.knoten.push_back({0, b, -1, -1});
  }
  k.blaetter = static_cast<int>(k.knoten.size());
  std::vector<int> offen(k.knoten.size());
  for (size_t i = 0; i < offen.size(); ++i) offen[i] = static_cast<int>(i);
  // Takes the node with the smallest weight out of offen, and among equal weights the one with the
  // smallest index.
  auto Kleinster = [&] {
    auto it = std::min_element(offen.begin(), offen.end(), [&](int a, int b) {
      return std::pair(k.knoten[a].gewicht, a) < std::pair(k.knoten[b].gewicht, b);
    });
    const int n = *it;
    offen.erase(it);
    return n;
  };
  while (offen.size() > 1) {
    const int a = Kleinster();
    const int b = Kleinster();
    // The lighter node goes left. For "aaaaabb" and its carriage return the weights are 5, 2 and
    // 1: the carriage return and b join to 3, then that node and a to 8. The codes are 00 for the
    // carriage return, 01 for b and 1 for a.
    k.knoten.push_back({k.knoten[a].gewicht + k.knoten[b].gewicht, -1, a, b});
    offen.push_back(static_cast<int>(k.knoten.size() - 1));
  }
  k.wurzel = offen[0];
  std::vector<bool> pfad;
  Belegen(&k, k.wurzel, pfad);
  return k;
}

// Collects bits into bytes, the highest bit of each byte first. Unused bits of the last byte are
// zero.
class Bits {
 public:
  void Schreibe(bool bit) {
    // Every eighth bit opens a fresh zero byte, so only set bits need writing. The bits 1, 0, 1
    // give 0xA0.
    if (n_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (n_ % 8)));
    ++n_;
  }
  void Schreibe(int wert, int breite) {
    for (int i = breite - 1; i >= 0; --i) Schreibe(((wert >> i) & 1) != 0);
  }
  size_t Anzahl() const { return n_; }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
  size_t n_ = 0;
};

// Writes the tree from the root, node before children, left before right: a 1 for an inner node, a
// 0 and the eight bits of the byte for a leaf. A reader can rebuild the tree from this without any
// lengths.
void Beschreiben(const Kode& k, int n, Bits* bits) {
  const Baumknoten& b = k.knoten[n];
  if (b.wert >= 0) {
    bits->Schreibe(false);
    bits->Schreibe(b.wert, 8);
    return;
  }
  bits->Schreibe(true);
  Beschreiben(k, b.links, bits);
  Beschreiben(k, b.rechts, bits);
}

// A topic's coded bytes and its byte count. The window's stop counter counts,
// for every line, the byte it starts in and each byte it moves on to, so a
// byte shared by two lines counts twice; the byte count is that sum, and the
// bytes are padded to it so the window can read that many.
struct Kodiert {
  std::string bytes;
  size_t zaehler = 0;
};

Kodiert Kodieren(const Kode& k, const Thema& t) {
  Bits bits;
  // startbit is the number of bits the text may use in its first byte. 8 adds nothing; 3 puts five
  // zero bits in front.
  for (int i = 0; i < 8 - t.startbit; ++i) bits.Schreibe(false);
  Kodiert aus;
  for (const auto& zeile : t.zeilen) {
    const size_t anfang = bits.Anzahl();
    for (char c : zeile + '\r') {
      for (bool b : k.bits[static_cast<uint8_t>(c)]) bits.Schreibe(b);
    }
    // A line in bits 5 to 17 touches bytes 0 to 2 and counts 17 / 8 - 5 / 8 + 1 = 3; the next line
    // starts at bit 18 and counts byte 2 again. The carriage return gives even an empty line at
    // least one bit, so the subtraction cannot go below its start.
    aus.zaehler += (bits.Anzahl() - 1) / 8 - anfang / 8 + 1;
  }
  aus.bytes = std::move(bits.Bytes());
  // Without lines only the filler bits of startbit could be here; they go, so that bytes and count
  // are both zero.
  if (t.zeilen.empty()) aus.bytes.clear();
  aus.bytes.resize(std::max(aus.bytes.size(), aus.zaehler), '\0');
  return aus;
}

// Appends the lowest bytes of wert, least significant first: 0x1234 in two bytes becomes 34 12.
// Higher bytes are dropped silently.
void Wort(std::string* s, uint32_t wert, int bytes) {
  for (int i = 0; i < bytes; ++i) s->push_back(static_cast<char>((wert >> (8 * i)) & 0xFF));
}

}  // namespace

// Appends to q, so several files can fill the same Quellen. After an error q keeps what was read
// up to that line. Each file starts without a current topic and cannot continue one from the file
// before.
bool QuelleLesen(std::string_view datei, std::string_view utf8, Quellen* q, std::string* fehler) {
  // Points into q->themen, where a push_back may move the elements. It is therefore set anew right
  // after each one.
  Thema* thema = nullptr;
  // Drops the empty lines at the end of the current topic, from both lists alike so that they stay
  // in step. It has to run before the next topic is added and once more after the last line.
  auto Abschliessen = [&] {
    if (!thema) return;
    while (!thema->zeilen.empty() && thema->zeilen.back().empty()) {
      thema->zeilen.pop_back();
      thema->quellzeilen.pop_back();
    }
  };
  int nummer = 0;
  for (size_t pos = 0; pos <= utf8.size();) {
    size_t ende = utf8.find('\n', pos);
    if (ende == std::string_view::npos) {
      // A final newline does not open another line: for "a\n" the second round starts at the end
      // of the text and stops. A last line without a newline is still read.
      if (pos == utf8.size()) break;
      ende = utf8.size();
    }
    std::string_view roh = utf8.substr(pos, ende - pos);
    pos = ende + 1;
    ++nummer;
    // The carriage return goes first, since blanks at the end of a line stand in front of it.
    if (!roh.empty() && roh.back() == '\r') roh.remove_suffix(1);
    while (!roh.empty() && roh.back() == ' ') roh.remove_suffix(1);
    std::string zeile = cp437::AusUtf8(roh);
    // A question mark stands in for a character the code page lacks, so a higher count after
    // conversion betrays one. Counting bytes in the UTF-8 text is sound, because no multi-byte
    // sequence contains that value.
    if (std::count(zeile.begin(), zeile.end(), '?') != std::count(roh.begin(), roh.end(), '?')) {
      *fehler = Ort(datei, nummer) + "Zeichen ohne Form in Codepage 437";
      return false;
    }
    if (!zeile.empty() && (zeile[0] == ';' || zeile[0] == '.')) continue;
    if (Beginnt(zeile, ":thema")) {
      Abschliessen();
      std::string name = zeile.substr(6);
      name.erase(0, name.find_first_not_of(' '));
      // Also turns away words that merely begin with ":thema", which need a blank at position 6.
      // The name is kept with its case and inner blanks.
      if (name.empty() || zeile.size() < 7 || zeile[6] != ' ') {
        *fehler = Ort(datei, nummer) + "\":thema\" ohne Namen";
        return false;
      }
      q->themen.push_back(Thema{});
      thema = &q->themen.back();
      thema->name = name;
      thema->datei = std::string(datei);
      thema->anfang = nummer;
      continue;
    }
    if (!thema) {
      if (zeile.empty()) continue;
      *fehler = Ort(datei, nummer) + "Text vor dem ersten \":thema\"";
      return false;
    }
    // The entry goes to the index under the current topic and not into the topic's lines. One
    // blank after ":i" is dropped, so ":iText" and ":i Text" mean the same.
    if (Beginnt(zeile, ":i")) {
      std::string text = zeile.substr(2);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      q->index.push_back({thema->name, text});
      continue;
    }
    if (!zeile.empty() && zeile[0] == ':' && !Beginnt(zeile, ":n") && !Beginnt(zeile, ":p")) {
      *fehler = Ort(datei, nummer) + "unbekannte Anweisung \"" + cp437::NachUtf8(zeile) + "\"";
      return false;
    }
    thema->zeilen.push_back(zeile);
    thema->quellzeilen.push_back(nummer);
  }
  Abschliessen();
  return true;
}

bool OrdnerLesen(const std::string& ordner, Quellen* q, std::string* fehler) {
  namespace fs = std::filesystem;
  std::vector<fs::path> dateien;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ordner, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".hilfe") dateien.push_back(e.path());
  }
  if (ec) {
    *fehler = ordner + ": " + ec.message();
    return false;
  }
  // Directory order is undefined. Sorting fixes the order of topics and index entries, and with it
  // the bytes of both output files.
  std::sort(dateien.begin(), dateien.end());
  for (const auto& d : dateien) {
    std::ifstream f(d, std::ios::binary);
    std::stringstream inhalt;
    inhalt << f.rdbuf();
    // An empty file sets the error state of inhalt only, not of f, and passes as a source without
    // topics. A file that could not be opened fails here.
    if (!f) {
      *fehler = d.string() + ": nicht lesbar";
      return false;
    }
    if (!QuelleLesen(d.filename().string(), inhalt.str(), q, fehler)) return false;
  }
  return true;
}

hilfe::HlpText Seiten(const Thema& thema, int tabweite) {
  hilfe::HlpText text;
  // The first page exists from the start, so lines before any ":p" have a place to go.
  text.seiten.assign(1, hilfe::HlpSeite{});
  for (const auto& zeile : thema.zeilen) {
    if (Beginnt(zeile, ":n")) {
      std::string t = zeile;
      // Turns ":nDateien" into " Dateien ", with a blank on either side. A second ":n" on the same
      // page replaces the first title.
      t[1] = ' ';
      text.seiten.back().titel = t.substr(1) + ' ';
    } else if (Beginnt(zeile, ":p")) {
      text.seiten.emplace_back();
    } else if (!Beginnt(zeile, ":") && !Beginnt(zeile, ";") && !Beginnt(zeile, ".")) {
      text.seiten.back().zeilen.push_back(hilfe::HlpZeileAufloesen(zeile, tabweite));
    }
  }
  return text;
}

bool Pruefen(const Quellen& q, int tabweite, std::string* fehler) {
  std::map<std::pair<uint16_t, uint16_t>, const Thema*> namen;
  for (const Thema& t : q.themen) {
    const std::string gross = HlpGross(t.name);
    if (gross.size() > 255) {
      *fehler = Ort(t.datei, t.anfang) + "Themenname zu lang";
      return false;
    }
    // The database stores only these two numbers for a topic, not its name. Two names that agree
    // in both could not be told apart there, even if they are spelled differently.
    const auto schluessel = std::pair(HlpSchluessel(gross), HlpCrc16(gross));
    if (auto [it, neu] = namen.emplace(schluessel, &t); !neu) {
      *fehler = Ort(t.datei, t.anfang) + "Thema \"" + cp437::NachUtf8(t.name) +
                "\" ist nicht zu unterscheiden von \"" + cp437::NachUtf8(it->second->name) +
                "\" (" + it->second->datei + ":" + std::to_string(it->second->anfang) + ")";
      return false;
    }
    // A topic has one page before any ":p". auf_seite starts over with each page, textzeilen runs
    // on through the topic, and title lines count in neither.
    int seiten = 1, auf_seite = 0, textzeilen = 0;
    for (size_t i = 0; i < t.zeilen.size(); ++i) {
      const std::string& z = t.zeilen[i];
      // This limit is for the line as written, with its escapes. The visible width is checked
      // further down on the resolved line, so a line can pass one test and fail the other.
      if (z.size() > static_cast<size_t>(hilfe::kHlpRohBreite)) {
        *fehler = Ort(t, i) + "Zeile länger als 79 Zeichen";
        return false;
      }
      if (Beginnt(z, ":n")) {
        // The two characters of ":n" do not count. A title of 64 with the two blanks that Seiten
        // adds comes to 66, the full visible width.
        if (z.size() - 2 > static_cast<size_t>(kTitelBreite)) {
          *fehler =
              Ort(t, i) + "Seitentitel breiter als " + std::to_string(kTitelBreite) + " Zeichen";
          return false;
        }
      } else if (Beginnt(z, ":p")) {
        if (++seiten > hilfe::kHlpMaxSeiten) {
          *fehler = Ort(t, i) + "mehr als 12 Seiten";
          return false;
        }
        auf_seite = 0;
      } else {
        if (hilfe::HlpZeileAufloesen(z, tabweite).size() > static_cast<size_t>(kSichtbareBreite)) {
          *fehler = Ort(t, i) + "Zeile breiter als " + std::to_string(kSichtbareBreite) +
                    " Zeichen im Hilfefenster";
          return false;
        }
        if (++auf_seite > hilfe::kHlpSeitenZeilen) {
          *fehler = Ort(t, i) + "mehr als 15 Zeilen auf einer Seite";
          return false;
        }
        if (++textzeilen > hilfe::kHlpMaxZeilen) {
          *fehler = Ort(t, i) + "mehr als 192 Textzeilen";
          return false;
        }
      }
    }
  }
  // Runs after all topics are in namen, and looks entries up by the same pair of numbers.
  for (const auto& e : q.index) {
    const std::string gross = HlpGross(e.thema);
    if (!namen.count(std::pair(HlpSchluessel(gross), HlpCrc16(gross)))) {
      *fehler = "Index: Thema \"" + cp437::NachUtf8(e.thema) + "\" gibt es nicht";
      return false;
    }
    if (e.text.size() > static_cast<size_t>(kIndexBreite) || e.thema.size() >= 255) {
      *fehler = "Index: Eintrag zu \"" + cp437::NachUtf8(e.thema) + "\" breiter als " +
                std::to_string(kIndexBreite) + " Zeichen";
      return false;
    }
  }
  // Both counts are written as 16-bit words.
  if (q.index.size() > 0xFFFF || q.themen.size() > 0xFFFF) {
    *fehler = "zu viele Themen";
    return false;
  }
  // KodeBauen gives the same code for the same topics, so the sizes measured here are those
  // HlpSchreiben will store in 16 bits. It needs every topic, as each one influences the code.
  const Kode kode = KodeBauen(q.themen);
  for (const Thema& t : q.themen) {
    if (Kodieren(kode, t).zaehler > 0xFFFF) {
      *fehler = Ort(t.datei, t.anfang) + "Thema \"" + cp437::NachUtf8(t.name) + "\" zu groß";
      return false;
    }
  }
  return true;
}

// Lays out the header, one entry per topic, the tree description and the coded texts, in that
// order.
std::string HlpSchreiben(const std::vector<Thema>& themen, int tabweite) {
  const Kode kode = KodeBauen(themen);
  Bits baum;
  Beschreiben(kode, kode.wurzel, &baum);
  std::string beschreibung = std::move(baum.Bytes());
  // n leaves take 9n bits and the n - 1 inner nodes one each, 10n - 1 in all. Three leaves need 29
  // bits and get 4 bytes; four need 39 bits, thus 5 bytes, and get a sixth of zeros. The resize
  // never cuts anything off.
  beschreibung.resize((10 * kode.blaetter) / 8 + 1, '\0');

  std::vector<Kodiert> texte;
  // Becomes the largest block in the file, be it the tree description or the byte count of a
  // topic.
  size_t puffer = beschreibung.size();
  for (const Thema& t : themen) {
    texte.push_back(Kodieren(kode, t));
    puffer = std::max(puffer, texte.back().zaehler);
  }

  std::string aus = "TALVOREX Hilfe-Datenbank\r\n\x1A";
  // Zero bytes fill the text up to 80, so the numbers behind it start at a fixed place whatever
  // the text's length.
  aus.resize(80, '\0');
  Wort(&aus, hilfe::kHlpVersion, 2);
  Wort(&aus, hilfe::kHlpSignatur, 2);
  Wort(&aus, static_cast<uint32_t>(tabweite), 2);
  Wort(&aus, 0, 2);
  Wort(&aus, static_cast<uint32_t>(themen.size()), 2);
  Wort(&aus, static_cast<uint32_t>(puffer), 2);
  Wort(&aus, static_cast<uint32_t>(kode.blaetter), 2);
  aus.resize(hilfe::kHlpKopfGroesse, '\0');

  // Where the first topic's text will start, counted from the beginning of the file. Each entry
  // then moves it on by the bytes actually stored, so the texts must be appended in the order of
  // the entries.
  size_t offset = aus.size() + hilfe::kHlpEintragGroesse * themen.size() + beschreibung.size();
  for (size_t i = 0; i < themen.size(); ++i) {
    const std::string gross = HlpGross(themen[i].name);
    Wort(&aus, HlpSchluessel(gross), 2);
    Wort(&aus, HlpCrc16(gross), 2);
    Wort(&aus, static_cast<uint32_t>(offset), 4);
    Wort(&aus, static_cast<uint32_t>(texte[i].zaehler), 2);
    aus.push_back(static_cast<char>(themen[i].startbit));
    aus.push_back('\0');
    offset += texte[i].bytes.size();
  }
  aus += beschreibung;
  for (const auto& t : texte) aus += t.bytes;
  return aus;
}

// Writes the number of entries, then two lines for each, topic name and index text, in the order
// they were read. An empty text still takes its line, which keeps the pairs aligned.
std::string IdxSchreiben(const std::vector<IndexEintrag>& index) {
  std::string aus;
  Wort(&aus, static_cast<uint32_t>(index.size()), 2);
  for (const auto& e : index) aus += e.thema + "\r\n" + e.text + "\r\n";
  return aus;
}

}  // namespace hilfebau
