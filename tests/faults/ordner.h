// Shared pieces of the fault tests: a scratch folder per test that is the
// current directory while the test runs, optionally a small filesystem of its
// own that really fills up or turns read-only, and a lexicon of many records
// written straight in the file format.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lexicon/lexikon.h"
#include "platform/dos/dateien.h"

namespace faults {

namespace fs = std::filesystem;

inline std::string Lies(const fs::path& pfad) {
  std::string inhalt;
  if (!dos::LiesDatei(pfad.string(), &inhalt)) return "<fehlt>";
  return inhalt;
}

inline void Schreibe(const fs::path& pfad, const std::string& inhalt) {
  std::ofstream(pfad, std::ios::binary) << inhalt;
}

// A folder of the test's own, the current directory until it goes away.
// With a filesystem of its own (Einhaengen) it can be filled up to the last
// block or turned read-only; a machine that forbids mounting makes
// Einhaengen false and the test skips.
class Ordner {
 public:
  Ordner() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    pfad_ =
        fs::temp_directory_path() / ("talvorex_faults_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(pfad_);
    fs::create_directories(pfad_);
    alt_ = fs::current_path();
    fs::current_path(pfad_);
  }
  ~Ordner() {
    fs::current_path(alt_);
    if (eingehaengt_) ::umount2(pfad_.c_str(), MNT_DETACH);
    std::error_code fehler;
    fs::permissions(pfad_, fs::perms::owner_all, fs::perm_options::add, fehler);
    fs::remove_all(pfad_, fehler);
  }
  Ordner(const Ordner&) = delete;
  Ordner& operator=(const Ordner&) = delete;

  const fs::path& Pfad() const { return pfad_; }

  // A tmpfs of `bytes` mounted over the folder (which becomes the current
  // directory again).
  bool Einhaengen(uint64_t bytes) {
    const std::string optionen = "size=" + std::to_string(bytes);
    fs::current_path(alt_);
    eingehaengt_ = ::mount("tmpfs", pfad_.c_str(), "tmpfs", 0, optionen.c_str()) == 0;
    fs::current_path(pfad_);
    return eingehaengt_;
  }

  // Takes every free block, so the next write finds the disk full.
  void Fuellen() {
    const int fd = ::open(kFuellung, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    // The last partial block.
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
  }
  void Leeren() { std::remove(kFuellung); }

  // The folder read-only: a remount for its own filesystem, else the
  // permission bits (which root passes by; such a test mounts first).
  bool NurLesen() {
    if (eingehaengt_) {
      return ::mount(nullptr, pfad_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    if (geteuid() == 0) return false;
    fs::permissions(pfad_, fs::perms::owner_read | fs::perms::owner_exec);
    return true;
  }
  void Beschreibbar() {
    if (eingehaengt_) {
      ::mount(nullptr, pfad_.c_str(), nullptr, MS_REMOUNT, nullptr);
    } else {
      fs::permissions(pfad_, fs::perms::owner_all);
    }
  }

 private:
  static constexpr const char* kFuellung = "FUELLUNG";
  fs::path pfad_, alt_;
  bool eingehaengt_ = false;
};

// A record of the lexicon file: length byte and 30 bytes of text, the same
// for the phoneme string.
inline std::string LexSatz(const std::string& text, const std::string& phoneme) {
  std::string s(lexikon::kLexSatz, '\0');
  s[0] = static_cast<char>(text.size());
  text.copy(&s[1], text.size());
  s[31] = static_cast<char>(phoneme.size());
  phoneme.copy(&s[32], phoneme.size());
  return s;
}

// A lexicon of n records spread over the 26 letters, written straight into
// LX.PDF and LX.IDX of the current directory. Words are "A00007"-like, so a
// test can name any of them.
inline void GrossesLexikon(int n) {
  std::string daten, index;
  int32_t ende = 0;
  for (int l = 0; l < 26; ++l) {
    const int32_t bis = static_cast<int32_t>(static_cast<int64_t>(n) * (l + 1) / 26);
    for (int32_t r = ende; r < bis; ++r) {
      char wort[16];
      std::snprintf(wort, sizeof wort, "%c%05d", 'A' + l, r);
      std::string phoneme(1, 'p');
      phoneme.append(wort + 1);
      daten += LexSatz(wort, phoneme);
    }
    const int32_t eintrag = bis > ende ? bis : 0;
    if (bis > ende) ende = bis;
    for (int k = 0; k < 4; ++k) index += static_cast<char>(static_cast<uint32_t>(eintrag) >> 8 * k);
  }
  Schreibe(lexikon::kLexDaten, daten);
  Schreibe(lexikon::kLexIndexDatei, index);
}

}  // namespace faults
