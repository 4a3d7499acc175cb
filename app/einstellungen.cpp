#include "app/einstellungen.h"

#include "app/befehlszeile.h"
#include "platform/dos/dateien.h"
#include "sound/ausgabe.h"
#include "toolbox/menue.h"

namespace app {
namespace {

constexpr const char* kSetup = "SETUP.DAT";
constexpr const char* kLstPegel = "LSTPEGEL.DAT";
constexpr const char* kStammbank = "TALVOREX.DAT";

void Marker(int16_t code, bool an) {
  toolbox::MnuMarker(code, an ? toolbox::kMarkerEin : toolbox::kMarkerAus);
}

}  // namespace

void LadeEinstellungen() {
  // The command-line modes read the same files; there is one reader.
  LadeSprachEinstellungen();
  GeraeteMarkerSetzen();
}

void GeraeteMarkerSetzen() {
  const auto& a = sound::Ausgabe();
  Marker(509, a.LptPort == 888);
  Marker(510, a.LptPort == 632);
  Marker(511, a.LptPort == 956);
  Marker(506, a.SoundBlasterAn);
  Marker(508, !a.SoundBlasterAn && a.ExternerLautsprecher);
  Marker(507, !a.SoundBlasterAn && !a.ExternerLautsprecher);
}

std::string SetupText() {
  const auto& a = sound::Ausgabe();
  auto ein_aus = [](bool an) { return an ? "EIN" : "AUS"; };
  std::string t;
  for (const std::string& zeile :
       {std::string("BYTES_PRO_SEKUNDE:"), std::to_string(a.Abspielrate),
        std::string("LPT-SCHNITTSTELLE:"), std::to_string(a.LptPort),
        std::string("EXTERNER LAUTSPRECHER:"), std::string(ein_aus(a.ExternerLautsprecher)),
        std::string("SOUNDBLASTER:"), std::string(ein_aus(a.SoundBlasterAn))}) {
    t += zeile;
    t += "\r\n";
  }
  return t;
}

bool SichereEinstellungen(std::string* fehler) {
  bool gut = true;
  std::string grund;
  if (!dos::SchreibeDateiAtomar(kSetup, SetupText(), &grund)) {
    gut = false;
    if (fehler) *fehler = std::string(kSetup) + ": " + grund;
  }
  auto& a = sound::Ausgabe();
  a.BankName = kLstPegel;
  sound::Bank().Ende = kLstPegelBytes;
  sound::BankSchreiben();
  a.BankName = kStammbank;
  if (!sound::BankSchreibFehler().empty()) {
    if (fehler) *fehler += (gut ? "" : "\r") + sound::BankSchreibFehler();
    gut = false;
  }
  return gut;
}

}  // namespace app
