/*
 * Keeps the run's one sink in a function-local static that is never left null, so Senke()
 * dereferences it unchecked; the base class falls back to silence for kept places and to Schreibe
 * for silence.
 */
#include "platform/audio/senke.h"

#include <vector>

namespace audio {
namespace {

class Stumm : public Klangsenke {
 public:
  void Schreibe(std::span<const int16_t> proben) override { geschrieben_ += proben.size(); }
  void Stille(size_t n) override { geschrieben_ += n; }
};

std::unique_ptr<Klangsenke>& Aktuelle() {
  static std::unique_ptr<Klangsenke> senke = StummeSenke();
  return senke;
}

}  // namespace

void Klangsenke::Stille(size_t n) {
  static const std::vector<int16_t> kNullen(4096, 0);
  while (n > 0) {
    // 10000 samples go out as 4096, 4096 and 1808; counting them is left to Schreibe.
    const size_t stueck = n < kNullen.size() ? n : kNullen.size();
    Schreibe(std::span<const int16_t>(kNullen.data(), stueck));
    n -= stueck;
  }
}

void Klangsenke::Vormerken(size_t n, std::shared_ptr<Nachlieferung> /*lieferung*/) { Stille(n); }

Klangsenke& Senke() { return *Aktuelle(); }

void SetzeSenke(std::unique_ptr<Klangsenke> senke) {
  Aktuelle() = senke ? std::move(senke) : StummeSenke();
}

bool SenkeAbschliessen(std::string* fehler) {
  // Closed before it is replaced, as replacing destroys the sink and the failure's reason with it.
  const bool gut = Senke().Abschliessen(fehler);
  SetzeSenke(nullptr);
  return gut;
}

std::unique_ptr<Klangsenke> StummeSenke() { return std::make_unique<Stumm>(); }

}  // namespace audio
