/*
 * Collects the samples of a run in one vector, where sound that is delivered later first gets a
 * stretch of zeros. Reading the samples fills those stretches in, which is why the const Proben
 * changes mutable members.
 */
#include "platform/testing/aufnahme.h"

#include <algorithm>
#include <memory>

namespace aufnahme {

void Rekorder::Schreibe(std::span<const int16_t> proben) {
  proben_.insert(proben_.end(), proben.begin(), proben.end());
  geschrieben_ += proben.size();
}

void Rekorder::Vormerken(size_t n, std::shared_ptr<audio::Nachlieferung> lieferung) {
  if (!spaeter_) {
    Stille(n);
    return;
  }
  // The place is kept as an index because later growth may move the vector's storage.
  offen_.push_back({proben_.size(), n, std::move(lieferung)});
  proben_.resize(proben_.size() + n, 0);
  geschrieben_ += n;
}

const std::vector<int16_t>& Rekorder::Proben() const {
  for (const Platz& p : offen_) p.lieferung->Faellig();
  for (const Platz& p : offen_) {
    const auto proben = p.lieferung->Proben();
    // A longer delivery is cut to its place; a shorter one leaves zeros behind it.
    std::copy_n(proben.begin(), std::min(proben.size(), p.anzahl), proben_.begin() + p.von);
  }
  offen_.clear();
  return proben_;
}

void Rekorder::Leeren() {
  // Settles the open places first, as their indices would point into an emptied vector.
  Proben();
  proben_.clear();
  abgewartet_ = 0;
  geschrieben_ = 0;
}

Rekorder& NimmAuf(bool spaeter) {
  auto neu = std::make_unique<Rekorder>(spaeter);
  Rekorder& ref = *neu;
  audio::SetzeSenke(std::move(neu));
  return ref;
}

}  // namespace aufnahme
