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
// LX.NEU, the marker: while an update puts its new files in place, one line
// per file, "LX.PDF<TAB>LX.PDF.x7Gq2a.neu~" (a line of the name alone, from
// earlier versions, stands for the fixed name "LX.PDF.neu~").
//
// LX.LCK: locked (flock) by every update from its reading to its last rename.
// Readers never wait for it.
//
// A lookup answers from a copy of both files in memory. An update reads both
// files, changes them in memory and writes both anew beside the old ones;
// records the index names past the end of the data file are treated as
// absent, so nothing is ever read or written outside the file.
#include "lexicon/lexikon.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace lexikon {

namespace {

namespace fs = std::filesystem;
using Stand = LexZustand::Stand;

// A file changed less than this long ago may change again within the same
// timestamp: a copy of it stands for it only until the next check.
constexpr int64_t kRuheNs = 2'000'000'000;
// Readings that met an update half-way are made again, this many times at most.
constexpr int kLeseversuche = 10;
constexpr auto kSperrSchritt = std::chrono::milliseconds(5);

LexZustand zustand;

std::string Grund(int fehler) { return std::strerror(fehler); }

int64_t Ns(const struct timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

int64_t JetztNs() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Ns(t);
}

Stand StandAus(const struct stat& st) {
  return {S_ISREG(st.st_mode), st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
}

Stand StandVon(const char* name) {
  struct stat st {};
  if (::stat(LexPfad(name).c_str(), &st) != 0) return {};
  return StandAus(st);
}

int32_t LiesZahl(const unsigned char* b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

void IndexAus(const std::string& bytes, std::array<int32_t, 27>* index) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (int l = 1; l <= 26; ++l) (*index)[l] = LiesZahl(b + (l - 1) * 4);
}

std::string IndexBytes(const std::array<int32_t, 27>& index) {
  std::string b(kLexIndexBytes, '\0');
  for (int l = 1; l <= 26; ++l) {
    const auto v = static_cast<uint32_t>(index[l]);
    for (int k = 0; k < 4; ++k) b[(l - 1) * 4 + k] = static_cast<char>(v >> (8 * k) & 0xFF);
  }
  return b;
}

// --- Reading the files ---------------------------------------------------

// One file as read: opened and read whole (da), its identity, and why a file
// that is there could not be read (nothing when it is not there).
struct Datei {
  bool da = false;
  Stand stand;
  std::string bytes;
  std::string grund;
  int lesefehler = 0;  // errno of a read that failed after the file was opened
};

Datei DateiLesen(const std::string& pfad) {
  Datei d;
  struct stat st {};
  if (::stat(pfad.c_str(), &st) == 0) {
    d.stand = StandAus(st);
  } else if (errno == ENOENT || errno == ENOTDIR) {
    return d;  // not there (a lexicon not made yet): no need to try opening it
  }
  std::string grund;
  const int fd = dos::OeffneZumLesen(pfad, &grund);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) d.grund = grund;
    return d;
  }
  if (::fstat(fd, &st) == 0) {
    d.stand = StandAus(st);
    d.bytes.reserve(static_cast<size_t>(st.st_size));
  }
  char puffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      d.lesefehler = errno;
      d.grund = Grund(errno);
      d.bytes.clear();
      ::close(fd);
      return d;
    }
    if (n == 0) break;
    d.bytes.append(puffer, static_cast<size_t>(n));
  }
  ::close(fd);
  d.da = true;
  return d;
}

// The marker as read: the new files it names (bare names in the lexicon's
// folder, only such as an update of that file makes).
struct Marke {
  bool da = false;
  Stand stand;
  std::string daten_neu, index_neu;
};

Marke MarkeLesen() {
  Marke m;
  const Datei d = DateiLesen(LexPfad(kLexMarke));
  if (!d.da) return m;
  m.da = true;
  m.stand = d.stand;
  for (const char* name : {kLexDaten, kLexIndexDatei}) {
    std::string neu;
    size_t pos = 0;
    while (pos < d.bytes.size()) {
      const size_t ende = d.bytes.find('\n', pos);
      if (ende == std::string::npos) break;  // a marker that was cut short lists nothing more
      const std::string_view zeile(d.bytes.data() + pos, ende - pos);
      pos = ende + 1;
      const size_t tab = zeile.find('\t');
      if (zeile.substr(0, tab) != name) continue;
      neu = tab == std::string_view::npos ? std::string(name) + ".neu~"
                                          : std::string(zeile.substr(tab + 1));
    }
    if (neu.empty() || !dos::IstNeueDateiVon(name, neu)) continue;
    (name == kLexDaten ? m.daten_neu : m.index_neu) = neu;
  }
  return m;
}

