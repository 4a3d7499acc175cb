// The lexicon files.
//
// LX.PDF: records of 62 bytes, no header; record r starts at byte 62 * r.
//   byte 0      length of the text, 0..30
//   bytes 1-30  the text (code page 437)
//   byte 31     length of the phoneme string, 0..30
//   bytes 32-61 the phoneme string
// Bytes after a string's length mean nothing (we write zeros there). The
// records of one initial letter stand together, the groups in the order A..Z,
// and within a group in the order they were added.
//
// LX.IDX: 26 signed 32-bit little-endian numbers, one per letter A..Z: 0 for
// a letter without records, else the record number just after its group.
// The records of letter L are p..q-1, q its entry and p the nearest non-zero
// entry of an earlier letter (0 when there is none).
//
// A lookup reads the index and one letter group, or scans a copy of the
// data file kept while that file stays the same. An update reads the whole
// data file, changes it in memory and writes both files anew beside the old
// ones; records the index names past the end of the data file are treated as
// absent, so nothing is ever read or written outside the file.
#include "lexicon/lexikon.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace lexikon {

namespace {

constexpr int kBuendel = 256;  // records read at a time during a lookup

LexZustand zustand;

std::string Grund(int fehler) { return std::strerror(fehler); }

// The data file's size in bytes, or -1 when it cannot be opened.
int64_t DatenGroesse() {
  const int fd = dos::OeffneZumLesen(LexDatei(kLexDaten));
  if (fd < 0) return -1;
  struct stat st {};
  const bool gut = ::fstat(fd, &st) == 0;
  ::close(fd);
  return gut ? static_cast<int64_t>(st.st_size) : -1;
}

int32_t LiesZahl(const unsigned char* b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

std::string IndexBytes(const std::array<int32_t, 27>& index) {
  std::string b(kLexIndexBytes, '\0');
  for (int l = 1; l <= 26; ++l) {
    const auto v = static_cast<uint32_t>(index[l]);
    for (int k = 0; k < 4; ++k) b[(l - 1) * 4 + k] = static_cast<char>(v >> (8 * k) & 0xFF);
  }
  return b;
}

// A name without the folders before it.
std::string_view OhneOrdner(std::string_view pfad) {
  const size_t schraeg = pfad.rfind('/');
  return schraeg == std::string_view::npos ? pfad : pfad.substr(schraeg + 1);
}

}  // namespace

std::string LexDatei(std::string_view name) { return dos::ImArbeitsordner(name); }

void LexVollenden() {
  std::string liste;
  const std::string marke = LexDatei(kLexMarke);
  if (!dos::LiesDatei(marke, &liste)) return;
  // Only the lexicon's own two files are ever replaced, and only by new
  // files of their own beside them, whatever the marker says. A line names
  // the file and its new file within the folder
  // ("LX.PDF<TAB>LX.PDF.x7Gq2a.neu~"), so that the folder can move; a line of
  // the name alone, from earlier versions, stands for the fixed name.
  bool fertig = true;
  for (const char* name : {kLexDaten, kLexIndexDatei}) {
    std::string neu;
    size_t pos = 0;
    while (pos < liste.size()) {
      size_t ende = liste.find('\n', pos);
      if (ende == std::string::npos) break;  // a marker that was cut short lists nothing more
      const std::string_view zeile(liste.data() + pos, ende - pos);
      pos = ende + 1;
      const size_t tab = zeile.find('\t');
      if (zeile.substr(0, tab) != name) continue;
      neu = LexDatei(tab == std::string_view::npos ? std::string(name) + ".neu~"
                                                   : std::string(zeile.substr(tab + 1)));
    }
    const std::string pfad = LexDatei(name);
    if (neu.empty() || !dos::IstNeueDateiVon(pfad, neu)) continue;
    if (::access(neu.c_str(), F_OK) == 0 && !dos::ErsetzeDurchNeue(pfad, neu)) fertig = false;
  }
  if (fertig) std::remove(marke.c_str());
}

namespace {

// Reads LX.IDX into *index. False when it cannot be opened; a file that
// opens but does not hold 26 entries is a read error (*fehler set).
bool LiesIndex(std::array<int32_t, 27>* index, int* fehler) {
  LexVollenden();
  *fehler = 0;
  const int fd = dos::OeffneZumLesen(LexDatei(kLexIndexDatei));
  if (fd < 0) return false;
  unsigned char b[kLexIndexBytes];
  size_t gelesen = 0;
  while (gelesen < sizeof b) {
    const ssize_t n = ::read(fd, b + gelesen, sizeof b - gelesen);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *fehler = n < 0 ? errno : EIO;
      break;
    }
    gelesen += static_cast<size_t>(n);
  }
  ::close(fd);
  if (*fehler == 0) {
    for (int l = 1; l <= 26; ++l) (*index)[l] = LiesZahl(b + (l - 1) * 4);
  }
  return true;
}

// The record range [von, bis) of letter l by the index, limited to the
// records that exist.
void Gruppe(const std::array<int32_t, 27>& index, int l, int32_t anzahl, int32_t* von,
            int32_t* bis) {
  int j = l - 1;
  while (j > 0 && index[j] == 0) --j;
  *von = std::max<int32_t>(j > 0 ? index[j] : 0, 0);
  *bis = std::min(index[l], anzahl);
}

bool TextGleich(const char* satz, std::string_view text) {
  const auto laenge = static_cast<unsigned char>(satz[0]);
  if (laenge != text.size()) return false;
  // Words of one group share their first letter and often more: the last
  // character tells most of them apart before the whole comparison.
  return laenge == 0 ||
         (satz[laenge] == text.back() && std::memcmp(satz + 1, text.data(), text.size()) == 0);
}

std::string SatzPhoneme(const char* satz) {
  const size_t laenge = std::min<size_t>(static_cast<unsigned char>(satz[31]), kLexFeld);
  return std::string(satz + 32, laenge);
}

std::string Satz(const LexEintrag& e) {
  std::string s(kLexSatz, '\0');
  s[0] = static_cast<char>(e.text.size());
  e.text.copy(&s[1], kLexFeld);
  s[31] = static_cast<char>(e.phoneme.size());
  e.phoneme.copy(&s[32], kLexFeld);
  return s;
}

// The lexicon in memory during an update.
struct Speicher {
  bool daten_da = false;
  std::string daten;  // whole records only
  std::string alt;    // the data file as it was read
  std::array<int32_t, 27> index{};
  bool daten_neu = false;
  bool index_neu = false;

