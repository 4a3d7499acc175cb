// For test fixtures that work in a directory of their own: making it and
// working in it, and files written into it and read back byte for byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/dos/dateien.h"

namespace pruefung {

class EigenerOrdner {
 protected:
  // A fresh directory below the temporary one, its name starting with
  // vorsilbe, becomes the current directory.
  void OrdnerBetreten(const std::string& vorsilbe) {
    alt_ = std::filesystem::current_path();
    std::string muster = (std::filesystem::temp_directory_path() / (vorsilbe + ".XXXXXX")).string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    ordner_ = muster;
    std::filesystem::current_path(ordner_);
  }
  // Back to where the test started; the directory goes with all it holds.
  void OrdnerVerlassen() {
    if (tmp_gesetzt_) {
      if (tmp_alt_) {
        setenv("TMPDIR", tmp_alt_->c_str(), 1);
      } else {
        unsetenv("TMPDIR");
      }
      tmp_gesetzt_ = false;
    }
    std::filesystem::current_path(alt_);
    std::filesystem::remove_all(ordner_);
  }
  // A temporary folder inside the test's own, $TMPDIR until the test leaves
  // its directory: what the program keeps there can be seen.
  std::filesystem::path EigenesTmp() {
    const std::filesystem::path tmp = ordner_ / "tmp";
    std::filesystem::create_directory(tmp);
    if (!tmp_gesetzt_) {
      const char* alt = getenv("TMPDIR");
      tmp_alt_ = alt ? std::optional<std::string>(alt) : std::nullopt;
      tmp_gesetzt_ = true;
    }
    setenv("TMPDIR", tmp.c_str(), 1);
    return tmp;
  }

  std::filesystem::path alt_, ordner_;
  std::optional<std::string> tmp_alt_;
  bool tmp_gesetzt_ = false;
};

class Ordnerdateien : public EigenerOrdner {
 protected:
  void Datei(const std::string& name, const std::string& inhalt) const {
    std::ofstream(ordner_ / name, std::ios::binary) << inhalt;
  }
  std::string Lies(const std::string& name) const {
    std::string inhalt;
    dos::LiesDatei((ordner_ / name).string(), &inhalt);
    return inhalt;
  }
};

}  // namespace pruefung
