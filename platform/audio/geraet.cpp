// The sound-device sink: one blocking PortAudio output stream for the run.
// The sound system is noisy on a terminal (ALSA and JACK print to standard
// error while they look for devices); that output is kept away from it.
//
// PortAudio and ALSA are loaded when a device is first opened, not when the
// program starts: a command-line call that writes a WAV file or prints
// phonemes then neither maps them nor the sound servers' libraries behind
// them, which was a third of its start-up time and a megabyte of its memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <alsa/asoundlib.h>
#include <dlfcn.h>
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

// The PortAudio calls the sink makes, from the library loaded at run time.
struct PortAudio {
  decltype(&::Pa_Initialize) Initialize;
  decltype(&::Pa_Terminate) Terminate;
  decltype(&::Pa_GetErrorText) GetErrorText;
  decltype(&::Pa_GetDefaultOutputDevice) GetDefaultOutputDevice;
  decltype(&::Pa_GetDeviceInfo) GetDeviceInfo;
  decltype(&::Pa_OpenStream) OpenStream;
  decltype(&::Pa_StartStream) StartStream;
  decltype(&::Pa_StopStream) StopStream;
  decltype(&::Pa_CloseStream) CloseStream;
  decltype(&::Pa_WriteStream) WriteStream;
  decltype(&::Pa_GetStreamWriteAvailable) GetStreamWriteAvailable;
  decltype(&::Pa_GetStreamInfo) GetStreamInfo;
};

template <typename F>
bool Hole(void* bibliothek, const char* name, F* f) {
  *f = reinterpret_cast<F>(dlsym(bibliothek, name));
  return *f != nullptr;
}

// The library, loaded once and kept for the run; nullptr when it is missing.
const PortAudio* Pa() {
  static const PortAudio* pa = []() -> const PortAudio* {
    // ALSA first, to silence it before PortAudio asks it for devices.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      decltype(&::snd_lib_error_set_handler) setze = nullptr;
      if (Hole(alsa, "snd_lib_error_set_handler", &setze)) setze(&AlsaSchweigt);
    }
    void* b = dlopen("libportaudio.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!b) return nullptr;
    static PortAudio p;
    const bool alle =
        Hole(b, "Pa_Initialize", &p.Initialize) && Hole(b, "Pa_Terminate", &p.Terminate) &&
        Hole(b, "Pa_GetErrorText", &p.GetErrorText) &&
        Hole(b, "Pa_GetDefaultOutputDevice", &p.GetDefaultOutputDevice) &&
        Hole(b, "Pa_GetDeviceInfo", &p.GetDeviceInfo) && Hole(b, "Pa_OpenStream", &p.OpenStream) &&
        Hole(b, "Pa_StartStream", &p.StartStream) && Hole(b, "Pa_StopStream", &p.StopStream) &&
        Hole(b, "Pa_CloseStream", &p.CloseStream) && Hole(b, "Pa_WriteStream", &p.WriteStream) &&
        Hole(b, "Pa_GetStreamWriteAvailable", &p.GetStreamWriteAvailable) &&
        Hole(b, "Pa_GetStreamInfo", &p.GetStreamInfo);
    return alle ? &p : nullptr;
  }();
  return pa;
}

// The output latency the stream is opened with: low enough that a key's
// sound starts at once, no lower than the device's own low default (below
// it, a busy machine hears gaps), no higher than its high default.
constexpr double kLatenz = 0.020;
double GewuenschteLatenz(const PaDeviceInfo& info) {
  const double tief = info.defaultLowOutputLatency;
  const double hoch = std::max(tief, info.defaultHighOutputLatency);
  return std::clamp(kLatenz, tief, hoch);
}

double geoeffnete_latenz = -1;

class GeraetSenke : public Klangsenke {
 public:
  GeraetSenke(const PortAudio& pa, PaStream* strom, int kanaele)
      : pa_(pa), strom_(strom), kanaele_(kanaele) {
    kapazitaet_ = pa_.GetStreamWriteAvailable(strom_);
    const PaStreamInfo* info = pa_.GetStreamInfo(strom_);
    geoeffnete_latenz = info ? info->outputLatency : -1;
  }
  ~GeraetSenke() override {
    StillerFehlerkanal still;
    pa_.StopStream(strom_);  // plays what is queued
    pa_.CloseStream(strom_);
    pa_.Terminate();
    geoeffnete_latenz = -1;
  }
  GeraetSenke(const GeraetSenke&) = delete;
  GeraetSenke& operator=(const GeraetSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    geschrieben_ += proben.size();
    if (kanaele_ == 1) {
      pa_.WriteStream(strom_, proben.data(), static_cast<unsigned long>(proben.size()));
      return;
    }
    stereo_.resize(proben.size() * 2);
    for (size_t i = 0; i < proben.size(); ++i) stereo_[2 * i] = stereo_[2 * i + 1] = proben[i];
    pa_.WriteStream(strom_, stereo_.data(), static_cast<unsigned long>(proben.size()));
  }

