#include "platform/pc/pc.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include "platform/audio/kurz_warten.h"
#include "platform/audio/senke.h"
#include "platform/pc/helfer.h"

namespace pc {
namespace {

constexpr uint16_t kLpt[3] = {kLpt1, kLpt2, kLpt3};
// Level units per device step, so that the three devices sound alike: one
// step of the 0..63 sample range gives the same level everywhere.
constexpr int32_t kSkalaLautsprecher = 900;
constexpr int32_t kSkalaLpt = 900;
constexpr int32_t kSkalaDsp = 225;
// The value a device gets for bank value 32 (silence).
constexpr int32_t kRuheLautsprecher = 33;
constexpr int32_t kRuheLpt = 33;
constexpr int32_t kRuheDsp = 128;
constexpr int32_t kTonPegel = 8000;
// Output sample width in units of 1/44100 clock: exact arithmetic, so that
// splitting or joining periods never changes a sample.
constexpr int64_t kProbenBreite = kTimerTakt;
constexpr int64_t kEinheitenJeTakt = audio::Klangsenke::kRate;
// Levels inside the DC blocker are fixed point with 16 fraction bits.
constexpr int kBruchBits = 16;
constexpr double kFestJeSumme =
    static_cast<double>(int64_t{1} << kBruchBits) / static_cast<double>(kProbenBreite);
// DC blocker pole 1 - 2^-8: about 27 Hz at 44100 Hz.
constexpr int kPolBits = 8;
constexpr double kDcPol = 1.0 - 1.0 / (1 << kPolBits);
constexpr size_t kPufferGroesse = 8192;

// What a listener hears is not a device's raw output but what its analogue
// part makes of it: without it the held samples' images of the speech reach
// up to 22 kHz. Each device has one second-order low-pass here, coefficients
// in fixed point with kKoeffBits fraction bits (the largest level a device
// gives, below 2^26 with 16 fraction bits, times any coefficient stays far
// from overflow). None of the three is told the playback rate (the card runs
// in direct mode, the other two are fixed parts), so the cut-offs are fixed.
// The low-pass is symmetric: the input two samples back has b0 as well.
constexpr int kKoeffBits = 14;
struct Tiefpass {
  int64_t b0, b1, a1, a2;
  bool roh = false;  // no stage: the level passes unchanged
};
// sin w (ungerade) or cos w as its series, worked out by the compiler: the
// stages' coefficients are constants, and a start does not call the maths
// library for them. Each term is the one before times -w^2 / ((n + 1)(n + 2)),
// n the power of that one; for |w| < 1 the terms fall below the last bit
// long before the end, and the coefficients are rounded to 14 fraction bits.
constexpr double Reihe(double w, bool ungerade) {
  double glied = ungerade ? w : 1, summe = glied;
  for (int n = ungerade ? 1 : 0; n < 40; n += 2) {
    glied *= -w * w / ((n + 1) * (n + 2));
    summe += glied;
  }
  return summe;
}
// To the nearest integer, halves away from zero (as std::llround).
constexpr int64_t Gerundet(double x) { return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5); }

// The usual bilinear second-order low-pass at `hz` with quality `q`, its
// coefficients rounded so that they add up to a DC gain of exactly one.
constexpr Tiefpass Entwurf(double hz, double q) {
  const double w = 2 * std::numbers::pi * hz / audio::Klangsenke::kRate;
  const double alpha = Reihe(w, true) / (2 * q);
  const double a0 = 1 + alpha;
  const double eins = 1 << kKoeffBits;
  const int64_t a1 = Gerundet(-2 * Reihe(w, false) / a0 * eins);
  const int64_t a2 = Gerundet((1 - alpha) / a0 * eins);
  const int64_t summe = (int64_t{1} << kKoeffBits) + a1 + a2;
  const int64_t b0 = (summe + 2) / 4;
  return {b0, summe - 2 * b0, a1, a2};
}
enum Stufe : uint8_t { kStufeLautsprecher, kStufeLpt, kStufeDsp, kStufeRoh };
constexpr std::array<Tiefpass, 4> kStufen = {
    // The internal speaker: a small cone whose mass and break-up roll the top
    // off, with a mild peak where they set in. (The cone also integrates the
    // pulse train; the level per period already is that integral.)
    Entwurf(4500, 1.0),
    // A resistor-ladder DAC with an RC filter at its output: two real poles.
    Entwurf(5000, 0.5),
    // The card's output filter, a flat active low-pass.
    Entwurf(5500, std::numbers::sqrt2 / 2),
    // The raw device levels, for tests of the devices themselves.
    Tiefpass{0, 0, 0, 0, true},
};
// Samples after which a stage left without input has died away far below one
// output step (its poles lie within 0.75 of the origin).
constexpr uint64_t kAusklang = 64;

struct TimerKanal {
  uint8_t steuerwort = 0;
  uint8_t zugriff = 3;  // 1 low byte, 2 high byte, 3 low then high
  uint8_t modus = 3;
  bool hoch_erwartet = false;
  uint8_t tief = 0;
  uint32_t teiler = 0;
  bool operator==(const TimerKanal&) const = default;
};

// Counter 2 output feeding the speaker line.
struct Lautsprecher {
  bool gehalten = false;       // mode set, no count yet: output held in the pulse
  uint32_t rest = 0;           // clocks left of the current pulse
  bool getrieben = false;      // a count was written since the last interrupt
  uint32_t quadrat_phase = 0;  // position within the square-wave period
  bool operator==(const Lautsprecher&) const = default;
};

struct Dsp {
  bool reset_hoch = false;
  bool antwort_aa = false;
  bool beschaeftigt = false;
  bool erwartet_daten = false;
  bool lautsprecher = false;
  uint8_t wert = 0x80;
  bool getrieben = false;
  bool operator==(const Dsp&) const = default;
};

// The chain from one output sample to the next: the analogue stage, then the
// DC blocker; all fixed point. The blocker's input is the stage's output, so
// its last input is y1.
struct Kette {
  int64_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // the stage's last inputs and outputs
  int64_t y_alt = 0;                       // the DC blocker's last output
  bool operator==(const Kette&) const = default;
};

struct Umtaster {
  int64_t position = 0;  // units filled of the current output sample
  int64_t summe = 0;     // level x units within it
  Kette kette;
  Stufe stufe = kStufeLautsprecher;  // the stage of the device that sounded last
  uint64_t stand = 0;                // the sink's sample count after our last output
  std::array<int16_t, kPufferGroesse> puffer;
  size_t gefuellt = 0;
  // Where full buffers go: the sink of the run, or (for sound made on a
  // helper thread) the end of this vector.
  std::vector<int16_t>* sammeln = nullptr;
};

// Sound made ahead, for a sink that takes it later (NimmtSpaeter: a WAV
// file). The PC records what it would put through the output stage, and
// the output stage runs on a helper thread, a stretch of the timeline at a
// time: from one pause long enough for the chain to have died away to the
// next, a word of a text. Such a stretch starts with the chain at rest, as
// good as certainly (the DC blocker's last fraction may not have decayed
// yet): it is made on that guess, and the guess is checked once the stretch
// before it is done; a wrong one makes the stretch again from the right
// state, so that every sample is what the PC's own thread would have made.
// Silence from the millisecond wait goes to the sink as ever; the sounds
// keep their places there (Vormerken) until they are made.
//
// A pause from which the chain starts at rest, as good as certainly: the
// stage is still after kAusklang samples, and the DC blocker has decayed
// from 2^24 (a step of 256 in the output) below one unit.
constexpr uint64_t kRuhepause = kAusklang + 4260;
// Output samples after which a stretch is handed on even without a pause.
constexpr size_t kAbschnittHoechstens = size_t{1} << 18;

// One step of the output stage as the PC asked for it.
struct Schritt {
  enum Art : uint8_t { kHalte, kSerie, kPause, kEnde };
  Art art;
  Stufe stufe;           // the stage that sounded then
  int32_t pegel = 0;     // kHalte
  uint32_t tabelle = 0;  // kSerie: its levels in Abschnitt::pegel
  uint32_t anfang = 0;   // kSerie: its samples in Abschnitt::proben
  uint32_t laenge = 0;
  uint64_t dauer = 0;  // kHalte, kSerie: clocks (per sample); kPause: samples
};

struct Abschnitt {
  // Recorded by the PC's thread until the stretch is handed on.
  std::vector<Schritt> schritte;
  std::vector<uint8_t> proben;
  std::vector<std::array<int32_t, 256>> pegel;
  size_t anzahl = 0;  // output samples in all
  bool verteilt = false;
  // Where it starts: the chain, and whether that is the guess of a chain at
  // rest after the pause `pause` (samples, at stage pause_stufe) that
  // follows `vorher`.
  Kette start;
  Stufe start_stufe = kStufeLautsprecher;
  bool geraten = false;
  std::shared_ptr<Abschnitt> vorher;
  uint64_t pause = 0;
  Stufe pause_stufe = kStufeLautsprecher;
  // Made on a helper thread: the samples and the chain after the last one.
  std::vector<int16_t> aus;
  Kette ende;
  std::atomic<bool> fertig{false};
  // The guess checked (under `pruefen`): from then on aus and ende hold.
  std::mutex pruefen;
  bool geprueft = false;

