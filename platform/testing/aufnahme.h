// The recording sink for tests: keeps every sample of the timeline and counts
// how often a speaking call waited for it to be played.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/senke.h"

namespace aufnahme {

class Rekorder : public audio::Klangsenke {
 public:
  void Schreibe(std::span<const int16_t> proben) override;
  void Abwarten() override { ++abgewartet_; }

  const std::vector<int16_t>& Proben() const { return proben_; }
  int Abgewartet() const { return abgewartet_; }
  void Leeren();

 private:
  std::vector<int16_t> proben_;
  int abgewartet_ = 0;
};

// Installs a fresh recording sink as the sink of the run and returns it (it
// stays valid until the sink of the run is replaced).
Rekorder& NimmAuf();

}  // namespace aufnahme