// Whether a new file the marker names may be read in place of the file: a
// regular file (not a link) of the user's own or of the file's owner, as
// only such a one would be put in its place.
bool NeueLesbar(const char* name, const std::string& neu) {
  struct stat n {
  }, alt{};
  if (::lstat(LexPfad(neu).c_str(), &n) != 0 || !S_ISREG(n.st_mode)) return false;
  return n.st_uid == ::geteuid() ||
         (::stat(LexPfad(name).c_str(), &alt) == 0 && alt.st_uid == n.st_uid);
}

// --- The lock -------------------------------------------------------------

class Sperre {
 public:
  // Waits up to warten_ms for the lock (0: one try).
  explicit Sperre(int warten_ms) {
    // The lock file lies in the working folder, which the first update
    // makes.
    if (std::string warum; !dos::ArbeitsordnerAnlegen(&warum)) {
      grund_ = std::string(kLexSperre) + ": " + warum;
      return;
    }
    const std::string pfad = LexPfad(kLexSperre);
    constexpr int kArt = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(pfad.c_str(), O_RDWR | O_CREAT | kArt, 0666);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
      // A lock file of another user's, or a folder the user may not write:
      // a lock needs no writing.
      const int fehler = errno;
      fd_ = ::open(pfad.c_str(), O_RDONLY | kArt);
      if (fd_ < 0 && errno == ENOENT) errno = fehler;
    }
    if (fd_ < 0) {
      grund_ = std::string(kLexSperre) + ": " + Grund(errno);
      return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      grund_ = std::string(kLexSperre) + ": " + dos::kKeineNormaleDatei;
      ::close(fd_);
      fd_ = -1;
      return;
    }
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(warten_ms);
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        gehalten_ = true;
        return;
      }
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        grund_ = std::string(kLexSperre) + ": " + Grund(errno);
        return;
      }
      if (std::chrono::steady_clock::now() >= ende) {
        belegt_ = true;
        grund_ = "another program is changing the lexicon";
        return;
      }
      std::this_thread::sleep_for(kSperrSchritt);
    }
  }
  ~Sperre() {
    if (fd_ >= 0) ::close(fd_);  // and the lock goes with it
  }
  Sperre(const Sperre&) = delete;
  Sperre& operator=(const Sperre&) = delete;

  bool Gehalten() const { return gehalten_; }
  bool Belegt() const { return belegt_; }
  const std::string& Grund() const { return grund_; }

 private:
  static std::string Grund(int fehler) { return std::strerror(fehler); }
  int fd_ = -1;
  bool gehalten_ = false, belegt_ = false;
  std::string grund_;
};

// With the lock held: puts the new files an interrupted update left in
// place and removes the marker. False when a file could not be put there;
// the marker then stays, and readers take its new files.
bool Vollenden() {
  const Marke m = MarkeLesen();
  if (!m.da) return true;
  bool fertig = true;
  for (const auto& [name, neu] :
       {std::pair{kLexDaten, m.daten_neu}, std::pair{kLexIndexDatei, m.index_neu}}) {
    if (neu.empty() || ::access(LexPfad(neu).c_str(), F_OK) != 0) continue;
    if (!dos::ErsetzeDurchNeue(LexPfad(name), LexPfad(neu))) fertig = false;
  }
  if (fertig) std::remove(LexPfad(kLexMarke).c_str());
  return fertig;
}

