#include "platform/testing/aufnahme.h"

#include <memory>

namespace aufnahme {

void Rekorder::Schreibe(std::span<const int16_t> proben) {
  proben_.insert(proben_.end(), proben.begin(), proben.end());
  geschrieben_ += proben.size();
}

void Rekorder::Leeren() {
  proben_.clear();
  abgewartet_ = 0;
  geschrieben_ = 0;
}

Rekorder& NimmAuf() {
  auto neu = std::make_unique<Rekorder>();
  Rekorder& ref = *neu;
  audio::SetzeSenke(std::move(neu));
  return ref;
}

}  // namespace aufnahme
