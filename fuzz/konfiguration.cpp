// The toolbox's settings record on any file: what loading takes must be
// what the file holds when its marker is there, else the defaults, and in
// both cases the file then holds a record that loads as the same values.
#include "toolbox/konfiguration.h"

#include <string>

#include "fuzz/gemeinsam.h"
#include "platform/dos/dateien.h"
#include "toolbox/toolbox.h"

namespace {

const std::string& Pfad() {
  static const std::string pfad = (std::filesystem::current_path() / "toolbox.cfg").string();
  return pfad;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const std::string_view inhalt(reinterpret_cast<const char*>(daten), groesse);
  toolbox::ToolboxEinrichten();
  toolbox::KfgPfadSetzen(Pfad());
  fuzz::DateiSetzen(Pfad().c_str(), inhalt);

  fuzz::Pruefe(toolbox::KfgLaden(), "a readable record is not loaded");
  const toolbox::Einstellungen geladen = toolbox::Toolbox().kfg;
  toolbox::Einstellungen aus_datei;
  const std::string_view satz =
      groesse >= toolbox::kKfgSatz ? inhalt.substr(groesse - toolbox::kKfgSatz) : inhalt;
  if (!toolbox::KfgAusSatz(satz, &aus_datei)) aus_datei = toolbox::Einstellungen{};
  fuzz::Pruefe(geladen == aus_datei, "loaded values are not the file's");

  std::string jetzt;
  fuzz::Pruefe(dos::LiesDatei(Pfad(), &jetzt), "the record file is gone");
  toolbox::Einstellungen wieder;
  fuzz::Pruefe(
      toolbox::KfgAusSatz(jetzt.size() >= toolbox::kKfgSatz
                              ? std::string_view(jetzt).substr(jetzt.size() - toolbox::kKfgSatz)
                              : std::string_view(jetzt),
                          &wieder) &&
          wieder == geladen,
      "the record file does not load as the values in use");
  return 0;
}