// With the lock held: removes the new files of updates that were stopped
// before their marker (nothing names them), keeping those a marker that
// could not be finished still names.
void Aufraeumen() {
  const Marke m = MarkeLesen();
  const fs::path ordner = fs::path(LexPfad(kLexDaten)).parent_path();
  std::error_code fehler;
  for (fs::directory_iterator it(ordner.empty() ? fs::path(".") : ordner, fehler), ende;
       !fehler && it != ende; it.increment(fehler)) {
    const std::string name = it->path().filename().string();
    if (name == m.daten_neu || name == m.index_neu) continue;
    if (dos::IstNeueDateiVon(kLexDaten, name) || dos::IstNeueDateiVon(kLexIndexDatei, name) ||
        dos::IstNeueDateiVon(kLexMarke, name)) {
      ::unlink(LexPfad(name).c_str());
    }
  }
}

// Both files as they stood together. An update under way (its marker is
// there) is finished first when nobody holds the lock, else its new files are
// read; a reading that an update crossed is made again.
struct Lesung {
  Datei daten, index;
  bool ruhig = false;  // no update met, both files long unchanged
};

Lesung Lesen(bool gesperrt) {
  Lesung l;
  for (int versuch = 1;; ++versuch) {
    Marke m = MarkeLesen();
    if (m.da) {
      if (gesperrt) {
        if (Vollenden()) m = MarkeLesen();
      } else {
        const Sperre sperre(0);
        if (sperre.Gehalten() && Vollenden()) m = MarkeLesen();
      }
    }
    const auto lies = [](const char* name, const std::string& neu) {
      if (!neu.empty() && NeueLesbar(name, neu)) {
        Datei d = DateiLesen(LexPfad(neu));
        if (d.da) return d;
      }
      return DateiLesen(LexPfad(name));
    };
    l.index = lies(kLexIndexDatei, m.index_neu);
    l.daten = lies(kLexDaten, m.daten_neu);
    const Stand marke_nachher = StandVon(kLexMarke);
    // With a marker: still the same marker, so its update has not ended and
    // no other one begun. Without: still no marker, and the names still lead
    // to the files that were read.
    const bool stimmig = m.da ? marke_nachher == m.stand
                              : !marke_nachher.da && StandVon(kLexDaten) == l.daten.stand &&
                                    StandVon(kLexIndexDatei) == l.index.stand;
    if (stimmig || versuch >= kLeseversuche) {
      const int64_t jetzt = JetztNs();
      const auto alt = [&](const Stand& s) {
        return !s.da || (jetzt - s.geaendert_ns >= kRuheNs && jetzt - s.status_ns >= kRuheNs);
      };
      l.ruhig = stimmig && !m.da && alt(l.daten.stand) && alt(l.index.stand);
      return l;
    }
  }
}

// --- Lookups ----------------------------------------------------------------

// The record range [von, bis) of letter l by the index, limited to the
// records that exist.
void Gruppe(const std::array<int32_t, 27>& index, int l, int32_t anzahl, int32_t* von,
            int32_t* bis) {
  int j = l - 1;
  while (j > 0 && index[j] == 0) --j;
  *von = std::max<int32_t>(j > 0 ? index[j] : 0, 0);
  *bis = std::min(index[l], anzahl);
}

std::string_view SatzText(const char* satz) {
  return {satz + 1, static_cast<unsigned char>(satz[0])};
}

std::string SatzPhoneme(const char* satz) {
  const size_t laenge = std::min<size_t>(static_cast<unsigned char>(satz[31]), kLexFeld);
  return std::string(satz + 32, laenge);
}

// The copy from a reading of both files. A data file that cannot be opened
// makes every lookup "FILE ERROR"; an index that cannot be opened leaves the
// index in memory as it was. Other read failures end the program.
// The text of record r of the copy.
std::string_view KopieText(int32_t r) {
  return SatzText(zustand.kopie.saetze.data() + static_cast<size_t>(r) * kLexSatz);
}

