#include "platform/dos/dateien.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEndung = ".neu~";
constexpr size_t kZufallszeichen = 6;
constexpr int kVersuche = 100;
constexpr int kHoechstensLinks = 40;

struct DateienZustand {
  int schreibfehler = 0;
  std::vector<std::string> schreibfehler_bei;
  std::function<void(const std::string&)> vor_dem_ersetzen;
};
DateienZustand z;

void Setze(std::string* grund, const std::string& text) {
  if (grund) *grund = text;
}
void SetzeErrno(std::string* grund, int fehler) { Setze(grund, std::strerror(fehler)); }

// The reason for a name that is there but no regular file.
int KeineDateiFehler(const struct stat& st, std::string* grund) {
  if (S_ISDIR(st.st_mode)) {
    SetzeErrno(grund, EISDIR);
    return EISDIR;
  }
  Setze(grund, kKeineNormaleDatei);
  return EINVAL;
}

// Steps of a write that go on only while all went well; the first failure's
// errno is kept.
struct Schritte {
  bool gut = true;
  int fehler = 0;
  void Pruefe(bool ok) {
    if (gut && !ok) {
      gut = false;
      fehler = errno ? errno : EIO;
    }
  }
};

bool SchreibeAlles(int fd, std::string_view daten) {
  while (!daten.empty()) {
    const ssize_t n = ::write(fd, daten.data(), daten.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    daten.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Ordner(const std::string& pfad) {
  const std::string o = fs::path(pfad).parent_path().string();
  return o.empty() ? "." : o;
}

void OrdnerSichern(const std::string& pfad) {
  const int fd = ::open(Ordner(pfad).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process's file mode mask, read without changing it.
mode_t Umask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char zeile[256];
    unsigned maske = 0;
    bool gefunden = false;
    while (!gefunden && std::fgets(zeile, sizeof zeile, f)) {
      gefunden = std::sscanf(zeile, "Umask: %o", &maske) == 1;
    }
    std::fclose(f);
    if (gefunden) return static_cast<mode_t>(maske);
  }
  const mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

std::string Zufall() {
  static constexpr char kZeichen[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char b[kZufallszeichen];
  if (::getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) {
    // Without the system's randomness a clash only costs another try.
    auto t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             static_cast<uint64_t>(::getpid()) << 32;
    for (auto& c : b) {
      c = static_cast<unsigned char>(t);
      t = t * 6364136223846793005ull + 1442695040888963407ull;
    }
  }
  std::string s;
  for (unsigned char c : b) s += kZeichen[c % (sizeof kZeichen - 1)];
  return s;
}

// Creates the new file ORDNER/BASIS.XXXXXX.neu~ exclusively (never through
// a link), mode 0600. The name in *neu; -1 with errno on failure.
int NeueDateiAnlegen(const std::string& ordner, std::string basis, std::string* neu) {
  // Room for the suffix within the longest name a folder takes.
  const size_t platz = NAME_MAX - 1 - kZufallszeichen - std::strlen(kEndung);
  if (basis.size() > platz) basis.resize(platz);
  const std::string anfang = (ordner == "." ? std::string() : ordner + "/") + basis + ".";
  for (int versuch = 0; versuch < kVersuche; ++versuch) {
    std::string name = anfang + Zufall() + kEndung;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      *neu = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

std::string TemporaererOrdner() {
  const char* t = std::getenv("TMPDIR");
  return t && *t == '/' ? t : "/tmp";
}

// The file a save replaces: the name itself, or through symbolic links the
// file they lead to. A link that belongs to another user (not root) is not
// followed: in a folder shared with others it may have been put there to
// make the save write elsewhere.
bool Ziel(const std::string& pfad, std::string* ziel, std::string* grund) {
  std::string p = pfad;
  for (int i = 0; i < kHoechstensLinks; ++i) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        SetzeErrno(grund, errno);
        return false;
      }
      *ziel = p;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      *ziel = p;
      return true;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
      Setze(grund, "Symbolic link of another user, not followed");
      errno = EPERM;
      return false;
    }
    std::vector<char> puffer(static_cast<size_t>(std::max<off_t>(st.st_size, 255)) + 1);
    const ssize_t n = ::readlink(p.c_str(), puffer.data(), puffer.size());
    if (n < 0 || static_cast<size_t>(n) >= puffer.size()) {
      SetzeErrno(grund, n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    const fs::path weiter(std::string(puffer.data(), static_cast<size_t>(n)));
    p = weiter.is_absolute() ? weiter.string() : (fs::path(p).parent_path() / weiter).string();
  }
  SetzeErrno(grund, ELOOP);
  return false;
}

// Whether the user may write the file (as the system will judge it).
bool Beschreibbar(const std::string& pfad, std::string* grund) {
  if (::faccessat(AT_FDCWD, pfad.c_str(), W_OK, AT_EACCESS) == 0) return true;
  SetzeErrno(grund, errno);
  return false;
}

// What happened to the old file when the new one could not take its place.
enum class Einsetzen { Gelungen, AltHeil, AltBeschaedigt };

// Writes the new file's bytes over the old file itself, so that every name
// of it and its owner, group and mode stay. The space is taken first where
// the file system can: a full disk then fails before the old bytes change.
Einsetzen AnOrtSchreiben(const std::string& ziel, const struct stat& alt, const std::string& neu,
                         std::string* grund) {
  std::string inhalt;
  if (!LiesDatei(neu, &inhalt, grund)) return Einsetzen::AltHeil;
  const int fd = ::open(ziel.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetzeErrno(grund, errno);
    return Einsetzen::AltHeil;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_dev != alt.st_dev || st.st_ino != alt.st_ino ||
      !S_ISREG(st.st_mode)) {
    ::close(fd);
    Setze(grund, "The file changed while it was saved");
    return Einsetzen::AltHeil;
  }
  const auto groesse = static_cast<off_t>(inhalt.size());
  if (groesse > st.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, groesse) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    SetzeErrno(grund, errno);
    ::close(fd);
    return Einsetzen::AltHeil;
  }
  Schritte s;
  s.Pruefe(SchreibeAlles(fd, inhalt));
  s.Pruefe(s.gut && ::ftruncate(fd, groesse) == 0);
  s.Pruefe(s.gut && ::fsync(fd) == 0);
  s.Pruefe(::close(fd) == 0);
  if (!s.gut) {
    const int fehler = s.fehler;
    Setze(grund,
          std::string(std::strerror(fehler)) + " (the complete new file is kept as " + neu + ")");
    return Einsetzen::AltBeschaedigt;
  }
  ::unlink(neu.c_str());
  OrdnerSichern(neu);
  return Einsetzen::Gelungen;
}

Einsetzen Ersetzen(const std::string& pfad, const std::string& neu, std::string* grund) {
  std::string ziel;
  if (!Ziel(pfad, &ziel, grund)) return Einsetzen::AltHeil;
  struct stat alt {};
  const bool gab_es = ::lstat(ziel.c_str(), &alt) == 0;
  // The new file is the user's (or already the old file's owner's), never
  // a link: one put there by someone else is not taken.
  struct stat n {};
  if (::lstat(neu.c_str(), &n) != 0 || !S_ISREG(n.st_mode) ||
      (n.st_uid != ::geteuid() && !(gab_es && n.st_uid == alt.st_uid))) {
    Setze(grund, "The new file " + neu + " is not the program's own");
    return Einsetzen::AltHeil;
  }
  if (gab_es && !S_ISREG(alt.st_mode)) {
    KeineDateiFehler(alt, grund);
    return Einsetzen::AltHeil;
  }
  const bool daneben = Ordner(neu) == Ordner(ziel) && n.st_dev == alt.st_dev;
  const bool an_ort =
      gab_es && (alt.st_nlink > 1 || !daneben || n.st_uid != alt.st_uid || n.st_gid != alt.st_gid);
  if (an_ort) return AnOrtSchreiben(ziel, alt, neu, grund);
  if (::rename(neu.c_str(), ziel.c_str()) != 0) {
    SetzeErrno(grund, errno);
    return Einsetzen::AltHeil;
  }
  OrdnerSichern(ziel);
  return Einsetzen::Gelungen;
}

}  // namespace

int OeffneZumLesen(const std::string& pfad, std::string* grund) {
  // Looked at before it is opened, so that no device is opened at all; and
  // opened without waiting, so that a FIFO put in its place in between
  // cannot stop the program either.
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) {
    const int fehler = errno;
    SetzeErrno(grund, fehler);
    errno = fehler;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    errno = KeineDateiFehler(st, grund);
    return -1;
  }
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int fehler = errno;
    SetzeErrno(grund, fehler);
    errno = fehler;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int fehler = KeineDateiFehler(st, grund);
    ::close(fd);
    errno = fehler;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* DateiZumLesen(const std::string& pfad, std::string* grund) {
  const int fd = OeffneZumLesen(pfad, grund);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    SetzeErrno(grund, errno);
    ::close(fd);
  }
  return f;
}

bool LiesDatei(const std::string& pfad, std::string* inhalt, std::string* grund) {
  const int fd = OeffneZumLesen(pfad, grund);
  if (fd < 0) return false;
  std::string daten;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) daten.reserve(static_cast<size_t>(st.st_size));
  char puffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetzeErrno(grund, errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    daten.append(puffer, static_cast<size_t>(n));
  }
  ::close(fd);
  *inhalt = std::move(daten);
  return true;
}

bool DateiLesbar(const std::string& pfad) {
  if (pfad.empty()) return false;
  const int fd = OeffneZumLesen(pfad);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool KeineNormaleDatei(const std::string& pfad) {
  struct stat st {};
  return !pfad.empty() && ::stat(pfad.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool GleicheDatei(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  std::error_code f;
  const auto ka = fs::weakly_canonical(a, f);
  if (f) return a == b;
  const auto kb = fs::weakly_canonical(b, f);
  if (f) return a == b;
  return ka == kb;
}

bool SchreibeDateiNeben(const std::string& pfad, std::string_view inhalt, std::string* neu,
                        std::string* grund) {
  if (z.schreibfehler > 0 || std::find(z.schreibfehler_bei.begin(), z.schreibfehler_bei.end(),
                                       pfad) != z.schreibfehler_bei.end()) {
    if (z.schreibfehler > 0) --z.schreibfehler;
    SetzeErrno(grund, ENOSPC);
    return false;
  }
  std::string ziel;
  if (!Ziel(pfad, &ziel, grund)) return false;
  struct stat alt {};
  const bool gab_es = ::lstat(ziel.c_str(), &alt) == 0;
  if (gab_es) {
    if (!S_ISREG(alt.st_mode)) {
      KeineDateiFehler(alt, grund);
      return false;
    }
    if (!Beschreibbar(ziel, grund)) return false;
  }
  std::string name;
  const std::string basis = fs::path(ziel).filename().string();
  int fd = NeueDateiAnlegen(Ordner(ziel), basis, &name);
  // A file in a folder the user may not write is written in place; its new
  // version waits in the temporary folder meanwhile.
  if (fd < 0 && gab_es && errno == EACCES) fd = NeueDateiAnlegen(TemporaererOrdner(), basis, &name);
  if (fd < 0) {
    SetzeErrno(grund, errno);
    return false;
  }
  Schritte s;
  s.Pruefe(SchreibeAlles(fd, inhalt));
  s.Pruefe(s.gut && ::fsync(fd) == 0);
  if (s.gut && gab_es && (alt.st_uid != ::geteuid() || alt.st_gid != ::getegid())) {
    // Where the system does not allow it the file is written in place later.
    if (::fchown(fd, alt.st_uid, alt.st_gid) != 0) {
      [[maybe_unused]] const int nur_gruppe = ::fchown(fd, static_cast<uid_t>(-1), alt.st_gid);
    }
  }
  // The mode last: a change of owner clears the set-user-ID bits.
  const mode_t modus = gab_es ? alt.st_mode & 07777 : 0666 & ~Umask();
  s.Pruefe(s.gut && ::fchmod(fd, modus) == 0);
  s.Pruefe(::close(fd) == 0);
  if (!s.gut) {
    SetzeErrno(grund, s.fehler);
    ::unlink(name.c_str());
    return false;
  }
  if (z.vor_dem_ersetzen) z.vor_dem_ersetzen(pfad);
  *neu = std::move(name);
  return true;
}

bool ErsetzeDurchNeue(const std::string& pfad, const std::string& neu, std::string* grund) {
  return Ersetzen(pfad, neu, grund) == Einsetzen::Gelungen;
}

bool IstNeueDateiVon(const std::string& pfad, const std::string& neu) {
  if (neu == pfad + kEndung) return true;
  const std::string anfang = pfad + ".";
  if (neu.size() != anfang.size() + kZufallszeichen + std::strlen(kEndung) ||
      neu.compare(0, anfang.size(), anfang) != 0 || !neu.ends_with(kEndung)) {
    return false;
  }
  return std::all_of(neu.begin() + static_cast<std::ptrdiff_t>(anfang.size()),
                     neu.begin() + static_cast<std::ptrdiff_t>(anfang.size() + kZufallszeichen),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool SchreibeDateiAtomar(const std::string& pfad, std::string_view inhalt, std::string* grund) {
  std::string neu;
  if (!SchreibeDateiNeben(pfad, inhalt, &neu, grund)) return false;
  const Einsetzen e = Ersetzen(pfad, neu, grund);
  // A new file that did not take the old one's place goes, unless the old
  // one was already partly overwritten: then it is the one whole copy.
  if (e == Einsetzen::AltHeil) ::unlink(neu.c_str());
  return e == Einsetzen::Gelungen;
}

Zwischendatei::Zwischendatei(std::string_view name) {
  std::string muster = TemporaererOrdner() + "/talvorex.XXXXXX";
  if (::mkdtemp(muster.data()) == nullptr) {
    grund_ = TemporaererOrdner() + ": " + std::strerror(errno);
    return;
  }
  ordner_ = muster;
  pfad_ = ordner_ + "/" + std::string(name);
}

Zwischendatei::~Zwischendatei() {
  if (ordner_.empty()) return;
  std::error_code fehler;
  fs::remove_all(ordner_, fehler);
}

void SchreibfehlerAb(int n) { z.schreibfehler = n; }
void SchreibfehlerBei(std::vector<std::string> namen) { z.schreibfehler_bei = std::move(namen); }
void VorDemErsetzen(std::function<void(const std::string&)> haken) {
  z.vor_dem_ersetzen = std::move(haken);
}

}  // namespace dos
