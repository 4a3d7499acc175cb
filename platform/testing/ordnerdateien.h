// For test fixtures that work in a directory of their own: files written into
// it and read back byte for byte. The fixture sets ordner_.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"

namespace pruefung {

class Ordnerdateien {
 protected:
  void Datei(const std::string& name, const std::string& inhalt) const {
    std::ofstream(ordner_ / name, std::ios::binary) << inhalt;
  }
  std::string Lies(const std::string& name) const {
    std::string inhalt;
    dos::LiesDatei((ordner_ / name).string(), &inhalt);
    return inhalt;
  }

  std::filesystem::path ordner_;
};

}  // namespace pruefung
