// What the fuzz targets share: a private working directory for the files a
// reader looks for in the current directory, the split of one input into
// the several files or strings a target needs, and the speech start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/pc/pc.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"

namespace fuzz {

// Parts of one input are separated by this; a seed is the parts joined with
// it, so a seed for two files can be made with cat and printf.
inline constexpr std::string_view kTrenner = "@@@@";

// The first n parts; a part the input does not reach is missing (a file
// that is not there), an empty part is present and empty.
inline std::vector<std::optional<std::string_view>> Teile(const uint8_t* daten, size_t groesse,
                                                          size_t n) {
  std::string_view rest(reinterpret_cast<const char*>(daten), groesse);
  std::vector<std::optional<std::string_view>> teile(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t ende = i + 1 < n ? rest.find(kTrenner) : std::string_view::npos;
    teile[i] = rest.substr(0, ende);
    if (ende == std::string_view::npos) break;
    rest.remove_prefix(ende + kTrenner.size());
  }
  return teile;
}

// The bytes as a file in the current directory, or no such file.
inline void DateiSetzen(const char* name, const std::optional<std::string_view>& inhalt) {
  std::remove(name);
  if (!inhalt) return;
  std::FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (!inhalt->empty() && std::fwrite(inhalt->data(), 1, inhalt->size(), f) != inhalt->size()) {
    std::abort();
  }
  std::fclose(f);
}

// Makes a fresh directory under TMPDIR the current one for the whole run and
// removes it when the run ends, so no reader sees (or leaves) files of the
// directory the fuzzer was started in. Called from LLVMFuzzerInitialize,
// before the fuzzer reads its arguments: the corpus folders and files named
// on the command line and the artifact paths are made absolute first, and
// crash inputs go to the directory the fuzzer was started in, as without
// the change of directory.
inline void EigenerOrdner(int* argc, char*** argv) {
  namespace fs = std::filesystem;
  static std::vector<std::string> argumente;
  static std::vector<char*> zeiger;
  static std::string ordner;
  const fs::path start = fs::current_path();
  bool artefakte = false;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    if (i > 0 && !a.empty() && a[0] != '-') {
      a = (start / a).string();
    } else {
      for (const char* flagge : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                 "-seed_inputs=", "-features_dir=", "-merge_control_file="}) {
        const std::string_view f(flagge);
        if (a.starts_with(f) && a.size() > f.size() && a[f.size()] != '/') {
          a = std::string(f) + (start / a.substr(f.size())).string();
        }
      }
      artefakte = artefakte || a.starts_with("-artifact_prefix=");
    }
    argumente.push_back(a);
  }
  if (!artefakte) argumente.push_back("-artifact_prefix=" + start.string() + "/");
  for (std::string& a : argumente) zeiger.push_back(a.data());
  zeiger.push_back(nullptr);
  *argc = static_cast<int>(argumente.size());
  *argv = zeiger.data();

  std::string muster = (fs::temp_directory_path() / "talvorex-fuzz.XXXXXX").string();
  if (!mkdtemp(muster.data())) std::abort();
  ordner = muster;
  if (chdir(ordner.c_str()) != 0) std::abort();
  std::atexit([] {
    std::error_code fehler;
    fs::remove_all(ordner, fehler);
  });
}

// The start-up of the command-line modes: the virtual PC, the sample bank,
// word synthesis; sound goes to the silent sink of the run.
inline void SpracheStarten() {
  pc::Einschalten();
  sound::AusgabeEinrichten();
  sound::SpracheEinrichten();
  sound::WortEinrichten();
  tasten::TastaturZuruecksetzen();
}

// A run-time error ends the program on purpose (a short LX.IDX is a read
// error, as specified); here it ends only the input, through this.
struct Laufzeitende {
  int nummer;
};
inline void LaufzeitfehlerBeendenEingabe() {
  dos::SetzeFehlerbericht([](int nummer, std::string_view) { throw Laufzeitende{nummer}; });
}

// A broken promise of the code under test: a crash the fuzzer records.
inline void Pruefe(bool bedingung, const char* was) {
  if (!bedingung) {
    std::fprintf(stderr, "fuzz: %s\n", was);
    std::abort();
  }
}

}  // namespace fuzz
