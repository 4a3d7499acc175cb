// The sound-device sink: one blocking PortAudio output stream for the run
// (or a stand-in that keeps a device's time, for measuring without one).
// The sound system is noisy on a terminal (ALSA and JACK print to standard
// error while they look for devices); that output is kept away from it.
//
// PortAudio and ALSA are loaded when a device is first opened, not when the
// program starts: a command-line call that writes a WAV file or prints
// phonemes then neither maps them nor the sound servers' libraries behind
// them, which was a third of its start-up time and a megabyte of its memory.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include "platform/audio/abbruch.h"
#include "platform/audio/faden.h"
#include "platform/audio/senke.h"

namespace audio {
namespace {

// Standard error goes to /dev/null while one of these lives.
class StillerFehlerkanal {
 public:
  StillerFehlerkanal() {
    std::fflush(stderr);
    alt_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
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
  decltype(&::Pa_GetDeviceCount) GetDeviceCount;
  decltype(&::Pa_GetDeviceInfo) GetDeviceInfo;
  decltype(&::Pa_OpenStream) OpenStream;
  decltype(&::Pa_StartStream) StartStream;
  decltype(&::Pa_StopStream) StopStream;
  decltype(&::Pa_AbortStream) AbortStream;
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
        Hole(b, "Pa_GetDeviceCount", &p.GetDeviceCount) &&
        Hole(b, "Pa_GetDeviceInfo", &p.GetDeviceInfo) && Hole(b, "Pa_OpenStream", &p.OpenStream) &&
        Hole(b, "Pa_StartStream", &p.StartStream) && Hole(b, "Pa_StopStream", &p.StopStream) &&
        Hole(b, "Pa_AbortStream", &p.AbortStream) && Hole(b, "Pa_CloseStream", &p.CloseStream) &&
        Hole(b, "Pa_WriteStream", &p.WriteStream) &&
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
std::string gewaehltes_geraet;

constexpr const char* kOhneBibliothek =
    "die Tonbibliothek libportaudio.so.2 lässt sich nicht laden";

// The library loaded and started, with standard error kept quiet; nullptr,
// with the reason, when either fails. Each success needs a Terminate.
const PortAudio* Starten(std::string* meldung) {
  const PortAudio* pa = Pa();
  if (!pa) {
    if (meldung) *meldung = kOhneBibliothek;
    return nullptr;
  }
  if (const PaError fehler = pa->Initialize(); fehler != paNoError) {
    if (meldung) *meldung = pa->GetErrorText(fehler);
    return nullptr;
  }
  return pa;
}

// The output devices of a started library, with their numbers.
std::vector<std::pair<PaDeviceIndex, Geraet>> Ausgaenge(const PortAudio& pa) {
  std::vector<std::pair<PaDeviceIndex, Geraet>> liste;
  const PaDeviceIndex standard = pa.GetDefaultOutputDevice();
  const PaDeviceIndex anzahl = pa.GetDeviceCount();
  for (PaDeviceIndex i = 0; i < anzahl; ++i) {
    const PaDeviceInfo* info = pa.GetDeviceInfo(i);
    if (!info || info->maxOutputChannels <= 0 || !info->name) continue;
    liste.push_back({i, Geraet{info->name, i == standard}});
  }
  return liste;
}

// What the sink writes to: a sound device's output stream, or a stand-in.
class Strom {
 public:
  virtual ~Strom() = default;
  // Queues n samples; waits while the queue is full.
  virtual void Schreibe(const int16_t* proben, size_t n) = 0;
  // Samples that fit into the queue now (negative: the stream failed).
  virtual long Frei() = 0;
  // Drops the queue: silence at once.
  virtual void Verwerfen() = 0;
};

// PortAudio's blocking stream; mono, or the same sample on both channels.
class PaStrom : public Strom {
 public:
  PaStrom(const PortAudio& pa, PaStream* strom, int kanaele)
      : pa_(pa), strom_(strom), kanaele_(kanaele) {
    const PaStreamInfo* info = pa_.GetStreamInfo(strom_);
    geoeffnete_latenz = info ? info->outputLatency : -1;
  }
  ~PaStrom() override {
    StillerFehlerkanal still;
    pa_.StopStream(strom_);  // plays what is queued
    pa_.CloseStream(strom_);
    pa_.Terminate();
    geoeffnete_latenz = -1;
  }
  PaStrom(const PaStrom&) = delete;
  PaStrom& operator=(const PaStrom&) = delete;

  void Schreibe(const int16_t* proben, size_t n) override {
    if (kanaele_ == 1) {
      pa_.WriteStream(strom_, proben, static_cast<unsigned long>(n));
      return;
    }
    stereo_.resize(n * 2);
    for (size_t i = 0; i < n; ++i) stereo_[2 * i] = stereo_[2 * i + 1] = proben[i];
    pa_.WriteStream(strom_, stereo_.data(), static_cast<unsigned long>(n));
  }
  long Frei() override { return pa_.GetStreamWriteAvailable(strom_); }
  void Verwerfen() override {
    StillerFehlerkanal still;
    pa_.AbortStream(strom_);
    pa_.StartStream(strom_);
  }

 private:
  const PortAudio& pa_;
  PaStream* strom_;
  int kanaele_;
  std::vector<int16_t> stereo_;
};

using Uhr = std::chrono::steady_clock;

// The stand-in: a queue that a clock empties at the sink's rate.
class Taktstrom : public Strom {
 public:
  explicit Taktstrom(double latenz)
      : kapazitaet_(std::max<long>(1, std::lround(latenz * Klangsenke::kRate))),
        still_ab_(Uhr::now()) {}

  void Schreibe(const int16_t* /*proben*/, size_t n) override {
    const auto dauer = Dauer(static_cast<long>(n));
    // Room for n samples once the queue holds no more than capacity - n.
    const auto platz_ab = still_ab_ - Dauer(std::max<long>(0, kapazitaet_ - static_cast<long>(n)));
    if (Uhr::now() < platz_ab) std::this_thread::sleep_until(platz_ab);
    still_ab_ = std::max(Uhr::now(), still_ab_) + dauer;
  }
  long Frei() override {
    const auto rest = still_ab_ - Uhr::now();
    const long belegt =
        rest.count() <= 0
            ? 0
            : static_cast<long>(std::chrono::duration<double>(rest).count() * Klangsenke::kRate);
    return std::max<long>(0, kapazitaet_ - belegt);
  }
  void Verwerfen() override { still_ab_ = std::min(still_ab_, Uhr::now()); }
  long Kapazitaet() const { return kapazitaet_; }
  Uhr::time_point StillAb() const { return still_ab_; }

 private:
  static Uhr::duration Dauer(long proben) {
    return std::chrono::duration_cast<Uhr::duration>(
        std::chrono::duration<double>(static_cast<double>(proben) / Klangsenke::kRate));
  }
  long kapazitaet_;
  Uhr::time_point still_ab_;  // when what is queued has been played
};
Taktstrom* ersatz = nullptr;

// While speech may stop at once, samples go out in pieces this long, so
// that a key is looked at no later than one piece after it came (and the
// sound stops with the queue dropped).
constexpr size_t kStueck = Klangsenke::kRate / 200;  // 5 ms

class GeraetSenke : public Klangsenke {
 public:
  GeraetSenke(std::unique_ptr<Strom> strom, long kapazitaet)
      : strom_(std::move(strom)), kapazitaet_(kapazitaet) {}
  GeraetSenke(const GeraetSenke&) = delete;
  GeraetSenke& operator=(const GeraetSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    if (!AbbruchpruefungGesetzt()) {
      geschrieben_ += proben.size();
      strom_->Schreibe(proben.data(), proben.size());
      return;
    }
    for (size_t i = 0; i < proben.size(); i += kStueck) {
      if (SprechenAbgebrochen()) return;
      const size_t n = std::min(kStueck, proben.size() - i);
      geschrieben_ += n;
      strom_->Schreibe(proben.data() + i, n);
    }
  }

  // The stream's buffer is empty again once everything written has been
  // played. A bound keeps a stalled device from hanging the program.
  void Abwarten() override {
    const auto frist = Uhr::now() + std::chrono::milliseconds(500 + kapazitaet_ * 1000 / kRate);
    for (;;) {
      if (SprechenAbgebrochen()) return;
      const long frei = strom_->Frei();
      if (frei < 0 || frei >= kapazitaet_ || Uhr::now() > frist) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void Verwerfen() override { strom_->Verwerfen(); }

  ~GeraetSenke() override {
    if (strom_.get() == ersatz) ersatz = nullptr;
  }

 private:
  std::unique_ptr<Strom> strom_;
  long kapazitaet_;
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
std::unique_ptr<Klangsenke> GeraetOeffnen(std::string* meldung) {
  PaStream* strom = nullptr;
  int kanaele = 1;
  const PortAudio* pa = nullptr;
  {
    StillerFehlerkanal still;
    pa = Starten(meldung);
    if (!pa) return nullptr;
    PaDeviceIndex geraet = paNoDevice;
    if (gewaehltes_geraet.empty()) {
      geraet = pa->GetDefaultOutputDevice();
    } else {
      for (const auto& [nummer, g] : Ausgaenge(*pa)) {
        if (g.name == gewaehltes_geraet) {
          geraet = nummer;
          break;
        }
      }
    }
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
    if (meldung) {
      *meldung = gewaehltes_geraet.empty() ? "kein Tonausgabegerät lässt sich öffnen"
                                           : gewaehltes_geraet + " lässt sich nicht öffnen";
    }
    return nullptr;
  }
  auto pa_strom = std::make_unique<PaStrom>(*pa, strom, kanaele);
  const long kapazitaet = pa_strom->Frei();
  return std::make_unique<GeraetSenke>(std::move(pa_strom), kapazitaet);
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
    faden_ = FadenDaneben([this] { gefunden_ = GeraetOeffnen(&meldung_); });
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
  // A stop drops what the device has queued; before the search has ended
  // nothing has reached it.
  void Verwerfen() override {
    if (ziel_) ziel_->Verwerfen();
  }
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
  std::unique_ptr<Klangsenke> senke = GeraetOeffnen(meldung);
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

void OeffneErsatzgeraet(double latenz) {
  auto strom = std::make_unique<Taktstrom>(latenz);
  Taktstrom* roh = strom.get();
  const long kapazitaet = strom->Kapazitaet();
  SetzeSenke(std::make_unique<GeraetSenke>(std::move(strom), kapazitaet));
  ersatz = roh;
}

Uhr::time_point ErsatzgeraetStillAb() { return ersatz ? ersatz->StillAb() : Uhr::now(); }

bool Geraete(std::vector<Geraet>* liste, std::string* meldung) {
  StillerFehlerkanal still;
  const PortAudio* pa = Starten(meldung);
  if (!pa) return false;
  liste->clear();
  for (auto& [nummer, g] : Ausgaenge(*pa)) liste->push_back(std::move(g));
  pa->Terminate();
  return true;
}

std::vector<std::string> PassendeGeraete(const std::vector<Geraet>& liste, std::string_view name) {
  const auto klein = [](std::string_view s) {
    std::string k(s);
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
  };
  std::vector<std::string> passend;
  for (const Geraet& g : liste) {
    if (g.name == name) return {g.name};
  }
  const std::string gesucht = klein(name);
  for (const Geraet& g : liste) {
    const bool schon = std::find(passend.begin(), passend.end(), g.name) != passend.end();
    if (!schon && klein(g.name).find(gesucht) != std::string::npos) passend.push_back(g.name);
  }
  return passend;
}

void WaehleGeraet(std::string name) { gewaehltes_geraet = std::move(name); }
const std::string& GewaehltesGeraet() { return gewaehltes_geraet; }

}  // namespace audio