  // Empty again, its memory kept for the next stretch.
  void Leeren() {
    schritte.clear();
    proben.clear();
    pegel.clear();
    aus.clear();
    anzahl = 0;
    verteilt = geraten = geprueft = false;
    start = ende = Kette{};
    vorher.reset();
    pause = 0;
    fertig.store(false, std::memory_order_relaxed);
  }
};

// Stretches are made and dropped a few thousand times a second on different
// threads; kept for reuse, their memory is not handed between the threads'
// allocators each time.
std::shared_ptr<Abschnitt> NeuerAbschnitt() {
  struct Vorrat {
    std::mutex mutex;
    std::vector<Abschnitt*> frei;
  };
  static Vorrat* vorrat = new Vorrat;  // outlives every stretch, as the helpers do
  Abschnitt* a = nullptr;
  {
    const std::lock_guard sperre(vorrat->mutex);
    if (!vorrat->frei.empty()) {
      a = vorrat->frei.back();
      vorrat->frei.pop_back();
    }
  }
  if (a) {
    a->Leeren();
  } else {
    a = new Abschnitt;
  }
  return std::shared_ptr<Abschnitt>(a, [](Abschnitt* weg) {
    // Its predecessor may go with it, and that one's with that: one after
    // the other here rather than one within the other.
    thread_local std::vector<std::shared_ptr<Abschnitt>>* aufraeumen = nullptr;
    std::shared_ptr<Abschnitt> davor = std::move(weg->vorher);
    bool behalten;
    {
      const std::lock_guard sperre(vorrat->mutex);
      behalten = vorrat->frei.size() < 8;
      if (behalten) vorrat->frei.push_back(weg);
    }
    if (!behalten) delete weg;
    if (aufraeumen) {
      if (davor) aufraeumen->push_back(std::move(davor));
      return;
    }
    std::vector<std::shared_ptr<Abschnitt>> liste;
    aufraeumen = &liste;
    davor.reset();
    while (!liste.empty()) {
      auto naechster = std::move(liste.back());
      liste.pop_back();
      naechster.reset();
    }
    aufraeumen = nullptr;
  });
}

struct Voraus {
  std::shared_ptr<Abschnitt> offen;    // being recorded
  std::shared_ptr<Abschnitt> letzter;  // the last one begun (offen, or handed on)
  uint64_t stand = 0;                  // the sink's sample count after our last sound
  int64_t position = 0;                // units filled of the current output sample
  size_t laut_anfang = 0;              // the current sound's first sample in `offen`
  // A sound was made on this thread for a sink that takes sound later: the
  // next stretch goes to the helpers (a call with one word is done before
  // they could start).
  bool geklungen = false;
};

// Stretches made again because the guess of their start was wrong.
std::atomic<uint64_t> nachgerechnet{0};

void SystemTick();
void Abgeben(Umtaster& u);

struct PcZustand {
  PcEinstellung einstellung;
  std::array<TimerKanal, 3> kanal;
  uint8_t maske_master = 0xB8;
  uint8_t maske_slave = 0x9D;
  uint8_t port61 = 0x30;
  std::array<Unterbrechung, 256> vektor{};
  bool iflag = true;
  bool in_service = false;
  uint64_t takt = 0;
  uint64_t naechster_irq = 65536;
  uint64_t unterbrechungen = 0;
  uint64_t eois = 0;
  uint64_t system_ticks = 0;
  std::array<uint8_t, 3> lpt{};
  std::array<bool, 3> lpt_getrieben{};
  Lautsprecher lautsprecher;
  Dsp dsp;
  Umtaster umtaster;
  Voraus voraus;
  bool protokoll_an = false;
  std::vector<PortZugriff> protokoll;

