#include "platform/dos/dos.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/audio/abbruch.h"
#include "platform/audio/senke.h"
#include "platform/spur/spur.h"

#ifndef TALVOREX_QUELLDATEN
#define TALVOREX_QUELLDATEN ""
#endif

namespace dos {
namespace {

struct DosZustand {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool virtuell = false;
  uint64_t virtuelle_ms = 0;
  int schreibfehler = 0;
  std::string programm_pfad;
  uint64_t budget = 16ull * 1024 * 1024;
  uint64_t genommen = 0;
  Fehlerbericht bericht;
};
DosZustand z;

}  // namespace

void Warte(uint32_t ms) {
  // Speech stopped by a key (the self-voicing mode) has no pauses left.
  if (audio::SprechenAbgebrochen()) return;
  spur::Pause(ms);
  auto& senke = audio::Senke();
  senke.Stille(static_cast<size_t>(uint64_t{ms} * audio::Klangsenke::kRate / 1000));
  senke.Abwarten();
}

uint64_t Millisekunden() {
  if (z.virtuell) return z.virtuelle_ms;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - z.start)
                                   .count());
}

uint32_t Ticks() { return static_cast<uint32_t>(Millisekunden() * 182 / 10000); }

void Schlafe(uint32_t ms) {
  if (z.virtuell) {
    z.virtuelle_ms += ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void VirtuelleUhr(bool an) {
  z.virtuell = an;
  z.virtuelle_ms = 0;
}

void VorstellenUm(uint32_t ms) { z.virtuelle_ms += ms; }

bool LiesDatei(const std::string& pfad, std::string* inhalt, std::string* grund) {
  std::FILE* f = std::fopen(pfad.c_str(), "rb");
  if (!f) {
    if (grund) *grund = std::strerror(errno);
    return false;
  }
  std::string daten;
  char puffer[65536];
  size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0) daten.append(puffer, n);
  const bool fehler = std::ferror(f);
  const int err = errno;
  std::fclose(f);
  if (fehler) {
    if (grund) *grund = std::strerror(err);
    return false;
  }
  *inhalt = std::move(daten);
  return true;
}

namespace {

// Through a symbolic link the file it names is replaced, not the link.
std::string Ziel(const std::string& pfad) {
  std::error_code fehler;
  if (std::filesystem::is_symlink(pfad, fehler)) {
    auto echt = std::filesystem::weakly_canonical(pfad, fehler);
    if (!fehler) return echt.string();
  }
  return pfad;
}

}  // namespace

std::string NeueDatei(const std::string& pfad) { return Ziel(pfad) + ".neu~"; }

bool SchreibeDateiNeben(const std::string& pfad, std::string_view inhalt, std::string* grund) {
  if (z.schreibfehler > 0) {
    --z.schreibfehler;
    if (grund) *grund = std::strerror(ENOSPC);
    return false;
  }
  const std::string ziel = Ziel(pfad);
  // The new file keeps the old one's permissions.
  struct stat alt {};
  const bool gab_es = ::stat(ziel.c_str(), &alt) == 0;
  const std::string neu = ziel + ".neu~";
  std::FILE* f = std::fopen(neu.c_str(), "wb");
  if (!f) {
    if (grund) *grund = std::strerror(errno);
    return false;
  }
  if (gab_es) fchmod(fileno(f), alt.st_mode & 07777);
  bool gut = std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size();
  gut = std::fflush(f) == 0 && gut;
  gut = fsync(fileno(f)) == 0 && gut;
  const int err = errno;
  gut = std::fclose(f) == 0 && gut;
  if (!gut) {
    if (grund) *grund = std::strerror(err ? err : EIO);
    std::remove(neu.c_str());
  }
  return gut;
}

bool ErsetzeDurchNeue(const std::string& pfad, std::string* grund) {
  const std::string ziel = Ziel(pfad);
  const std::string neu = ziel + ".neu~";
  if (std::rename(neu.c_str(), ziel.c_str()) != 0) {
    if (grund) *grund = std::strerror(errno);
    return false;
  }
  return true;
}

bool SchreibeDateiAtomar(const std::string& pfad, std::string_view inhalt, std::string* grund) {
  if (!SchreibeDateiNeben(pfad, inhalt, grund)) return false;
  if (!ErsetzeDurchNeue(pfad, grund)) {
    std::remove(NeueDatei(pfad).c_str());
    return false;
  }
  return true;
}

void SchreibfehlerAb(int n) { z.schreibfehler = n; }

bool DateiLesbar(const std::string& pfad) {
  if (pfad.empty()) return false;
  std::FILE* f = std::fopen(pfad.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return !std::filesystem::is_directory(pfad);
}

void SetzeProgrammPfad(const std::string& pfad) {
  // The link already names the file by its absolute path with every link
  // resolved: one read instead of resolving it step by step.
  std::error_code fehler;
  auto echt = std::filesystem::read_symlink("/proc/self/exe", fehler);
  if (fehler || !echt.is_absolute() || !std::filesystem::exists(echt, fehler)) {
    echt = std::filesystem::canonical("/proc/self/exe", fehler);
  }
  z.programm_pfad = fehler ? pfad : echt.string();
}

const std::string& ProgrammPfad() { return z.programm_pfad; }

std::string DatenDatei(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code fehler;
  if (fs::is_regular_file(name, fehler)) return name;
  if (const char* env = std::getenv("TALVOREX_DATA"); env && *env) {
    fs::path p = fs::path(env) / name;
    if (fs::is_regular_file(p, fehler)) return p.string();
  }
  if (!z.programm_pfad.empty()) {
    fs::path p =
        fs::path(z.programm_pfad).parent_path().parent_path() / "share" / "talvorex" / name;
    if (fs::is_regular_file(p, fehler)) return p.string();
  }
  if (*TALVOREX_QUELLDATEN) {
    fs::path p = fs::path(TALVOREX_QUELLDATEN) / name;
    if (fs::is_regular_file(p, fehler)) return p.string();
  }
  return name;
}

void SetzeSpeicherBudget(uint64_t bytes) {
  z.budget = bytes;
  z.genommen = 0;
}

uint64_t FreierSpeicher() { return z.genommen >= z.budget ? 0 : z.budget - z.genommen; }
void SpeicherNehmen(uint64_t bytes) { z.genommen += bytes; }
void SpeicherGeben(uint64_t bytes) { z.genommen = bytes > z.genommen ? 0 : z.genommen - bytes; }

void Laufzeitfehler(int nummer, std::string_view art) {
  if (z.bericht) z.bericht(nummer, art);
  std::fprintf(stderr, "talvorex: Laufzeitfehler %d%s%.*s\n", nummer, art.empty() ? "" : ": ",
               static_cast<int>(art.size()), art.data());
  std::exit(nummer);
}

void SetzeFehlerbericht(Fehlerbericht bericht) { z.bericht = std::move(bericht); }

}  // namespace dos
