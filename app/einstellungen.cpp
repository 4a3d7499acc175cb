/*
 * Moves the speech settings between the sound module's shared state, the menu's check marks and
 * two files in the working folder. Loading leaves the reading to the command-line code and then
 * sets the marks from the result. Saving writes the text file first and the bank after it, and
 * gathers the errors of both.
 */
#include "app/einstellungen.h"

#include "app/befehlszeile.h"
#include "app/menuebefehle.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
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
  Marker(befehl::Lpt1, a.LptPort == pc::kLpt1);
  Marker(befehl::Lpt2, a.LptPort == pc::kLpt2);
  Marker(befehl::Lpt3, a.LptPort == pc::kLpt3);
  Marker(befehl::SoundBlaster, a.SoundBlasterAn);
  // SoundBlaster outranks the speaker flag: with both set only its item is marked, so exactly one
  // of the three devices is.
  Marker(befehl::ExternerLautsprecher, !a.SoundBlasterAn && a.ExternerLautsprecher);
  Marker(befehl::InternerLautsprecher, !a.SoundBlasterAn && !a.ExternerLautsprecher);
}

std::string SetupText() {
  const auto& a = sound::Ausgabe();
  auto ein_aus = [](bool an) { return an ? "EIN" : "AUS"; };
  std::string t;
  // Label and value each get a line: a rate of 12000 gives "BYTES_PRO_SEKUNDE:", CR LF, "12000",
  // CR LF.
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
  std::string grund;
  if (!dos::ArbeitsordnerAnlegen(&grund)) {
    if (fehler) *fehler = grund;
    return false;
  }
  bool gut = true;
  const std::string setup = dos::ImArbeitsordner(kSetup);
  if (!dos::SchreibeDateiAtomar(setup, SetupText(), &grund)) {
    gut = false;
    if (fehler) *fehler = setup + ": " + grund;
  }
  // A bank that did not load in full would be saved with its silent gaps
  // and silence the next start: the old copy (if any) stays.
  if (!sound::BankGanz()) return gut;
  auto& a = sound::Ausgabe();
  // BankSchreiben takes no arguments, so name and length are set in the shared state before the
  // call.
  a.BankName = dos::ImArbeitsordner(kLstPegel);
  sound::Bank().Ende = kLstPegelBytes;
  sound::BankSchreiben();
  a.BankName = kStammbank;
  if (!sound::BankSchreibFehler().empty()) {
    // Appends, so that an error of SETUP.DAT stays in front, parted by CR.
    if (fehler) *fehler += (gut ? "" : "\r") + sound::BankSchreibFehler();
    gut = false;
  }
  return gut;
}

}  // namespace app
