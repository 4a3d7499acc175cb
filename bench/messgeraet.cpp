// A stand-in sound device for measuring, built as libportaudio.so.2 so that
// the program loads it instead of PortAudio when its folder comes first in
// LD_LIBRARY_PATH. It has the calls the program makes and one default output
// device that plays 44100 frames a second from a buffer of MESSGERAET_PUFFER_MS
// milliseconds (default 20): a write blocks while the buffer is full, as a
// real blocking stream does. Each time sound starts (the first sample other
// than 0 after at least 200 ms without one), it writes the moment of that
// write, in nanoseconds of CLOCK_MONOTONIC, as one line to the file or FIFO
// named by MESSGERAET_MELDUNG. Nothing else of PortAudio is there; this is no
// player.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <portaudio.h>

namespace {

using Uhr = std::chrono::steady_clock;

constexpr double kRate = 44100;

struct Geraet {
  long puffer = 882;  // frames
  std::FILE* meldung = nullptr;
  bool offen = false;
  Uhr::time_point start;
  int64_t geschrieben = 0;  // frames since start
  bool still = true;
  Uhr::time_point zuletzt_laut;
  PaDeviceInfo info{};
  PaStreamInfo strom{};
};
Geraet g;

// Frames the device has played since the stream started.
int64_t Gespielt() {
  const double s = std::chrono::duration<double>(Uhr::now() - g.start).count();
  return static_cast<int64_t>(s * kRate);
}
long Frei() {
  const int64_t im_puffer = std::max<int64_t>(0, g.geschrieben - Gespielt());
  return static_cast<long>(std::max<int64_t>(0, g.puffer - im_puffer));
}

}  // namespace

extern "C" {

PaError Pa_Initialize() {
  if (const char* ms = std::getenv("MESSGERAET_PUFFER_MS")) {
    g.puffer = std::max(1L, static_cast<long>(std::atof(ms) * kRate / 1000));
  }
  if (const char* pfad = std::getenv("MESSGERAET_MELDUNG"); pfad && !g.meldung) {
    g.meldung = std::fopen(pfad, "w");
  }
  g.info.name = "Messgerät";
  g.info.maxOutputChannels = 2;
  g.info.defaultLowOutputLatency = static_cast<double>(g.puffer) / kRate;
  g.info.defaultHighOutputLatency = static_cast<double>(g.puffer) / kRate;
  g.info.defaultSampleRate = kRate;
  return paNoError;
}

PaError Pa_Terminate() { return paNoError; }

const char* Pa_GetErrorText(PaError) { return "stand-in device"; }

PaDeviceIndex Pa_GetDefaultOutputDevice() { return 0; }

PaDeviceIndex Pa_GetDeviceCount() { return 1; }

const PaDeviceInfo* Pa_GetDeviceInfo(PaDeviceIndex geraet) {
  return geraet == 0 ? &g.info : nullptr;
}

PaError Pa_OpenStream(PaStream** strom, const PaStreamParameters*, const PaStreamParameters* aus,
                      double rate, unsigned long, PaStreamFlags, PaStreamCallback*, void*) {
  if (!aus || aus->channelCount != 1 || rate != kRate || g.offen) return paInvalidDevice;
  g.offen = true;
  g.strom.outputLatency = static_cast<double>(g.puffer) / kRate;
  g.strom.sampleRate = kRate;
  *strom = &g;
  return paNoError;
}

PaError Pa_StartStream(PaStream*) {
  g.start = Uhr::now();
  g.geschrieben = 0;
  return paNoError;
}

PaError Pa_StopStream(PaStream*) { return paNoError; }

// The queue is dropped: from the next start on nothing of it is played.
PaError Pa_AbortStream(PaStream*) {
  g.geschrieben = std::min(g.geschrieben, Gespielt());
  return paNoError;
}

PaError Pa_CloseStream(PaStream*) {
  g.offen = false;
  return paNoError;
}

PaError Pa_WriteStream(PaStream*, const void* daten, unsigned long frames) {
  const auto* proben = static_cast<const int16_t*>(daten);
  for (unsigned long i = 0; i < frames;) {
    long frei = Frei();
    while (frei == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      frei = Frei();
    }
    // The device cannot be behind: what it has not been given it plays as
    // silence, and the stream goes on from now.
    g.geschrieben = std::max(g.geschrieben, Gespielt());
    const unsigned long stueck =
        std::min<unsigned long>(frames - i, static_cast<unsigned long>(frei));
    const auto jetzt = Uhr::now();
    for (unsigned long k = i; k < i + stueck; ++k) {
      if (proben[k] == 0) continue;
      if (g.still || jetzt - g.zuletzt_laut > std::chrono::milliseconds(200)) {
        if (g.meldung) {
          const auto ns =
              std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt.time_since_epoch());
          std::fprintf(g.meldung, "%lld\n", static_cast<long long>(ns.count()));
          std::fflush(g.meldung);
        }
      }
      g.still = false;
      g.zuletzt_laut = jetzt;
    }
    g.geschrieben += static_cast<int64_t>(stueck);
    i += stueck;
  }
  return paNoError;
}

signed long Pa_GetStreamWriteAvailable(PaStream*) { return Frei(); }

const PaStreamInfo* Pa_GetStreamInfo(PaStream*) { return &g.strom; }

}  // extern "C"
