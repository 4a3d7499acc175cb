// The WAV sink: the timeline written to a file through libsndfile, in large
// pieces (a spoken text is mostly short stretches and pauses).
#include <algorithm>
#include <vector>

#include <sndfile.h>

#include "platform/audio/senke.h"

namespace audio {
namespace {

class WavSenke : public Klangsenke {
 public:
  static constexpr size_t kStueck = 1 << 17;

  explicit WavSenke(SNDFILE* datei) : datei_(datei) { puffer_.reserve(kStueck); }
  ~WavSenke() override {
    Leeren();
    sf_close(datei_);
  }
  WavSenke(const WavSenke&) = delete;
  WavSenke& operator=(const WavSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    geschrieben_ += proben.size();
    if (puffer_.size() + proben.size() > kStueck) Leeren();
    if (proben.size() >= kStueck) {
      sf_write_short(datei_, proben.data(), static_cast<sf_count_t>(proben.size()));
      return;
    }
    puffer_.insert(puffer_.end(), proben.begin(), proben.end());
  }

  void Stille(size_t n) override {
    geschrieben_ += n;
    while (n > 0) {
      if (puffer_.size() == kStueck) Leeren();
      const size_t stueck = std::min(n, kStueck - puffer_.size());
      puffer_.resize(puffer_.size() + stueck, 0);
      n -= stueck;
    }
  }

 private:
  void Leeren() {
    if (puffer_.empty()) return;
    sf_write_short(datei_, puffer_.data(), static_cast<sf_count_t>(puffer_.size()));
    puffer_.clear();
  }

  SNDFILE* datei_;
  std::vector<int16_t> puffer_;
};

}  // namespace

bool OeffneWav(const std::string& pfad, std::string* fehler) {
  SF_INFO info{};
  info.samplerate = Klangsenke::kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* datei = sf_open(pfad.c_str(), SFM_WRITE, &info);
  if (!datei) {
    if (fehler) *fehler = sf_strerror(nullptr);
    return false;
  }
  SetzeSenke(std::make_unique<WavSenke>(datei));
  return true;
}

}  // namespace audio
