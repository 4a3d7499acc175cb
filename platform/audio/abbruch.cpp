#include "platform/audio/abbruch.h"

#include <chrono>
#include <cstdint>

#include "platform/audio/senke.h"
#include "platform/spur/spur.h"

namespace audio {
namespace {

using Uhr = std::chrono::steady_clock;
constexpr auto kFrageAbstand = std::chrono::milliseconds(2);
constexpr uint64_t kFrageProben = Klangsenke::kRate / 200;  // 5 ms of sound

struct AbbruchZustand {
  Abbruchpruefung pruefung = nullptr;
  bool abgebrochen = false;   // what the check answered last
  Uhr::time_point gefragt{};  // when it last asked the front end
  uint64_t gefragt_bei = 0;   // and at which sample of the timeline
};
AbbruchZustand z;

}  // namespace

void SetzeAbbruchpruefung(Abbruchpruefung pruefung) { z = AbbruchZustand{pruefung}; }

bool AbbruchpruefungGesetzt() { return z.pruefung != nullptr; }

bool SprechenAbgebrochen() {
  if (!z.pruefung) return false;
  const auto uhr = Uhr::now();
  const uint64_t proben = Senke().Geschrieben();
  const bool nachfragen = uhr - z.gefragt >= kFrageAbstand || proben < z.gefragt_bei ||
                          proben - z.gefragt_bei >= kFrageProben;
  if (nachfragen) {
    z.gefragt = uhr;
    z.gefragt_bei = proben;
  }
  const bool jetzt = z.pruefung(nachfragen);
  if (jetzt && !z.abgebrochen) {
    // Set first: dropping the queue may ask again.
    z.abgebrochen = true;
    spur::Stopp();
    Senke().Verwerfen();
  }
  z.abgebrochen = jetzt;
  return jetzt;
}

}  // namespace audio