  int32_t Anzahl() const { return static_cast<int32_t>(daten.size() / kLexSatz); }

  // The record number of the entry with this text, or -1.
  int32_t Finde(std::string_view text) const {
    const int l = LexBuchstabe(text);
    if (l == 0 || index[l] == 0 || text.size() > kLexFeld) return -1;
    int32_t von, bis;
    Gruppe(index, l, Anzahl(), &von, &bis);
    for (int32_t r = von; r < bis; ++r) {
      if (TextGleich(daten.data() + static_cast<size_t>(r) * kLexSatz, text)) return r;
    }
    return -1;
  }

  // Entries that point past the end of the data file are cut back to it;
  // one that then no longer rises names an empty group and becomes 0.
  void IndexBegrenzen() {
    const int32_t anzahl = Anzahl();
    int32_t vorher = 0;
    for (int l = 1; l <= 26; ++l) {
      int32_t& v = index[l];
      if (v > anzahl || v < 0) {
        v = std::clamp(v, 0, anzahl);
        if (v <= vorher) v = 0;
      }
      if (v != 0) vorher = v;
    }
  }

  LexAusgang Eintragen(const LexEintrag& e) {
    if (e.text.size() > kLexFeld || e.phoneme.size() > kLexFeld) return LexAusgang::ZuLang;
    const int l = LexBuchstabe(e.text);
    if (!daten_da) {
      // No data file: it is created; with a letter the entry is its first record.
      daten_da = true;
      daten_neu = true;
      if (l == 0) return LexAusgang::LeerAngelegt;
      daten = Satz(e);
      index.fill(0);
      index[l] = 1;
      index_neu = true;
      return LexAusgang::Angelegt;
    }
    if (l == 0) return LexAusgang::OhneBuchstabe;
    if (const int32_t r = Finde(e.text); r >= 0) {
      zustand.zuletzt = static_cast<int16_t>(r);
      daten.replace(static_cast<size_t>(r) * kLexSatz, kLexSatz, Satz(e));
      daten_neu = true;
      return LexAusgang::Ueberschrieben;
    }
    if (Anzahl() >= kLexHoechstens) return LexAusgang::Voll;
    IndexBegrenzen();
    int j = l;
    while (j > 0 && index[j] == 0) --j;
    const int32_t p = j > 0 ? index[j] : 0;
    daten.insert(static_cast<size_t>(p) * kLexSatz, Satz(e));
    index[l] = p + 1;
    for (int m = l + 1; m <= 26; ++m) {
      if (index[m] != 0) ++index[m];
    }
    daten_neu = true;
    index_neu = true;
    return LexAusgang::Eingefuegt;
  }
};

// Reads the lexicon for an update, as a lookup would see it.
bool Laden(Speicher* s, std::string* grund) {
  LexIndexLaden();
  s->index = zustand.index;
  const std::string daten = LexDatei(kLexDaten);
  s->daten_da = dos::DateiLesbar(daten);
  if (s->daten_da) {
    if (!dos::LiesDatei(daten, &s->alt, grund)) return false;
    s->daten = s->alt;
    s->daten.resize(s->daten.size() / kLexSatz * kLexSatz);
  }
  zustand.anzahl = s->Anzahl();
  return true;
}

// Writes what changed. Both new files are first written complete beside the
// old ones, then the marker that says so, then they are renamed over the old
// ones (LexVollenden). A program stopped before the marker leaves the old
// pair; one stopped after it leaves the renames to the next reader. Either
// way the two files are never seen out of step.
bool Schreiben(const Speicher& s, std::string* grund) {
  if (!s.daten_neu && !s.index_neu) return true;
  if (!dos::ArbeitsordnerAnlegen(grund)) return false;
  std::vector<std::string> geschrieben;
  const auto aufgeben = [&] {
    for (const std::string& neu : geschrieben) std::remove(neu.c_str());
    return false;
  };
  std::string liste;
  const auto neben = [&](const char* name, std::string_view bytes) {
    std::string neu;
    if (!dos::SchreibeDateiNeben(LexDatei(name), bytes, &neu, grund)) return false;
    geschrieben.push_back(neu);
    liste += std::string(name) + "\t" + std::string(OhneOrdner(neu)) + "\n";
    return true;
  };
  if (s.daten_neu && !neben(kLexDaten, s.daten)) return aufgeben();
  if (s.index_neu && !neben(kLexIndexDatei, IndexBytes(s.index))) return aufgeben();
  if (!dos::SchreibeDateiAtomar(LexDatei(kLexMarke), liste, grund)) return aufgeben();
  LexVollenden();
  zustand.index = s.index;
  zustand.anzahl = s.Anzahl();
  return true;
}

// A file changed less than this long ago may change again within the same
// timestamp, so no copy is made of it.
constexpr int64_t kRuheNs = 2'000'000'000;

int64_t Ns(const struct timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

int64_t JetztNs() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Ns(t);
}

bool KopiePasst(const LexZustand::Kopie& k, const struct stat& st) {
  return k.gueltig && k.geraet == st.st_dev && k.knoten == st.st_ino && k.groesse == st.st_size &&
         k.geaendert_ns == Ns(st.st_mtim) && k.status_ns == Ns(st.st_ctim);
}

// Reads the whole file into the copy when it has been at rest long enough.
void KopieMachen(int fd, const struct stat& st) {
  LexZustand::Kopie& k = zustand.kopie;
  k.gueltig = false;
  const int64_t jetzt = JetztNs();
  if (jetzt - Ns(st.st_mtim) < kRuheNs || jetzt - Ns(st.st_ctim) < kRuheNs) return;
  k.daten.resize(static_cast<size_t>(st.st_size));
  size_t gelesen = 0;
  while (gelesen < k.daten.size()) {
    const ssize_t n = ::pread(fd, k.daten.data() + gelesen, k.daten.size() - gelesen,
                              static_cast<off_t>(gelesen));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    gelesen += static_cast<size_t>(n);
  }
  k.gueltig = true;
  k.geraet = st.st_dev;
  k.knoten = st.st_ino;
  k.groesse = st.st_size;
  k.geaendert_ns = Ns(st.st_mtim);
  k.status_ns = Ns(st.st_ctim);
}

std::string SucheInDatei(int fd, const struct stat& st, std::string_view text) {
  const int l = LexBuchstabe(text);
  if (l == 0) return "INDEX ERROR";
  if (zustand.index[l] == 0 || text.size() > kLexFeld) return "NOT FOUND";
  int32_t von, bis;
  Gruppe(zustand.index, l, zustand.anzahl, &von, &bis);
  if (von >= bis) return "NOT FOUND";

  if (!KopiePasst(zustand.kopie, st)) KopieMachen(fd, st);
  if (zustand.kopie.gueltig) {
    for (int32_t r = von; r < bis; ++r) {
      const char* satz = zustand.kopie.daten.data() + static_cast<size_t>(r) * kLexSatz;
      if (TextGleich(satz, text)) {
        zustand.zuletzt = static_cast<int16_t>(r);
        return SatzPhoneme(satz);
      }
    }
    return "NOT FOUND";
  }

  char puffer[kBuendel * kLexSatz];
  for (int32_t r = von; r < bis;) {
    const int32_t stueck = std::min(bis - r, kBuendel);
    const ssize_t n = ::pread(fd, puffer, static_cast<size_t>(stueck) * kLexSatz,
                              static_cast<off_t>(r) * kLexSatz);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int fehler = errno;
      ::close(fd);
      dos::Laufzeitfehler(kLexLesefehler, std::string(kLexDaten) + ": " + Grund(fehler));
    }
    const int32_t saetze = static_cast<int32_t>(n / kLexSatz);
    for (int32_t k = 0; k < saetze; ++k) {
      const char* satz = puffer + static_cast<size_t>(k) * kLexSatz;
      if (TextGleich(satz, text)) {
        zustand.zuletzt = static_cast<int16_t>(r + k);
        return SatzPhoneme(satz);
      }
    }
    if (saetze < stueck) break;  // the file ended early: the rest is absent
    r += stueck;
  }
  return "NOT FOUND";
}