  // Power-on values: the BIOS tick on counter 0, refresh on counter 1, the
  // BIOS beep divisor on counter 2, the system's handler on vector 8.
  PcZustand() {
    kanal[0] = {0x36, 3, 3, false, 0, 0};
    kanal[1] = {0x54, 1, 2, false, 0, 18};
    kanal[2] = {0xB6, 3, 3, false, 0, 1331};
    vektor[8] = &SystemTick;
  }
};
PcZustand z;

void SystemTick() {
  ++z.system_ticks;
  PortSchreiben(0x20, 0x20);
}

uint32_t Zaehlwert(uint32_t teiler) { return teiler == 0 ? 65536u : teiler; }

// --- Audio ---------------------------------------------------------------

// The chain's arithmetic, one output sample at a time: the device's
// analogue stage, the DC blocker and the rounding to 16 bits, in integers, so
// that the result is the same on every machine. Both ways of rendering go
// through here (Block for single samples, Filtere for runs), so they agree to
// the bit. The stage's input side, b0 (x + x2) + b1 x1 plus the rounding
// half, is its "sum" (a run works it out a sample at a time, not an output
// sample at a time); the output follows from it and the last two outputs,
// the feedback through the last one taken last: the total is the same
// integer in any order, and the rest of it need not wait for that output.
inline int64_t Eingangssumme(int64_t x, int64_t x1, int64_t x2, const Tiefpass& t) {
  return t.b0 * (x + x2) + t.b1 * x1 + (int64_t{1} << (kKoeffBits - 1));
}
inline int64_t AusSumme(int64_t summe, int64_t y1, int64_t y2, const Tiefpass& t) {
  return (summe - t.a2 * y2 - t.a1 * y1) >> kKoeffBits;
}
inline int64_t DcBlocker(int64_t a, int64_t a_alt, int64_t y_alt) {
  return y_alt + (a - a_alt) - (y_alt >> kPolBits);
}
[[gnu::noinline]] int16_t Begrenzt(int64_t r) { return r < 0 ? INT16_MIN : INT16_MAX; }
inline int16_t Ausgang(int64_t y) {
  const int64_t r = (y + (int64_t{1} << (kBruchBits - 1))) >> kBruchBits;
  // Out of range only when the device is driven far beyond its rest level.
  if (static_cast<uint64_t>(r - INT16_MIN) > UINT16_MAX) [[unlikely]]
    return Begrenzt(r);
  return static_cast<int16_t>(r);
}
inline int16_t Block(int64_t x, Kette& k, const Tiefpass& t) {
  const int64_t a = t.roh ? x : AusSumme(Eingangssumme(x, k.x1, k.x2, t), k.y1, k.y2, t);
  k.y_alt = DcBlocker(a, k.y1, k.y_alt);
  k.x2 = k.x1;
  k.x1 = x;
  k.y2 = k.y1;
  k.y1 = a;
  return Ausgang(k.y_alt);
}

// The stage of the device that sounds from now on (the raw levels stay when
// the analogue stages are off).
void Klingt(Stufe stufe) {
  if (z.einstellung.analog) z.umtaster.stufe = stufe;
}

// A sample's level in fixed point: a whole level, or the area of a partly
// filled sample.
inline int64_t Fest(int64_t pegel) { return pegel * (int64_t{1} << kBruchBits); }
inline int64_t FestAusSumme(int64_t summe) {
  return static_cast<int64_t>(static_cast<double>(summe) * kFestJeSumme);
}

// Output samples: the first at level `erstes`, then `weitere` at level `x`.
void Proben(Umtaster& u, int64_t erstes, int64_t x, int64_t weitere) {
  const Tiefpass& t = kStufen[u.stufe];
  u.puffer[u.gefuellt++] = Block(erstes, u.kette, t);
  if (u.gefuellt == kPufferGroesse) Abgeben(u);
  for (; weitere > 0; --weitere) {
    u.puffer[u.gefuellt++] = Block(x, u.kette, t);
    if (u.gefuellt == kPufferGroesse) Abgeben(u);
  }
}

void Abgeben(Umtaster& u) {
  if (u.gefuellt == 0) return;
  const std::span<const int16_t> voll(u.puffer.data(), u.gefuellt);
  u.gefuellt = 0;
  if (u.sammeln) {
    u.sammeln->insert(u.sammeln->end(), voll.begin(), voll.end());
    return;
  }
  audio::Senke().Schreibe(voll);
  u.stand = audio::Senke().Geschrieben();
}

// n samples of silence that someone else (the millisecond wait) put on the
// timeline: the chain lives through them as through that many samples of
// level 0 (the analogue stage step by step until it has died away, the DC
// blocker in one step).
void Ausklingen(Kette& k, Stufe stufe, uint64_t n) {
  const uint64_t klang = stufe == kStufeRoh ? 0 : std::min(n, kAusklang);
  for (uint64_t i = 0; i < klang; ++i) Block(0, k, kStufen[stufe]);
  n -= klang;
  if (n > 0) {
    const double y = static_cast<double>(k.y_alt - (k.y_alt >> kPolBits) - k.y1);
    k.y_alt = static_cast<int64_t>(y * std::pow(kDcPol, static_cast<double>(n) - 1));
    k.x1 = k.x2 = k.y1 = k.y2 = 0;
  }
}

// The timeline's end since our last output: silence in between, or a new
// sink, which starts the chain afresh.
void Nachklingen(Umtaster& u, uint64_t jetzt) {
  if (jetzt == u.stand) return;
  if (jetzt < u.stand) {
    u.kette = Kette{};
  } else {
    Ausklingen(u.kette, u.stufe, jetzt - u.stand);
  }
  u.stand = jetzt;
}

// One level held for a number of clocks, averaged into the output samples.
void Halte(Umtaster& u, int32_t pegel, uint64_t takte) {
  int64_t einheiten = static_cast<int64_t>(takte) * kEinheitenJeTakt;
  const int64_t frei = kProbenBreite - u.position;
  if (einheiten < frei) {
    u.summe += pegel * einheiten;
    u.position += einheiten;
    return;
  }
  u.summe += pegel * frei;
  einheiten -= frei;
  const int64_t voll = einheiten / kProbenBreite;
  einheiten %= kProbenBreite;
  Proben(u, FestAusSumme(u.summe), Fest(pegel), voll);
  u.summe = pegel * einheiten;
  u.position = einheiten;
}

// Output samples from the stage's input sums f[0 .. m), through the chain
// into the buffer. Two samples a step, the state in registers: the stage's
// outputs form the one chain that must wait for itself.
void Filtere(Umtaster& u, const int64_t* f, size_t m) {
  const Tiefpass t = kStufen[u.stufe];
  int64_t y1 = u.kette.y1, y2 = u.kette.y2, y_alt = u.kette.y_alt;
  for (size_t i = 0; i < m;) {
    const size_t stueck = std::min(m - i, kPufferGroesse - u.gefuellt);
    const int64_t* summen = f + i;
    int16_t* aus = u.puffer.data() + u.gefuellt;
    size_t j = 0;
    for (; j + 2 <= stueck; j += 2) {
      const int64_t a = AusSumme(summen[j], y1, y2, t);
      const int64_t b = AusSumme(summen[j + 1], a, y1, t);
      const int64_t ya = DcBlocker(a, y1, y_alt);
      y_alt = DcBlocker(b, a, ya);
      aus[j] = Ausgang(ya);
      aus[j + 1] = Ausgang(y_alt);
      y2 = a;
      y1 = b;
    }
    if (j < stueck) {
      const int64_t a = AusSumme(summen[j], y1, y2, t);
      y_alt = DcBlocker(a, y1, y_alt);
      aus[j] = Ausgang(y_alt);
      y2 = y1;
      y1 = a;
    }
    u.gefuellt += stueck;
    i += stueck;
    if (u.gefuellt == kPufferGroesse) Abgeben(u);
  }
  u.kette.y1 = y1;
  u.kette.y2 = y2;
  u.kette.y_alt = y_alt;
}

// Halte for a run of samples that each last `takte` clocks at the level
// pegel_von[sample]: the same arithmetic, in two passes. Every sample lasts
// the same, so how many output samples it completes follows from where it
// starts, without a branch on the data; and within a sample the level is
// constant, so the stage's input sums of its output samples are a few
// products per sample rather than per output sample. The first pass writes
// those sums, the second runs the chain over them. The fast form takes the
// engine's rates, at which a sample completes 2 to kVorrat output samples;
// others (and the raw levels) go sample by sample.
void HalteSerie(Umtaster& u, std::span<const uint8_t> proben, const int32_t* pegel_von,
                uint64_t takte) {
  constexpr size_t kStapel = 2048;
  constexpr int64_t kVorrat = 8;
  const Tiefpass t = kStufen[u.stufe];
  const int64_t einheiten = static_cast<int64_t>(takte) * kEinheitenJeTakt;
  // A sample starting with `frei` units left in the current output sample
  // completes that one and then ganz - (frei > rest) whole ones.
  const int64_t ganz = einheiten / kProbenBreite;
  const int64_t rest = einheiten % kProbenBreite;
  if (t.roh || ganz < 2 || ganz > kVorrat) {
    for (uint8_t s : proben) Halte(u, pegel_von[s], takte);
    return;
  }
  int64_t summen[kStapel];
  size_t m = 0;
  int64_t position = u.position, summe = u.summe;
  // What the last two levels add to the next sums, the rounding half in it:
  // to the first, b0 x2 + b1 x1; to the second, b0 x1.
  constexpr int64_t kHalb = int64_t{1} << (kKoeffBits - 1);
  int64_t x1 = u.kette.x1, x2 = u.kette.x2;
  int64_t erste = t.b0 * x2 + t.b1 * x1 + kHalb, zweite = t.b0 * x1 + kHalb;
  for (uint8_t s : proben) {
    if (m + kVorrat + 1 > kStapel) {
      Filtere(u, summen, m);
      m = 0;
    }
    const int64_t pegel = pegel_von[s];
    const int64_t frei = kProbenBreite - position;
    // The output sample it completes, then the whole ones at its level.
    const int64_t p = FestAusSumme(summe + pegel * frei);
    const int64_t v = Fest(pegel);
    const int64_t b0p = t.b0 * p, b1p = t.b1 * p, b0v = t.b0 * v, b1v = t.b1 * v;
    const int64_t gleich = b0v + b1v + kHalb;  // plus b0 x2: b0v again, or b0p
    int64_t* f = summen + m;
    f[0] = b0p + erste;
    f[1] = b0v + b1p + zweite;
    f[2] = b0p + gleich;
    // As many as this one completes at most; those it does not are
    // overwritten by the next.
    for (int64_t j = 3; j <= ganz; ++j) f[j] = b0v + gleich;
    // -1 when it completes one whole sample fewer, else 0: the difference
    // lies between -kProbenBreite and kProbenBreite.
    const int64_t weniger = (rest - frei) >> 63;
    const int64_t anzahl = 1 + ganz + weniger;
    m += static_cast<size_t>(anzahl);
    x2 = anzahl == 2 ? p : v;
    x1 = v;
    erste = (anzahl == 2 ? b0p : b0v) + b1v + kHalb;
    zweite = b0v + kHalb;
    position = rest - frei + (weniger & kProbenBreite);
    summe = pegel * position;
  }
  Filtere(u, summen, m);
  u.kette.x1 = x1;
  u.kette.x2 = x2;
  u.position = position;
  u.summe = summe;
}

// The end of a sound: a last sample filled at least half way is kept (the
// rest of it silent), a smaller remainder is dropped; what is made is handed
// on.
void Schliessen(Umtaster& u) {
  if (u.position * 2 >= kProbenBreite) Proben(u, FestAusSumme(u.summe), 0, 0);
  u.position = 0;
  u.summe = 0;
  Abgeben(u);
}

// --- Sound made ahead ------------------------------------------------------

// A recorded stretch through the output stage, from its start.
void Rechne(Abschnitt& a) {
  Umtaster u;
  u.kette = a.start;
  u.stufe = a.start_stufe;
  a.aus.clear();
  a.aus.reserve(a.anzahl);  // done already when it was handed on
  u.sammeln = &a.aus;
  for (const Schritt& s : a.schritte) {
    u.stufe = s.stufe;
    switch (s.art) {
      case Schritt::kHalte:
        Halte(u, s.pegel, s.dauer);
        break;
      case Schritt::kSerie:
        HalteSerie(u, std::span<const uint8_t>(a.proben.data() + s.anfang, s.laenge),
                   a.pegel[s.tabelle].data(), s.dauer);
        break;
      case Schritt::kPause:
        Ausklingen(u.kette, u.stufe, s.dauer);
        break;
      case Schritt::kEnde:
        Schliessen(u);
        break;
    }
  }
  a.ende = u.kette;
}

void Verteilen(const std::shared_ptr<Abschnitt>& a, unsigned helfer) {
  if (a->verteilt) return;
  a->verteilt = true;
  // Its memory from here: a helper that allocates nothing needs no memory
  // pool of its own (a megabyte each).
  a->aus.reserve(a->anzahl);
  Helfen(helfer, [a] {
    Rechne(*a);
    a->fertig.store(true, std::memory_order_release);
    a->fertig.notify_all();
  });
}

// Waits for a stretch and checks the guess of its start, those before it
// first; from any thread, once they are all handed on.
void Pruefe(const std::shared_ptr<Abschnitt>& letzter) {
  std::vector<std::shared_ptr<Abschnitt>> kette;
  for (auto a = letzter; a;) {
    std::shared_ptr<Abschnitt> davor;
    {
      const std::lock_guard sperre(a->pruefen);
      if (a->geprueft) break;
      kette.push_back(a);
      if (a->geraten) davor = a->vorher;
    }
    a = std::move(davor);
  }
  for (auto i = kette.rbegin(); i != kette.rend(); ++i) {
    Abschnitt& a = **i;
    const std::lock_guard sperre(a.pruefen);
    if (a.geprueft) continue;
    if (!audio::KurzWarten([&a] { return a.fertig.load(std::memory_order_acquire); })) {
      while (!a.fertig.load(std::memory_order_acquire)) a.fertig.wait(false);
    }
    if (a.geraten) {
      Kette wirklich = a.vorher->ende;
      Ausklingen(wirklich, a.pause_stufe, a.pause);
      if (!(wirklich == a.start)) {
        a.start = wirklich;
        Rechne(a);
        nachgerechnet.fetch_add(1, std::memory_order_relaxed);
      }
      a.vorher.reset();
    }
    a.geprueft = true;
  }
}

// A sound's place on the sink: samples [von, von + anzahl) of its stretch.
class Laut : public audio::Nachlieferung {
 public:
  Laut(std::shared_ptr<Abschnitt> abschnitt, size_t von, size_t anzahl, unsigned helfer)
      : abschnitt_(std::move(abschnitt)), von_(von), anzahl_(anzahl), helfer_(helfer) {}
  void Faellig() override;
  bool Unterwegs() const override { return abschnitt_->verteilt; }
  std::span<const int16_t> Proben() override {
    Pruefe(abschnitt_);
    return std::span<const int16_t>(abschnitt_->aus).subspan(von_, anzahl_);
  }