  // The stream's buffer is empty again once everything written has been
  // played. A bound keeps a stalled device from hanging the program.
  void Abwarten() override {
    using Uhr = std::chrono::steady_clock;
    const auto frist =
        Uhr::now() + std::chrono::milliseconds(500 + kapazitaet_ * 1000 / Klangsenke::kRate);
    for (;;) {
      const long frei = pa_.GetStreamWriteAvailable(strom_);
      if (frei < 0 || frei >= kapazitaet_ || Uhr::now() > frist) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  const PortAudio& pa_;
  PaStream* strom_;
  int kanaele_;
  long kapazitaet_ = 0;
  std::vector<int16_t> stereo_;
};

PaStream* OeffneStrom(const PortAudio& pa, PaDeviceIndex geraet, int kanaele) {
  const PaDeviceInfo* info = pa.GetDeviceInfo(geraet);
  if (!info || info->maxOutputChannels < kanaele) return nullptr;
  PaStreamParameters aus{};
  aus.device = geraet;
  aus.channelCount = kanaele;
  aus.sampleFormat = paInt16;
  aus.suggestedLatency = GewuenschteLatenz(*info);
  PaStream* strom = nullptr;
  if (pa.OpenStream(&strom, nullptr, &aus, Klangsenke::kRate, paFramesPerBufferUnspecified,
                    paNoFlag, nullptr, nullptr) != paNoError) {
    return nullptr;
  }
  if (pa.StartStream(strom) != paNoError) {
    pa.CloseStream(strom);
    return nullptr;
  }
  return strom;
}

// The device sink, or nullptr with the reason: everything of opening the
// device but making it the sink of the run.
std::unique_ptr<Klangsenke> Geraet(std::string* meldung) {
  PaStream* strom = nullptr;
  int kanaele = 1;
  const PortAudio* pa = nullptr;
  {
    StillerFehlerkanal still;
    pa = Pa();
    if (!pa) {
      if (meldung) *meldung = "the sound library (libportaudio.so.2) cannot be loaded";
      return nullptr;
    }
    if (const PaError fehler = pa->Initialize(); fehler != paNoError) {
      if (meldung) *meldung = pa->GetErrorText(fehler);
      return nullptr;
    }
    const PaDeviceIndex geraet = pa->GetDefaultOutputDevice();
    if (geraet != paNoDevice) {
      strom = OeffneStrom(*pa, geraet, 1);
      if (!strom) {
        kanaele = 2;
        strom = OeffneStrom(*pa, geraet, 2);
      }
    }
    if (!strom) pa->Terminate();
  }
  if (!strom) {
    if (meldung) *meldung = "no sound device can be opened";
    return nullptr;
  }
  return std::make_unique<GeraetSenke>(*pa, strom, kanaele);
}

// The sink of the run while the device is being looked for on a thread of
// its own. The first sound, or UebernimmGeraet, waits for the search; from
// then on everything goes to the device found (or nowhere, when there is
// none). Standard error is silenced for the whole process while the search
// looks; the full-screen program, which searches so, writes to the terminal
// only.
class KommendeSenke : public Klangsenke {
 public:
  explicit KommendeSenke(std::function<void(const std::string&)> ohne_geraet)
      : ohne_geraet_(std::move(ohne_geraet)) {
    faden_ = std::thread([this] { gefunden_ = Geraet(&meldung_); });
  }
  ~KommendeSenke() override {
    if (faden_.joinable()) faden_.join();
  }
  KommendeSenke(const KommendeSenke&) = delete;
  KommendeSenke& operator=(const KommendeSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    Ziel().Schreibe(proben);
    geschrieben_ += proben.size();
  }
  void Stille(size_t n) override {
    Ziel().Stille(n);
    geschrieben_ += n;
  }
  void Abwarten() override { Ziel().Abwarten(); }
  bool Abschliessen(std::string* fehler) override {
    if (faden_.joinable()) faden_.join();
    return !ziel_ || ziel_->Abschliessen(fehler);
  }

  bool Nimm() {
    Ziel();
    return geraet_;
  }

 private:
  Klangsenke& Ziel() {
    if (!ziel_) {
      faden_.join();
      geraet_ = gefunden_ != nullptr;
      ziel_ = geraet_ ? std::move(gefunden_) : StummeSenke();
      if (!geraet_ && ohne_geraet_) ohne_geraet_(meldung_);
    }
    return *ziel_;
  }

  std::function<void(const std::string&)> ohne_geraet_;
  std::thread faden_;
  std::unique_ptr<Klangsenke> gefunden_;  // written by faden_
  std::string meldung_;                   // written by faden_
  std::unique_ptr<Klangsenke> ziel_;
  bool geraet_ = false;
};

}  // namespace

bool OeffneGeraet(std::string* meldung) {
  std::unique_ptr<Klangsenke> senke = Geraet(meldung);
  if (!senke) return false;
  SetzeSenke(std::move(senke));
  return true;
}

void SucheGeraet(std::function<void(const std::string& meldung)> ohne_geraet) {
  SetzeSenke(std::make_unique<KommendeSenke>(std::move(ohne_geraet)));
}

bool UebernimmGeraet() {
  auto* kommend = dynamic_cast<KommendeSenke*>(&Senke());
  return kommend ? kommend->Nimm() : GeraetLatenz() >= 0;
}

double GeraetLatenz() { return geoeffnete_latenz; }

}  // namespace audio
