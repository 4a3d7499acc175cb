// The recording sink for tests: keeps every sample of the timeline and counts
// how often a speaking call waited for it to be played.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/senke.h"

namespace aufnahme {

class Rekorder : public audio::Klangsenke {
 public:
  // spaeter: keeps places for sound made later, as a WAV file does; they
  // are filled in, in order, when the samples are read.
  explicit Rekorder(bool spaeter = false) : spaeter_(spaeter) {}

  void Schreibe(std::span<const int16_t> proben) override;
  void Abwarten() override { ++abgewartet_; }
  bool NimmtSpaeter() const override { return spaeter_; }
  void Vormerken(size_t n, std::shared_ptr<audio::Nachlieferung> lieferung) override;

  const std::vector<int16_t>& Proben() const;
  int Abgewartet() const { return abgewartet_; }
  void Leeren();

 private:
  struct Platz {
    size_t von, anzahl;
    std::shared_ptr<audio::Nachlieferung> lieferung;
  };
  bool spaeter_;
  mutable std::vector<int16_t> proben_;
  mutable std::vector<Platz> offen_;
  int abgewartet_ = 0;
};

// Installs a fresh recording sink as the sink of the run and returns it (it
// stays valid until the sink of the run is replaced).
Rekorder& NimmAuf(bool spaeter = false);

}  // namespace aufnahme