void KopieMachen(Lesung&& l) {
  LexZustand::Kopie& k = zustand.kopie;
  const std::array<int32_t, 27> index_vorher = zustand.index;
  const bool war_gueltig = k.gueltig;
  k.gueltig = false;
  if (l.index.lesefehler != 0) {
    dos::Laufzeitfehler(kLexLesefehler, std::string(kLexIndexDatei) + ": " + l.index.grund);
  }
  if (l.index.da) {
    if (l.index.bytes.size() < static_cast<size_t>(kLexIndexBytes)) {
      dos::Laufzeitfehler(kLexLesefehler, std::string(kLexIndexDatei) + ": " + Grund(EIO));
    }
    IndexAus(l.index.bytes, &zustand.index);
  }
  if (l.daten.lesefehler != 0) {
    dos::Laufzeitfehler(kLexLesefehler, std::string(kLexDaten) + ": " + l.daten.grund);
  }
  l.daten.bytes.resize(l.daten.bytes.size() / kLexSatz * kLexSatz);
  k.daten = l.daten.stand;
  k.index = l.index.stand;
  k.ruhig = l.ruhig;
  // Files read again only because they changed a moment ago mostly hold
  // what they held: the table stays.
  if (war_gueltig && k.daten_da == l.daten.da && index_vorher == zustand.index &&
      k.saetze == l.daten.bytes) {
    k.gueltig = true;
    return;
  }
  k.texte.Leeren();
  k.daten_da = l.daten.da;
  k.saetze = std::move(l.daten.bytes);
  zustand.anzahl = static_cast<int32_t>(k.saetze.size() / kLexSatz);
  k.texte.Leeren(static_cast<size_t>(zustand.anzahl));
  for (int b = 1; b <= 26; ++b) {
    if (zustand.index[b] == 0) continue;
    int32_t von, bis;
    Gruppe(zustand.index, b, zustand.anzahl, &von, &bis);
    for (int32_t r = von; r < bis; ++r) {
      const std::string_view text = SatzText(k.saetze.data() + static_cast<size_t>(r) * kLexSatz);
      // A lookup scans the group of its text's letter only, the first equal
      // record winning.
      if (text.size() <= kLexFeld && LexBuchstabe(text) == b) k.texte.Eintragen(text, r, KopieText);
    }
  }
  k.gueltig = true;
}

// Looks at the files and reads them again unless the copy still stands for them.
void Auffrischen() {
  const LexZustand::Kopie& k = zustand.kopie;
  if (k.gueltig && k.ruhig && !StandVon(kLexMarke).da && StandVon(kLexDaten) == k.daten &&
      StandVon(kLexIndexDatei) == k.index) {
    return;
  }
  KopieMachen(Lesen(false));
}

// After an update of our own: the next lookup reads the files.
void Vergessen() {
  zustand.kopie.gueltig = false;
  zustand.geprueft = false;
}

// --- Updates --------------------------------------------------------------

std::string Satz(const LexEintrag& e) {
  std::string s(kLexSatz, '\0');
  s[0] = static_cast<char>(e.text.size());
  e.text.copy(&s[1], kLexFeld);
  s[31] = static_cast<char>(e.phoneme.size());
  e.phoneme.copy(&s[32], kLexFeld);
  return s;
}

bool TextGleich(const char* satz, std::string_view text) { return SatzText(satz) == text; }

// The lexicon in memory during an update.
//
// An index whose non-zero entries rise (as every update leaves it) splits
// the records into the letter groups, one after the other, and the records
// after the last group. New entries then wait in lists of their own, one per
// letter, a table finds each text, and the file is put together once at the
// end: an update of n entries costs about n, however they fall. Any other
// index is worked on record by record, as a single insertion would be.
class Speicher {
 public:
  // The text of record number r (>= 0), or of new record k (as -k - 1).
  struct Texte {
    const Speicher* speicher;
    std::string_view operator()(int32_t r) const {
      return SatzText(r >= 0 ? speicher->daten_.data() + static_cast<size_t>(r) * kLexSatz
                             : speicher->neue_[static_cast<size_t>(-r - 1)].data());
    }
  };

  bool daten_da = false;
  std::array<int32_t, 27> index{};
  bool daten_neu = false;
  bool index_neu = false;

