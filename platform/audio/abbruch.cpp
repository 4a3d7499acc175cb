#include "platform/audio/abbruch.h"

#include "platform/audio/senke.h"
#include "platform/spur/spur.h"

namespace audio {
namespace {

struct AbbruchZustand {
  Abbruchpruefung pruefung = nullptr;
  bool abgebrochen = false;  // what the check answered last
};
AbbruchZustand z;

}  // namespace

void SetzeAbbruchpruefung(Abbruchpruefung pruefung) { z = AbbruchZustand{pruefung, false}; }

bool AbbruchpruefungGesetzt() { return z.pruefung != nullptr; }

bool SprechenAbgebrochen() {
  if (!z.pruefung) return false;
  const bool jetzt = z.pruefung();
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
