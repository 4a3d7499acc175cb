// The WAV sink: the timeline written to a file through libsndfile.
#include <sndfile.h>

#include "platform/audio/senke.h"

namespace audio {
namespace {

class WavSenke : public Klangsenke {
 public:
  explicit WavSenke(SNDFILE* datei) : datei_(datei) {}
  ~WavSenke() override { sf_close(datei_); }
  WavSenke(const WavSenke&) = delete;
  WavSenke& operator=(const WavSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    sf_write_short(datei_, proben.data(), static_cast<sf_count_t>(proben.size()));
    geschrieben_ += proben.size();
  }

 private:
  SNDFILE* datei_;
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