  // Takes the data file's whole records.
  void Beginnen(std::string daten) {
    daten_ = std::move(daten);
    daten_.resize(daten_.size() / kLexSatz * kLexSatz);
    std::array<int32_t, 27> begrenzt = index;
    IndexBegrenzen(&begrenzt);
    int32_t vorher = 0;
    gruppen_ = true;
    for (int l = 1; l <= 26 && gruppen_; ++l) {
      if (begrenzt[l] == 0) continue;
      gruppen_ = begrenzt[l] > vorher;
      vorher = begrenzt[l];
    }
    if (!gruppen_) return;
    index = begrenzt;
    for (int l = 1; l <= 26; ++l) {
      if (index[l] == 0) continue;
      int32_t von, bis;
      Gruppe(index, l, AlteAnzahl(), &von, &bis);
      for (int32_t r = von; r < bis; ++r) {
        const std::string_view text = SatzText(daten_.data() + static_cast<size_t>(r) * kLexSatz);
        if (text.size() <= kLexFeld && LexBuchstabe(text) == l)
          texte_.Eintragen(text, r, Texte{this});
      }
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
      index.fill(0);
      Anhaengen(l, Satz(e));
      index_neu = true;
      return LexAusgang::Angelegt;
    }
    if (l == 0) return LexAusgang::OhneBuchstabe;
    return gruppen_ ? InGruppen(l, e) : AnOrt(l, e);
  }

  // The data file's bytes after the update; the index is brought to them.
  std::string Daten() {
    if (!gruppen_) return daten_;
    std::string daten;
    daten.reserve(daten_.size() + neue_.size() * kLexSatz);
    std::array<int32_t, 27> neu{};
    int32_t bis_hier = 0, letztes = 0;
    for (int l = 1; l <= 26; ++l) {
      const int32_t vorher = bis_hier;
      if (index[l] != 0) {
        int32_t von, bis;
        Gruppe(index, l, AlteAnzahl(), &von, &bis);
        daten.append(daten_, static_cast<size_t>(von) * kLexSatz,
                     static_cast<size_t>(bis - von) * kLexSatz);
        bis_hier += bis - von;
        letztes = bis;
      }
      for (const size_t k : neu_in_[l]) daten += neue_[k];
      bis_hier += static_cast<int32_t>(neu_in_[l].size());
      if (bis_hier > vorher) neu[l] = bis_hier;
    }
    daten.append(daten_, static_cast<size_t>(letztes) * kLexSatz);
    if (index_neu) index = neu;
    return daten;
  }

 private:
  int32_t AlteAnzahl() const { return static_cast<int32_t>(daten_.size() / kLexSatz); }
  int32_t Anzahl() const { return AlteAnzahl() + static_cast<int32_t>(neue_.size()); }

  // Entries that point past the end of the data file are cut back to it;
  // one that then no longer rises names an empty group and becomes 0.
  void IndexBegrenzen(std::array<int32_t, 27>* index_) const {
    const int32_t anzahl = AlteAnzahl();
    int32_t vorher = 0;
    for (int l = 1; l <= 26; ++l) {
      int32_t& v = (*index_)[l];
      if (v > anzahl || v < 0) {
        v = std::clamp(v, 0, anzahl);
        if (v <= vorher) v = 0;
      }
      if (v != 0) vorher = v;
    }
  }

  void Anhaengen(int l, std::string satz) {
    neue_.push_back(std::move(satz));
    const size_t k = neue_.size() - 1;
    neu_in_[l].push_back(k);
    texte_.Eintragen(SatzText(neue_[k].data()), -static_cast<int32_t>(k) - 1, Texte{this});
  }

  LexAusgang InGruppen(int l, const LexEintrag& e) {
    const std::string satz = Satz(e);
    if (const int32_t* nummer = texte_.Finde(e.text, Texte{this})) {
      // Written over in place: the text, and so the table's key, stays.
      char* ziel = *nummer >= 0 ? daten_.data() + static_cast<size_t>(*nummer) * kLexSatz
                                : neue_[static_cast<size_t>(-*nummer - 1)].data();
      std::memcpy(ziel, satz.data(), kLexSatz);
      daten_neu = true;
      return LexAusgang::Ueberschrieben;
    }
    if (Anzahl() >= kLexHoechstens) return LexAusgang::Voll;
    Anhaengen(l, satz);
    daten_neu = true;
    index_neu = true;
    return LexAusgang::Eingefuegt;
  }

  // The record number of the entry with this text, or -1.
  int32_t Finde(int l, std::string_view text) const {
    if (index[l] == 0) return -1;
    int32_t von, bis;
    Gruppe(index, l, AlteAnzahl(), &von, &bis);
    for (int32_t r = von; r < bis; ++r) {
      if (TextGleich(daten_.data() + static_cast<size_t>(r) * kLexSatz, text)) return r;
    }
    return -1;
  }

