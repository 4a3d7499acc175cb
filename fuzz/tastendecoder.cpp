// The terminal input decoder on any byte stream. The first byte sets the
// size of the reads the rest arrives in; the inputs must not depend on how
// the bytes were split, as a terminal splits them anyhow.
#include "platform/keyboard/tastendecoder.h"

#include <tuple>
#include <vector>

#include "fuzz/gemeinsam.h"
#include "platform/keyboard/tastatur.h"

namespace {

bool Gleich(const std::vector<tasten::Eingabe>& a, const std::vector<tasten::Eingabe>& b) {
  auto Feld = [](const tasten::Eingabe& e) {
    return std::tuple(e.art, e.code, e.umschalt, e.maus.art, e.maus.taste, e.maus.spalte,
                      e.maus.zeile);
  };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Feld(a[i]) != Feld(b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse == 0) return 0;
  const size_t stueck = 1 + daten[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(daten) + 1, groesse - 1);

  tasten::TastenDecoder ganz;
  std::vector<tasten::Eingabe> am_stueck;
  tasten::Dekodiere(ganz, bytes, &am_stueck);
  tasten::DekodiereZeitablauf(ganz, &am_stueck);
  fuzz::Pruefe(!tasten::DecoderWartet(ganz), "bytes wait after the time-out");

  tasten::TastenDecoder geteilt;
  std::vector<tasten::Eingabe> in_stuecken;
  for (size_t pos = 0; pos < bytes.size(); pos += stueck) {
    tasten::Dekodiere(geteilt, bytes.substr(pos, stueck), &in_stuecken);
  }
  tasten::DekodiereZeitablauf(geteilt, &in_stuecken);
  fuzz::Pruefe(Gleich(am_stueck, in_stuecken), "inputs depend on how the bytes were split");

  tasten::TastaturZuruecksetzen();
  tasten::EingabenEinspeisen(am_stueck);
  return 0;
}