 private:
  std::shared_ptr<Abschnitt> abschnitt_;
  size_t von_, anzahl_;
  unsigned helfer_;
};

unsigned Helferzahl() {
  const int h = z.einstellung.helfer;
  return h < 0 ? FreieHelfer() : static_cast<unsigned>(std::min(h, 8));
}

// Whether what the PC sounds now is made ahead.
bool Aufschieben(const audio::Klangsenke& senke) {
  return senke.NimmtSpaeter() && z.einstellung.schnellweg && Helferzahl() > 0;
}

// Back from sound made ahead to sound made here: the chain as the last
// stretch left it.
void Einholen() {
  auto& v = z.voraus;
  if (v.offen) Verteilen(v.offen, Helferzahl());
  if (v.letzter) {
    Pruefe(v.letzter);
    z.umtaster.kette = v.letzter->ende;
    z.umtaster.stand = v.stand;
    z.umtaster.position = 0;
    z.umtaster.summe = 0;
  }
  v = Voraus{};
}

void Laut::Faellig() {
  // The stretch still being recorded ends here: the sink waits for it.
  if (z.voraus.offen == abschnitt_) z.voraus.offen = nullptr;
  Verteilen(abschnitt_, helfer_);
}

// Before the PC sounds (each interrupt, each run): the timeline may have gone
// on without us since the last sound.
void Anschliessen() {
  auto& s = audio::Senke();
  auto& v = z.voraus;
  auto& u = z.umtaster;
  const uint64_t jetzt = s.Geschrieben();
  if (!Aufschieben(s)) {
    if (v.letzter || v.geklungen) Einholen();
    Nachklingen(u, jetzt);
    return;
  }
  if (v.offen && jetzt >= v.stand && jetzt - v.stand < kRuhepause) {
    // The stretch goes on, across a short pause if there is one.
    if (jetzt > v.stand) {
      v.offen->schritte.push_back(
          {.art = Schritt::kPause, .stufe = u.stufe, .dauer = jetzt - v.stand});
      v.stand = jetzt;
    }
    return;
  }
  if (!v.letzter) {
    // Made here, until a pause after the first sound: the chain is known.
    const bool pause = jetzt < u.stand || jetzt - u.stand >= kRuhepause;
    if (!(v.geklungen && pause)) {
      Nachklingen(u, jetzt);
      return;
    }
  }
  const unsigned helfer = Helferzahl();
  if (v.offen) Verteilen(v.offen, helfer);
  auto a = NeuerAbschnitt();
  a->start_stufe = u.stufe;
  if (!v.letzter) {
    Nachklingen(u, jetzt);
    a->start = u.kette;
  } else if (jetzt >= v.stand) {
    a->geraten = true;
    a->vorher = v.letzter;
    a->pause = jetzt - v.stand;
    a->pause_stufe = u.stufe;
  }
  // (A new sink, whose count is below ours, starts the chain afresh.)
  v.offen = a;
  v.letzter = a;
  v.stand = jetzt;
  v.position = 0;
  v.laut_anfang = 0;
}

// Counts the output samples the recorded sound completes.
void Zaehle(int64_t einheiten) {
  auto& v = z.voraus;
  v.position += einheiten;
  v.offen->anzahl += static_cast<size_t>(v.position / kProbenBreite);
  v.position %= kProbenBreite;
}

// A level held, from the PC's thread: recorded, or made here.
void Halten(int32_t pegel, uint64_t takte) {
  auto& v = z.voraus;
  if (!v.offen) {
    Halte(z.umtaster, pegel, takte);
    return;
  }
  v.offen->schritte.push_back(
      {.art = Schritt::kHalte, .stufe = z.umtaster.stufe, .pegel = pegel, .dauer = takte});
  Zaehle(static_cast<int64_t>(takte) * kEinheitenJeTakt);
}

void SerieHalten(std::span<const uint8_t> proben, const int32_t* pegel_von, uint64_t takte) {
  auto& v = z.voraus;
  if (!v.offen) {
    HalteSerie(z.umtaster, proben, pegel_von, takte);
    return;
  }
  Abschnitt& a = *v.offen;
  a.schritte.push_back({.art = Schritt::kSerie,
                        .stufe = z.umtaster.stufe,
                        .tabelle = static_cast<uint32_t>(a.pegel.size()),
                        .anfang = static_cast<uint32_t>(a.proben.size()),
                        .laenge = static_cast<uint32_t>(proben.size()),
                        .dauer = takte});
  a.proben.insert(a.proben.end(), proben.begin(), proben.end());
  auto& tabelle = a.pegel.emplace_back();
  std::copy(pegel_von, pegel_von + 256, tabelle.begin());
  Zaehle(static_cast<int64_t>(proben.size()) * static_cast<int64_t>(takte) * kEinheitenJeTakt);
}

// The level of the period that follows an interrupt, from what the handler
// drove in it. A device that was not written in the interrupt is still and
// adds nothing.
int32_t Periode(uint32_t d) {
  int32_t pegel = 0;
  auto& ls = z.lautsprecher;
  // The cone hears the pulse's share of the period. A count longer than the
  // period keeps the line in its pulse until the next count restarts it, so the
  // speaker clips there, as the real one does: at divisor 50 every sample value
  // from 49 up sounds alike.
  if (ls.getrieben) {
    ls.getrieben = false;
    if (z.port61 & 2) {
      uint32_t puls = d;
      if ((z.port61 & 1) && !ls.gehalten) {
        puls = std::min(ls.rest, d);
        ls.rest -= puls;
      }
      pegel += (static_cast<int32_t>(puls) - kRuheLautsprecher) * kSkalaLautsprecher;
      Klingt(kStufeLautsprecher);
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (!z.lpt_getrieben[i]) continue;
    z.lpt_getrieben[i] = false;
    pegel += (static_cast<int32_t>(z.lpt[i]) - kRuheLpt) * kSkalaLpt;
    Klingt(kStufeLpt);
  }
  if (z.dsp.getrieben) {
    z.dsp.getrieben = false;
    if (z.dsp.lautsprecher) {
      pegel += (static_cast<int32_t>(z.dsp.wert) - kRuheDsp) * kSkalaDsp;
      Klingt(kStufeDsp);
    }
  }
  return pegel;
}

// --- Devices ---------------------------------------------------------------

void ZaehlerLaden(int nr, uint32_t wert) {
  auto& k = z.kanal[nr];
  k.teiler = wert;
  if (nr == 0) z.naechster_irq = z.takt + Zaehlwert(wert);
  if (nr == 2) {
    auto& ls = z.lautsprecher;
    if (k.modus == 0) {
      ls.rest = Zaehlwert(wert);
      ls.gehalten = false;
      ls.getrieben = true;
    } else {
      ls.quadrat_phase = 0;
    }
  }
}

void ZaehlerDaten(int nr, uint8_t wert) {
  auto& k = z.kanal[nr];
  switch (k.zugriff) {
    case 1:
      ZaehlerLaden(nr, wert);
      break;
    case 2:
      ZaehlerLaden(nr, uint32_t{wert} << 8);
      break;
    default:
      if (!k.hoch_erwartet) {
        k.tief = wert;
        k.hoch_erwartet = true;
      } else {
        k.hoch_erwartet = false;
        ZaehlerLaden(nr, k.tief | (uint32_t{wert} << 8));
      }
  }
}

void Steuerwort(uint8_t wert) {
  const int nr = wert >> 6;
  const uint8_t zugriff = (wert >> 4) & 3;
  if (nr == 3 || zugriff == 0) return;  // read-back and latch: nothing to model
  auto& k = z.kanal[nr];
  k.steuerwort = wert;
  k.zugriff = zugriff;
  k.modus = (wert >> 1) & 7;
  k.hoch_erwartet = false;
  // Mode 0 drives the output into the pulse until a count arrives.
  if (nr == 2 && k.modus == 0) z.lautsprecher.gehalten = true;
}

bool IstDsp(uint16_t port) {
  const uint16_t b = z.einstellung.sb_basis;
  return b != 0 && port >= b && port < b + 0x10;
}

void DspSchreiben(uint16_t versatz, uint8_t wert) {
  auto& d = z.dsp;
  if (versatz == 0x06) {
    if (wert & 1) {
      d.reset_hoch = true;
    } else if (d.reset_hoch) {
      d = Dsp{};
      d.antwort_aa = true;
    }
  } else if (versatz == 0x0C) {
    if (d.erwartet_daten) {
      d.erwartet_daten = false;
      d.wert = wert;
      d.getrieben = true;
    } else if (wert == 0x10) {
      d.erwartet_daten = true;
    } else if (wert == 0xD1) {
      d.lautsprecher = true;
    } else if (wert == 0xD3) {
      d.lautsprecher = false;
    }
    // Busy for the next status read.
    d.beschaeftigt = true;
  }
}

uint8_t DspLesen(uint16_t versatz) {
  auto& d = z.dsp;
  switch (versatz) {
    case 0x0A:
      if (d.antwort_aa) {
        d.antwort_aa = false;
        return 0xAA;
      }
      return 0xFF;
    case 0x0C:
      if (d.beschaeftigt) {
        d.beschaeftigt = false;
        return 0x80;
      }
      return 0x00;
    case 0x0E:
      return d.antwort_aa ? 0x80 : 0x00;
    default:
      return 0xFF;
  }
}

void Schreibe(uint16_t port, uint8_t wert) {
  switch (port) {
    case 0x20:
      if (wert == 0x20 || wert == 0x60) {
        z.in_service = false;
        ++z.eois;
      }
      return;
    case 0x21:
      z.maske_master = wert;
      return;
    case 0xA1:
      z.maske_slave = wert;
      return;
    case 0x40:
    case 0x41:
    case 0x42:
      ZaehlerDaten(port - 0x40, wert);
      return;
    case 0x43:
      Steuerwort(wert);
      return;
    case 0x61:
      z.port61 = wert;
      return;
    default:
      break;
  }
  for (int i = 0; i < 3; ++i) {
    if (port == kLpt[i]) {
      z.lpt[i] = wert;
      z.lpt_getrieben[i] = true;
      return;
    }
  }
  if (IstDsp(port)) DspSchreiben(port - z.einstellung.sb_basis, wert);
}

uint8_t Lies(uint16_t port) {
  switch (port) {
    case 0x21:
      return z.maske_master;
    case 0xA1:
      return z.maske_slave;
    case 0x40:
    case 0x41:
    case 0x42:
      return static_cast<uint8_t>(z.kanal[port - 0x40].teiler);
    case 0x61:
      return z.port61;
    default:
      break;
  }
  for (int i = 0; i < 3; ++i) {
    if (port == kLpt[i]) return z.lpt[i];
  }
  if (IstDsp(port)) return DspLesen(port - z.einstellung.sb_basis);
  return 0xFF;  // nothing answers: the bus floats high
}

// The state of the sound devices, for the fast path to try values on.
struct Geraete {
  std::array<TimerKanal, 3> kanal;
  Lautsprecher lautsprecher;
  Dsp dsp;
  std::array<uint8_t, 3> lpt;
  std::array<bool, 3> lpt_getrieben;
  bool operator==(const Geraete&) const = default;
};

// The level each sample value gives in a run, and the state it was tried
// on: everything a handler's interrupt reads. Most stretches of a word
// start on the same state as the one before, and their values need not be
// tried again.
struct Pegelvorrat {
  bool gueltig = false;
  Geraete stand;
  uint8_t port61 = 0;
  uint16_t sb_basis = 0;
  bool analog = false;
  Ziel ziel = Ziel::kKeins;
  uint16_t port = 0;
  const uint8_t* tabelle = nullptr;
  uint16_t takte = 0;
  uint32_t d = 0;
  std::array<int32_t, 256> pegel_von{};
  std::array<bool, 256> bekannt{};

  bool Gilt(const Geraete& g, const Serie& s, uint32_t teiler) const {
    return gueltig && stand == g && port61 == z.port61 && sb_basis == z.einstellung.sb_basis &&
           analog == z.einstellung.analog && ziel == s.ziel && port == s.port &&
           tabelle == s.tabelle && takte == s.takte && d == teiler;
  }
};
Pegelvorrat pegelvorrat;
Geraete Sichern() { return {z.kanal, z.lautsprecher, z.dsp, z.lpt, z.lpt_getrieben}; }
void Zurueck(const Geraete& g) {
  z.kanal = g.kanal;
  z.lautsprecher = g.lautsprecher;
  z.dsp = g.dsp;
  z.lpt = g.lpt;
  z.lpt_getrieben = g.lpt_getrieben;
}

bool IrqMoeglich() { return z.iflag && !(z.maske_master & 1) && !z.in_service; }

}  // namespace

void Einschalten(const PcEinstellung& einstellung) {
  auto protokoll = std::move(z.protokoll);
  z = PcZustand{};
  pegelvorrat = Pegelvorrat{};
  z.einstellung = einstellung;
  if (!einstellung.analog) z.umtaster.stufe = kStufeRoh;
  protokoll.clear();
  z.protokoll = std::move(protokoll);
}

const PcEinstellung& Einstellung() { return z.einstellung; }

void PortSchreiben(uint16_t port, uint8_t wert) {
  if (z.protokoll_an) z.protokoll.push_back({z.takt, port, wert, true});
  Schreibe(port, wert);
}

uint8_t PortLesen(uint16_t port) {
  const uint8_t wert = Lies(port);
  if (z.protokoll_an) z.protokoll.push_back({z.takt, port, wert, false});
  return wert;
}

void Cli() { z.iflag = false; }
void Sti() { z.iflag = true; }

Unterbrechung HoleVektor(uint8_t nummer) { return z.vektor[nummer]; }
void SetzeVektor(uint8_t nummer, Unterbrechung handler) { z.vektor[nummer] = handler; }

bool Warten() {
  if (!IrqMoeglich()) return false;
  const uint32_t d = Zaehlwert(z.kanal[0].teiler);
  if (z.naechster_irq < z.takt) z.naechster_irq = z.takt;
  z.takt = z.naechster_irq;
  z.naechster_irq += d;
  ++z.unterbrechungen;
  Anschliessen();
  z.in_service = true;
  z.iflag = false;
  if (Unterbrechung h = z.vektor[8]) h();
  z.iflag = true;
  Halten(Periode(d), d);
  return true;
}

void Verstreichen(uint64_t takte) {
  z.takt += takte;
  Anschliessen();
  const auto& k = z.kanal[2];
  auto& ls = z.lautsprecher;
  if (k.modus != 3 || (z.port61 & 3) != 3) {
    Halten(0, takte);
    return;
  }
  Klingt(kStufeLautsprecher);
  const uint32_t d = Zaehlwert(k.teiler);
  const uint32_t hoch = (d + 1) / 2;
  while (takte > 0) {
    uint64_t stueck;
    if (ls.quadrat_phase < hoch) {
      stueck = std::min<uint64_t>(takte, hoch - ls.quadrat_phase);
      Halten(kTonPegel, stueck);
    } else {
      stueck = std::min<uint64_t>(takte, d - ls.quadrat_phase);
      Halten(-kTonPegel, stueck);
    }
    ls.quadrat_phase = static_cast<uint32_t>((ls.quadrat_phase + stueck) % d);
    takte -= stueck;
  }
}

bool Schnelllauf(const Serie& serie) {
  const bool geraeteport = serie.port == 0x42 || serie.port == kLpt[0] || serie.port == kLpt[1] ||
                           serie.port == kLpt[2] || serie.ziel != Ziel::kPort;
  if (!z.einstellung.schnellweg || !IrqMoeglich() || serie.takte == 0 || !serie.tabelle ||
      !geraeteport) {
    return false;
  }
  Anschliessen();
  const uint32_t d = Zaehlwert(z.kanal[0].teiler);
  const uint64_t dauer = uint64_t{serie.takte} * d;
  const bool dsp = serie.ziel == Ziel::kDsp && IstDsp(serie.port);
  const uint16_t versatz = dsp ? serie.port - z.einstellung.sb_basis : 0;
  // One sample: its Takte interrupts as the handler does them.
  auto sende = [&](uint8_t probe) {
    const uint8_t wert = serie.tabelle[probe];
    int32_t pegel = 0;
    for (uint16_t t = 0; t < serie.takte; ++t) {
      if (serie.ziel == Ziel::kPort) {
        Schreibe(serie.port, wert);
      } else if (dsp) {
        DspSchreiben(versatz, 0x10);
        DspSchreiben(versatz, wert);
      }
      pegel = Periode(d);
    }
    return pegel;
  };
  const auto proben = serie.proben;
  if (!proben.empty()) {
    // The first sample also takes up whatever the devices were driven with
    // before the run.
    Halten(sende(proben[0]), dauer);
    if (proben.size() > 1) {
      // From then on every interrupt rewrites the device, so a sample's level
      // and the state it leaves depend on its value alone: each value is
      // tried once on the devices as they are, and the last sample is sent
      // for real.
      const Geraete stand = Sichern();
      auto& v = pegelvorrat;
      if (!v.Gilt(stand, serie, d)) {
        v = Pegelvorrat{.gueltig = true,
                        .stand = stand,
                        .port61 = z.port61,
                        .sb_basis = z.einstellung.sb_basis,
                        .analog = z.einstellung.analog,
                        .ziel = serie.ziel,
                        .port = serie.port,
                        .tabelle = serie.tabelle,
                        .takte = serie.takte,
                        .d = d};
      }
      for (uint8_t probe : proben.subspan(1)) {
        if (v.bekannt[probe]) continue;
        v.bekannt[probe] = true;
        Zurueck(stand);
        v.pegel_von[probe] = sende(probe);
      }
      Zurueck(stand);
      sende(proben.back());
      SerieHalten(proben.subspan(1), v.pegel_von.data(), dauer);
    }
  }
  const uint64_t anzahl = uint64_t{serie.takte} * proben.size();
  if (anzahl > 0) {
    z.takt = std::max(z.takt, z.naechster_irq) + (anzahl - 1) * d;
    z.naechster_irq = z.takt + d;
  }
  z.unterbrechungen += anzahl;
  z.eois += anzahl;
  return true;
}

void Ausgeben() {
  // A sound ends on a whole sample: a last sample filled at least half way is
  // kept (the rest of it silent), a smaller remainder is dropped.
  auto& v = z.voraus;
  if (v.offen) {
    Abschnitt& a = *v.offen;
    if (v.position * 2 >= kProbenBreite) ++a.anzahl;
    v.position = 0;
    a.schritte.push_back({.art = Schritt::kEnde, .stufe = z.umtaster.stufe});
    const size_t von = v.laut_anfang;
    v.laut_anfang = a.anzahl;
    auto laut = std::make_shared<Laut>(v.offen, von, a.anzahl - von, Helferzahl());
    // A stretch without a long pause (a long tone) is handed on in parts,
    // so that what waits stays small; the next part starts on a guess that
    // is then wrong and made again, behind the others.
    if (a.anzahl >= kAbschnittHoechstens) {
      Verteilen(v.offen, Helferzahl());
      v.offen = nullptr;
    }
    if (a.anzahl > von) {
      auto& senke = audio::Senke();
      senke.Vormerken(a.anzahl - von, std::move(laut));
      v.stand = senke.Geschrieben();
    }
    return;
  }
  Schliessen(z.umtaster);
  if (Aufschieben(audio::Senke())) v.geklungen = true;
}

void Protokollieren(bool an) { z.protokoll_an = an; }
const std::vector<PortZugriff>& Protokoll() { return z.protokoll; }
void ProtokollLeeren() { z.protokoll.clear(); }

PcBlick Blick() {
  PcBlick b;
  for (int i = 0; i < 3; ++i) b.zaehler[i] = {z.kanal[i].steuerwort, z.kanal[i].teiler};
  b.maske_master = z.maske_master;
  b.maske_slave = z.maske_slave;
  b.port61 = z.port61;
  b.vektor8 = z.vektor[8];
  b.system_vektor8 = &SystemTick;
  b.interrupts_an = z.iflag;
  b.irq0_in_service = z.in_service;
  b.takt = z.takt;
  b.unterbrechungen = z.unterbrechungen;
  b.eois = z.eois;
  for (int i = 0; i < 3; ++i) b.lpt[i] = z.lpt[i];
  b.dsp_lautsprecher = z.dsp.lautsprecher;
  b.dsp_wert = z.dsp.wert;
  b.dsp_beschaeftigt = z.dsp.beschaeftigt;
  b.nachgerechnet = nachgerechnet.load(std::memory_order_relaxed);
  return b;
}

}  // namespace pc