  // On an index that does not rise: the insertion as a single one would
  // make it, at the end of the letter's group.
  LexAusgang AnOrt(int l, const LexEintrag& e) {
    if (const int32_t r = Finde(l, e.text); r >= 0) {
      daten_.replace(static_cast<size_t>(r) * kLexSatz, kLexSatz, Satz(e));
      daten_neu = true;
      return LexAusgang::Ueberschrieben;
    }
    if (AlteAnzahl() >= kLexHoechstens) return LexAusgang::Voll;
    IndexBegrenzen(&index);
    int j = l;
    while (j > 0 && index[j] == 0) --j;
    const int32_t p = j > 0 ? index[j] : 0;
    daten_.insert(static_cast<size_t>(p) * kLexSatz, Satz(e));
    index[l] = p + 1;
    for (int m = l + 1; m <= 26; ++m) {
      if (index[m] != 0) ++index[m];
    }
    daten_neu = true;
    index_neu = true;
    return LexAusgang::Eingefuegt;
  }

  std::string daten_;
  bool gruppen_ = true;
  // New records, each in one letter's list; a deque keeps them where the
  // table's keys point.
  std::deque<std::string> neue_;
  std::array<std::vector<size_t>, 27> neu_in_;
  // Text -> record number (>= 0) or new record k (as -k - 1).
  Textverzeichnis texte_;
};

// Reads the lexicon for an update (the lock held). A file that is there but
// cannot be read stops the update before anything is written.
bool Laden(Speicher* s, std::string* grund) {
  Lesung l = Lesen(true);
  const auto fehler = [&](const char* name, const std::string& warum) {
    if (grund) *grund = std::string(name) + ": " + warum;
    return false;
  };
  if (!l.index.grund.empty()) return fehler(kLexIndexDatei, l.index.grund);
  if (!l.daten.grund.empty()) return fehler(kLexDaten, l.daten.grund);
  if (l.index.da) {
    if (l.index.bytes.size() < static_cast<size_t>(kLexIndexBytes)) {
      return fehler(kLexIndexDatei, std::to_string(l.index.bytes.size()) + " bytes instead of 104");
    }
    IndexAus(l.index.bytes, &zustand.index);
  }
  s->index = zustand.index;
  s->daten_da = l.daten.da;
  zustand.anzahl = static_cast<int32_t>(l.daten.bytes.size() / kLexSatz);
  s->Beginnen(std::move(l.daten.bytes));
  return true;
}

// Writes what changed (the lock held). Both new files are first written
// complete beside the old ones, then the marker that says so, then they are
// renamed over the old ones. A program stopped before the marker leaves the
// old pair; one stopped after it leaves the renames to the next reader or
// update. Either way the two files are never seen out of step.
bool Schreiben(Speicher& s, std::string* grund) {
  if (!s.daten_neu && !s.index_neu) return true;
  const std::string daten = s.daten_neu ? s.Daten() : std::string();
  std::vector<std::string> geschrieben;
  const auto aufgeben = [&] {
    for (const std::string& neu : geschrieben) std::remove(neu.c_str());
    return false;
  };
  std::string liste;
  const auto neben = [&](const char* name, std::string_view bytes) {
    const std::string pfad = LexPfad(name);
    std::string neu, warum;
    if (!dos::SchreibeDateiNeben(pfad, bytes, &neu, &warum)) {
      if (grund) *grund = std::string(name) + ": " + warum;
      return false;
    }
    geschrieben.push_back(neu);
    // The marker names the new file in the lexicon's folder; one that had to
    // go elsewhere (a folder the user may not write) cannot be named there.
    const std::string kurz = fs::path(neu).filename().string();
    if (LexPfad(kurz) != neu) {
      if (grund) *grund = std::string(name) + ": " + Grund(EACCES);
      return false;
    }
    liste += std::string(name) + "\t" + kurz + "\n";
    return true;
  };
  if (s.daten_neu && !neben(kLexDaten, daten)) return aufgeben();
  if (s.index_neu && !neben(kLexIndexDatei, IndexBytes(s.index))) return aufgeben();
  std::string warum;
  if (!dos::SchreibeDateiAtomar(LexPfad(kLexMarke), liste, &warum)) {
    if (grund) *grund = std::string(kLexMarke) + ": " + warum;
    return aufgeben();
  }
  // From here on the update stands: what Vollenden cannot put in place now,
  // readers take from the marker's files and the next update puts there.
  Vollenden();
  zustand.index = s.index;
  if (s.daten_neu) zustand.anzahl = static_cast<int32_t>(daten.size() / kLexSatz);
  return true;
}

}  // namespace

