#include "platform/dos/dos.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/audio/abbruch.h"
#include "platform/audio/senke.h"
#include "platform/spur/spur.h"

namespace dos {
namespace {

struct DosZustand {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool virtuell = false;
  uint64_t virtuelle_ms = 0;
  std::string programm_pfad;
  // The folders the program's data may come from, worked out from
  // programm_pfad once: the installed one and the source tree's (the build
  // names it in a file beside the program; empty when there is none).
  bool ordner_bekannt = false;
  std::filesystem::path installiert, quelle;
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

namespace {

// The file the process runs, its path absolute with every link resolved;
// empty when it cannot be found.
std::string LaufendeDatei() {
  // The name the program was started by (the path execve was given, before
  // anything could change the working folder), resolved: a few lookups the
  // system has at hand. /proc/self/exe names the same file but costs a
  // process that has just started about 0.1 ms, as the system first makes
  // the process's entries there; it stays for a start that leaves no usable
  // name (from a file descriptor).
  if (const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN)); name && *name) {
    if (char* echt = realpath(name, nullptr)) {
      std::string pfad = echt;
      std::free(echt);
      return pfad;
    }
  }
  std::error_code fehler;
  auto echt = std::filesystem::read_symlink("/proc/self/exe", fehler);
  if (fehler || !echt.is_absolute() || !std::filesystem::exists(echt, fehler)) {
    echt = std::filesystem::canonical("/proc/self/exe", fehler);
  }
  return fehler ? std::string() : echt.string();
}

}  // namespace

void SetzeProgrammPfad(const std::string& pfad) {
  const std::string echt = LaufendeDatei();
  z.programm_pfad = echt.empty() ? pfad : echt;
  z.ordner_bekannt = false;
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
  if (z.programm_pfad.empty()) return name;
  if (!z.ordner_bekannt) {
    z.ordner_bekannt = true;
    const fs::path programme = fs::path(z.programm_pfad).parent_path();
    z.installiert = programme.parent_path() / "share" / "talvorex";
    // Only the build writes this file beside a program: one line naming the
    // source tree's data folder. It does not change while the program runs.
    std::ifstream zeiger(programme / "talvorex-quelldaten");
    std::string ordner;
    z.quelle.clear();
    if (zeiger && std::getline(zeiger, ordner) && !ordner.empty()) z.quelle = ordner;
  }
  for (const fs::path* ordner : {&z.installiert, &z.quelle}) {
    if (ordner->empty()) continue;
    fs::path p = *ordner / name;
    if (fs::is_regular_file(p, fehler)) return p.string();
  }
  return name;
}

namespace {

// The files whose presence makes the current directory the working folder.
constexpr std::array<const char*, 5> kEigeneDateien = {"SETUP.DAT", "LSTPEGEL.DAT", "LX.IDX",
                                                       "LX.PDF", "LX.NEU"};

struct OrdnerWahl {
  bool getroffen = false;
  std::string umgebung;  // the variables it was made under
  std::string ordner;    // empty: the current directory
};
OrdnerWahl wahl;

// A variable's value; unset and empty read the same, as both mean "not given".
std::string Variable(const char* name) {
  const char* wert = std::getenv(name);
  return wert ? std::string(wert) : std::string();
}

std::string Heimordner() {
  if (std::string home = Variable("HOME"); !home.empty() && home.front() == '/') return home;
  std::vector<char> puffer(16384);
  struct passwd eintrag {};
  struct passwd* gefunden = nullptr;
  if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
      gefunden && gefunden->pw_dir && gefunden->pw_dir[0] == '/') {
    return gefunden->pw_dir;
  }
  return {};
}

const std::string& GewaehlterOrdner() {
  const std::string eigener = Variable("TALVOREX_ORDNER");
  const std::string daten = Variable("XDG_DATA_HOME");
  std::string umgebung = eigener + '\0' + daten + '\0' + Variable("HOME");
  if (wahl.getroffen && wahl.umgebung == umgebung) return wahl.ordner;
  wahl = {true, std::move(umgebung), {}};
  if (!eigener.empty()) {
    if (eigener != ".") wahl.ordner = eigener;
    return wahl.ordner;
  }
  for (const char* name : kEigeneDateien) {
    if (::access(name, F_OK) == 0) return wahl.ordner;
  }
  if (!daten.empty() && daten.front() == '/') {
    wahl.ordner = daten + "/talvorex";
  } else if (const std::string home = Heimordner(); !home.empty()) {
    wahl.ordner = home + "/.local/share/talvorex";
  }
  return wahl.ordner;
}

}  // namespace

std::string ImArbeitsordner(std::string_view name) {
  const std::string& ordner = GewaehlterOrdner();
  if (ordner.empty()) return std::string(name);
  std::string pfad = ordner;
  if (pfad.back() != '/') pfad += '/';
  pfad += name;
  return pfad;
}

std::string Arbeitsordner() {
  const std::string& ordner = GewaehlterOrdner();
  return ordner.empty() ? std::string(".") : ordner;
}

bool ArbeitsordnerAnlegen(std::string* grund) {
  const std::string& ordner = GewaehlterOrdner();
  if (ordner.empty()) return true;
  // Folder by folder from the top, each made private, as the folders of a
  // user's data should be; those that are there stay as they are.
  for (size_t ende = ordner.find('/', 1);; ende = ordner.find('/', ende + 1)) {
    const std::string teil = ordner.substr(0, ende);
    if (::mkdir(teil.c_str(), 0700) != 0 && errno != EEXIST) {
      if (grund) *grund = teil + ": " + std::strerror(errno);
      return false;
    }
    if (ende == std::string::npos) break;
  }
  struct stat st {};
  const int fehler = ::stat(ordner.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (fehler != 0 && grund) *grund = ordner + ": " + std::strerror(fehler);
  return fehler == 0;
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
