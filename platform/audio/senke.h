// The audio sink: where the one timeline of everything the program says ends
// up. 16-bit mono samples at kRate. Exactly one sink is active for a run
// (Senke()); it starts as the silent sink that only counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace audio {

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
  // Ends the output (a file is closed). False, with the reason, when anything
  // written since the start could not be put out in full.
  virtual bool Abschliessen(std::string* /*fehler*/) { return true; }
  // Samples on the timeline so far.
  uint64_t Geschrieben() const { return geschrieben_; }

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

// Opens the sound device (the default output, one blocking stream kept open
// until the sink is replaced) and makes it the sink of the run. Nothing of
// the sound system's own diagnostics reaches the terminal. False, with the
// reason in *meldung, when no device can be opened; the run's sink is then
// left as it was.
bool OeffneGeraet(std::string* meldung);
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
// Opens a WAV file (16-bit mono PCM at kRate) and makes it the sink of the
// run; the file is complete once the sink is replaced. False, with the reason
// in *fehler, when it cannot be created.
bool OeffneWav(const std::string& pfad, std::string* fehler);

}  // namespace audio