std::string LexPfad(std::string_view name) { return dos::ImArbeitsordner(name); }

LexZustand& Lex() { return zustand; }

void LexEinrichten() { zustand = LexZustand{}; }

LexStapel::LexStapel() {
  if (zustand.stapel++ == 0) zustand.geprueft = false;
}

LexStapel::~LexStapel() {
  if (zustand.stapel > 0) --zustand.stapel;
}

int LexBuchstabe(std::string_view text) {
  if (text.empty()) return 0;
  char c = text[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return c >= 'A' && c <= 'Z' ? c - 64 : 0;
}

void LexVollenden() {
  if (!StandVon(kLexMarke).da) return;
  const Sperre sperre(0);
  if (sperre.Gehalten()) Vollenden();
}

void LexIndexLaden() { Auffrischen(); }

void LexIndexSchreiben() {
  const Sperre sperre(zustand.sperre_ms);
  std::string grund = sperre.Grund();
  if (!sperre.Gehalten() ||
      !dos::SchreibeDateiAtomar(LexPfad(kLexIndexDatei), IndexBytes(zustand.index), &grund)) {
    dos::Laufzeitfehler(kLexSchreibfehler, std::string(kLexIndexDatei) + ": " + grund);
  }
  Vergessen();
}

LexDateien LexDateienLesen() {
  Lesung l = Lesen(false);
  LexDateien d;
  d.daten_da = l.daten.da;
  d.index_da = l.index.da;
  d.daten = std::move(l.daten.bytes);
  d.index = std::move(l.index.bytes);
  d.daten_grund = std::move(l.daten.grund);
  d.index_grund = std::move(l.index.grund);
  return d;
}

std::string LexSuchen(std::string_view text) {
  if (zustand.stapel == 0 || !zustand.geprueft) {
    Auffrischen();
    zustand.geprueft = zustand.stapel > 0;
  }
  zustand.index[0] = 0;
  const LexZustand::Kopie& k = zustand.kopie;
  if (!k.daten_da) return "FILE ERROR";
  const int l = LexBuchstabe(text);
  if (l == 0) return "INDEX ERROR";
  if (zustand.index[l] == 0 || text.size() > kLexFeld) return "NOT FOUND";
  const int32_t* r = k.texte.Finde(text, KopieText);
  if (!r) return "NOT FOUND";
  zustand.zuletzt = static_cast<int16_t>(*r);
  return SatzPhoneme(k.saetze.data() + static_cast<size_t>(*r) * kLexSatz);
}

LexAusgang LexEintragenStill(const LexEintrag& eintrag, std::string* grund) {
  return LexEintragenAlle({eintrag}, grund).front();
}

std::vector<LexAusgang> LexEintragenAlle(const std::vector<LexEintrag>& eintraege,
                                         std::string* grund) {
  const auto alle = [&](LexAusgang a) { return std::vector<LexAusgang>(eintraege.size(), a); };
  const Sperre sperre(zustand.sperre_ms);
  if (!sperre.Gehalten()) {
    if (grund) *grund = sperre.Grund();
    return alle(sperre.Belegt() ? LexAusgang::Belegt : LexAusgang::Schreibfehler);
  }
  Vollenden();
  Aufraeumen();
  Vergessen();
  Speicher s;
  if (!Laden(&s, grund)) return alle(LexAusgang::Lesefehler);
  std::vector<LexAusgang> ausgaenge;
  ausgaenge.reserve(eintraege.size());
  for (const LexEintrag& e : eintraege) ausgaenge.push_back(s.Eintragen(e));
  const bool gut = Schreiben(s, grund);
  Vergessen();
  if (!gut) return alle(LexAusgang::Schreibfehler);
  return ausgaenge;
}

int16_t LexZuletzt() { return zustand.zuletzt; }

}  // namespace lexikon