bool FehlenPasst(const LexZustand::Fehlen& f, const struct stat& ordner) {
  return f.gueltig && f.geraet == ordner.st_dev && f.knoten == ordner.st_ino &&
         f.geaendert_ns == Ns(ordner.st_mtim) && f.status_ns == Ns(ordner.st_ctim);
}

// After the data file was found missing: notes the directory when the other
// two files are missing too and its last change is old enough that a name
// added now would change its modification time.
void FehlenMerken(const struct stat& ordner) {
  if (JetztNs() - Ns(ordner.st_mtim) < kRuheNs) return;
  for (const char* name : {kLexIndexDatei, kLexMarke}) {
    if (::access(LexDatei(name).c_str(), F_OK) == 0 || errno != ENOENT) return;
  }
  zustand.fehlen = {true, ordner.st_dev, ordner.st_ino, Ns(ordner.st_mtim), Ns(ordner.st_ctim)};
}

}  // namespace

LexZustand& Lex() { return zustand; }

void LexEinrichten() { zustand = LexZustand{}; }

int LexBuchstabe(std::string_view text) {
  if (text.empty()) return 0;
  char c = text[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return c >= 'A' && c <= 'Z' ? c - 64 : 0;
}

void LexIndexLaden() {
  int fehler = 0;
  if (LiesIndex(&zustand.index, &fehler) && fehler != 0) {
    dos::Laufzeitfehler(kLexLesefehler, std::string(kLexIndexDatei) + ": " + Grund(fehler));
  }
  const int64_t groesse = DatenGroesse();
  zustand.anzahl = groesse < 0 ? 0 : static_cast<int32_t>(groesse / kLexSatz);
}

void LexIndexSchreiben() {
  std::string grund;
  if (!dos::ArbeitsordnerAnlegen(&grund) ||
      !dos::SchreibeDateiAtomar(LexDatei(kLexIndexDatei), IndexBytes(zustand.index), &grund)) {
    dos::Laufzeitfehler(kLexSchreibfehler, std::string(kLexIndexDatei) + ": " + grund);
  }
}

std::string LexSuchen(std::string_view text) {
  // The folder is looked at before the files, so that a file added after
  // it changes what the next lookup sees there.
  struct stat ordner {};
  const std::string ordner_pfad = dos::Arbeitsordner();
  const bool ordner_da = ::stat(ordner_pfad.c_str(), &ordner) == 0;
  // A working folder not made yet holds no lexicon (the index in memory
  // stays, as for a missing LX.IDX).
  const bool ordner_fehlt = !ordner_da && errno == ENOENT;
  if (ordner_fehlt || (ordner_da && FehlenPasst(zustand.fehlen, ordner))) {
    zustand.index[0] = 0;
    zustand.anzahl = 0;
    return "FILE ERROR";
  }
  zustand.fehlen.gueltig = false;
  int fehler = 0;
  if (LiesIndex(&zustand.index, &fehler) && fehler != 0) {
    dos::Laufzeitfehler(kLexLesefehler, std::string(kLexIndexDatei) + ": " + Grund(fehler));
  }
  zustand.index[0] = 0;
  // One opening of the data file serves to see that it is there, to count its
  // records and to read the group.
  const int fd = dos::OeffneZumLesen(LexDatei(kLexDaten));
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (fd < 0 && errno == ENOENT && ordner_da) FehlenMerken(ordner);
    if (fd >= 0) ::close(fd);
    zustand.anzahl = 0;
    return "FILE ERROR";
  }
  zustand.anzahl = static_cast<int32_t>(st.st_size / kLexSatz);
  std::string ergebnis = SucheInDatei(fd, st, text);
  ::close(fd);
  return ergebnis;
}

LexAusgang LexEintragenStill(const LexEintrag& eintrag, std::string* grund) {
  return LexEintragenAlle({eintrag}, grund).front();
}

std::vector<LexAusgang> LexEintragenAlle(const std::vector<LexEintrag>& eintraege,
                                         std::string* grund) {
  Speicher s;
  if (!Laden(&s, grund)) return std::vector<LexAusgang>(eintraege.size(), LexAusgang::Lesefehler);
  std::vector<LexAusgang> ausgaenge;
  ausgaenge.reserve(eintraege.size());
  for (const LexEintrag& e : eintraege) ausgaenge.push_back(s.Eintragen(e));
  if (!Schreiben(s, grund)) {
    return std::vector<LexAusgang>(eintraege.size(), LexAusgang::Schreibfehler);
  }
  return ausgaenge;
}

int16_t LexZuletzt() { return zustand.zuletzt; }

}  // namespace lexikon
