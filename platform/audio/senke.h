// The audio sink: where the one timeline of everything the program says ends
// up. 16-bit mono samples at kRate. Exactly one sink is active for a run
// (Senke()); it starts as the silent sink that only counts.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// Sound whose samples are made elsewhere while the timeline goes on: a sink
// that takes it keeps its place and fills it in when the samples are there.
class Nachlieferung {
 public:
  virtual ~Nachlieferung() = default;
  // The sink is about to wait for the samples (it is being closed, or it
  // holds as much as it will): making them must not wait for anything more.
  // On the thread that writes to the sink.
  virtual void Faellig() = 0;
  // Whether the samples are being made (Faellig would change nothing). On
  // the thread that writes to the sink.
  virtual bool Unterwegs() const { return true; }
  // The samples, once they are made; at least as many as were kept for them.
  // Called once per place, in timeline order, on any one thread of the sink's.
  virtual std::span<const int16_t> Proben() = 0;
};

class Klangsenke {
 public:
  static constexpr int kRate = 44100;

  virtual ~Klangsenke() = default;
  // Appends samples to the timeline.
  virtual void Schreibe(std::span<const int16_t> proben) = 0;
  // Appends n samples of digital silence.
  virtual void Stille(size_t n);
  // Returns when everything written so far has been played (for a file:
  // written out). A speaking call ends with this.
  virtual void Abwarten() {}
  // Drops what has been written but not played yet: the sound device's
  // queue. A file keeps its timeline whole; nothing of it is queued.
  virtual void Verwerfen() {}
  // Ends the output (a file is closed). False, with the reason, when anything
  // written since the start could not be put out in full.
  virtual bool Abschliessen(std::string* /*fehler*/) { return true; }
  // Samples on the timeline so far.
  uint64_t Geschrieben() const { return geschrieben_; }
  // Whether the sink can keep places on the timeline for sound made later
  // (Vormerken): a file can, nobody hears it while it is made; a device
  // plays at once.
  virtual bool NimmtSpaeter() const { return false; }
  // Keeps the place of n samples that `lieferung` gives later. Only where
  // NimmtSpaeter(); elsewhere the place is silence.
  virtual void Vormerken(size_t n, std::shared_ptr<Nachlieferung> lieferung);

 protected:
  uint64_t geschrieben_ = 0;
};

// The sink of the run.
Klangsenke& Senke();
// Replaces the sink of the run (nullptr: back to the silent one).
void SetzeSenke(std::unique_ptr<Klangsenke> senke);

// Ends the sink of the run and goes back to the silent one. False, with the
// reason, when its output was not complete (a full disk under a WAV file).
bool SenkeAbschliessen(std::string* fehler);

// A sink that drops the samples and only counts them.
std::unique_ptr<Klangsenke> StummeSenke();

// Opens the sound device (the one WaehleGeraet chose, else the default
// output; one blocking stream kept open until the sink is replaced) and makes
// it the sink of the run. Nothing of the sound system's own diagnostics
// reaches the terminal. False, with the reason in *meldung (German, for the
// user), when no device can be opened; the run's sink is then left as it was.
bool OeffneGeraet(std::string* meldung);

// One output device of the sound system (PortAudio's).
struct Geraet {
  std::string name;
  bool standard = false;  // the sound system's default output
};
// The output devices in the sound system's order. Loads the sound library,
// as OeffneGeraet does, and only then. False, with the reason, when it cannot
// be loaded or started.
bool Geraete(std::vector<Geraet>* liste, std::string* meldung);
// The names among the devices that a name the user gave means: the device
// of exactly that name, else every device whose name contains it (upper and
// lower case alike). The user's choice holds when this is one name.
std::vector<std::string> PassendeGeraete(const std::vector<Geraet>& liste, std::string_view name);
// The device OeffneGeraet opens from now on, by its full name (empty: the
// default output), and the name chosen.
void WaehleGeraet(std::string name);
const std::string& GewaehltesGeraet();

// OeffneGeraet without waiting for it, for a program that has other things to
// do while the sound system looks for devices (a few to a hundred
// milliseconds): the device is opened on a thread of its own, and the sink of
// the run meanwhile is one that waits for it at the first sound and from then
// on passes everything to the device (or drops it, when there is none; then
// ohne_geraet is called with the reason, on the thread that made the sound).
void SucheGeraet(std::function<void(const std::string& meldung)> ohne_geraet);
// Waits for the search, if one is under way, and tells whether there is a
// device. Asking again changes nothing.
bool UebernimmGeraet();
// The output latency of the open sound device in seconds, as the sound
// system reports it for the stream (time from a sample's write to its
// sound); negative while no device is open.
double GeraetLatenz();
// The most samples a WAV file holds: its RIFF size (the 36 bytes of header
// after it, then the data) must fit in 32 bits.
inline constexpr uint64_t kWavHoechstens = (0xFFFFFFFFull - 36) / 2;

// A stand-in for the sound device, for measuring on a machine without one:
// it takes samples as a device does, in real time, with a queue of latenz
// seconds (a write waits while the queue is full), drops its queue at once
// when speech stops, and plays nothing. Made the sink of the run.
void OeffneErsatzgeraet(double latenz);
// When the stand-in's output ends: the end of the last queued sample, or the
// moment its queue was dropped. Meaningful while it is the sink of the run.
std::chrono::steady_clock::time_point ErsatzgeraetStillAb();
// Opens a WAV file (16-bit mono PCM at kRate) and makes it the sink of the
// run; the file is complete once the sink is replaced. False, with the reason
// in *fehler, when it cannot be created. Sound beyond hoechstens samples is
// left out, and completing the file then fails with the reason.
bool OeffneWav(const std::string& pfad, std::string* fehler, uint64_t hoechstens = kWavHoechstens);
// The WAV as a stream on fd (standard output, "--wav -"), for a player that
// reads it as it comes: the header first, with the RIFF and data sizes
// 0xFFFFFFFF as streaming writers put them (the length is not known yet),
// then the samples, handed on at every wait and every few thousand samples.
// When fd is a regular file that may be written at its start (not opened to
// append) the sizes are put right when the output ends, if they fit. A reader
// that has gone ends the program with exit code 1, without a word (where
// SIGPIPE is not ignored, that signal has ended it before). False, with the
// reason, when not even the header can be written.
bool OeffneWavStrom(int fd, std::string* fehler);

}  // namespace audio
