// The sound-device sink: one blocking PortAudio output stream for the run.
// The sound system is noisy on a terminal (ALSA and JACK print to standard
// error while they look for devices); that output is kept away from it.
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include "platform/audio/senke.h"

namespace audio {
namespace {

// Standard error goes to /dev/null while one of these lives.
class StillerFehlerkanal {
 public:
  StillerFehlerkanal() {
    std::fflush(stderr);
    alt_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 2);
      close(null);
    }
  }
  ~StillerFehlerkanal() {
    std::fflush(stderr);
    if (alt_ >= 0) {
      dup2(alt_, 2);
      close(alt_);
    }
  }
  StillerFehlerkanal(const StillerFehlerkanal&) = delete;
  StillerFehlerkanal& operator=(const StillerFehlerkanal&) = delete;

 private:
  int alt_;
};

void AlsaSchweigt(const char*, int, const char*, int, const char*, ...) {}

class GeraetSenke : public Klangsenke {
 public:
  GeraetSenke(PaStream* strom, int kanaele) : strom_(strom), kanaele_(kanaele) {
    kapazitaet_ = Pa_GetStreamWriteAvailable(strom_);
  }
  ~GeraetSenke() override {
    StillerFehlerkanal still;
    Pa_StopStream(strom_);  // plays what is queued
    Pa_CloseStream(strom_);
    Pa_Terminate();
  }
  GeraetSenke(const GeraetSenke&) = delete;
  GeraetSenke& operator=(const GeraetSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    geschrieben_ += proben.size();
    if (kanaele_ == 1) {
      Pa_WriteStream(strom_, proben.data(), static_cast<unsigned long>(proben.size()));
      return;
    }
    stereo_.resize(proben.size() * 2);
    for (size_t i = 0; i < proben.size(); ++i) stereo_[2 * i] = stereo_[2 * i + 1] = proben[i];
    Pa_WriteStream(strom_, stereo_.data(), static_cast<unsigned long>(proben.size()));
  }

  // The stream's buffer is empty again once everything written has been
  // played. A bound keeps a stalled device from hanging the program.
  void Abwarten() override {
    using Uhr = std::chrono::steady_clock;
    const auto frist =
        Uhr::now() + std::chrono::milliseconds(500 + kapazitaet_ * 1000 / Klangsenke::kRate);
    for (;;) {
      const long frei = Pa_GetStreamWriteAvailable(strom_);
      if (frei < 0 || frei >= kapazitaet_ || Uhr::now() > frist) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  PaStream* strom_;
  int kanaele_;
  long kapazitaet_ = 0;
  std::vector<int16_t> stereo_;
};

PaStream* OeffneStrom(PaDeviceIndex geraet, int kanaele) {
  const PaDeviceInfo* info = Pa_GetDeviceInfo(geraet);
  if (!info || info->maxOutputChannels < kanaele) return nullptr;
  PaStreamParameters aus{};
  aus.device = geraet;
  aus.channelCount = kanaele;
  aus.sampleFormat = paInt16;
  aus.suggestedLatency = info->defaultHighOutputLatency;
  PaStream* strom = nullptr;
  if (Pa_OpenStream(&strom, nullptr, &aus, Klangsenke::kRate, paFramesPerBufferUnspecified,
                    paNoFlag, nullptr, nullptr) != paNoError) {
    return nullptr;
  }
  if (Pa_StartStream(strom) != paNoError) {
    Pa_CloseStream(strom);
    return nullptr;
  }
  return strom;
}

}  // namespace

bool OeffneGeraet(std::string* meldung) {
  snd_lib_error_set_handler(&AlsaSchweigt);
  PaStream* strom = nullptr;
  int kanaele = 1;
  {
    StillerFehlerkanal still;
    if (const PaError fehler = Pa_Initialize(); fehler != paNoError) {
      if (meldung) *meldung = Pa_GetErrorText(fehler);
      return false;
    }
    const PaDeviceIndex geraet = Pa_GetDefaultOutputDevice();
    if (geraet != paNoDevice) {
      strom = OeffneStrom(geraet, 1);
      if (!strom) {
        kanaele = 2;
        strom = OeffneStrom(geraet, 2);
      }
    }
    if (!strom) Pa_Terminate();
  }
  if (!strom) {
    if (meldung) *meldung = "no sound device can be opened";
    return false;
  }
  SetzeSenke(std::make_unique<GeraetSenke>(strom, kanaele));
  return true;
}

}  // namespace audio
