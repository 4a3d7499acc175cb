// The virtual PC that the playback engine programs as if it were the real
// hardware: I/O ports, the interval timer (1193182 Hz, counters 0 to 2), both
// interrupt controllers, interrupt 8, the speaker port 0x61, the data
// registers of the three parallel ports and a sound-card DSP.
//
// Time is virtual and moves only while the engine waits for an interrupt
// (Warten) or lets time pass (Verstreichen). The timer fires IRQ 0 every
// counter-0 divisor clocks while interrupts are enabled, IRQ 0 is unmasked and
// not in service; the handler on vector 8 is called for it. What the handler
// writes to the devices becomes audio: for every interrupt, the devices driven
// in that interrupt give one level for the period that follows, centred on the
// rest level (bank value 32) and scaled to 16 bits; the levels are averaged
// over each output sample (44100 Hz), passed through the analogue stage of the
// device that sounds (a low-pass for the speaker cone, the DAC's output filter,
// the card's filter) and a DC blocker, and written to audio::Senke(). The
// speaker's level for a period is its pulse's share of the period: the pulse's
// area, as the cone integrates it, without the carrier at the interrupt rate.
// For a sink that takes its sound later (a WAV file), the analogue stage and
// the DC blocker run on helper threads, a word of a text at a time, while the
// PC goes on; the samples are the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

constexpr uint32_t kTimerTakt = 1193182;

// Data registers of the three parallel ports, LPT1 to LPT3 (888, 632 and
// 956 as the settings record writes them).
constexpr uint16_t kLpt1 = 0x378, kLpt2 = 0x278, kLpt3 = 0x3BC;

// An interrupt handler as it sits in the vector table.
using Unterbrechung = void (*)();

struct PcEinstellung {
  // Base port of the sound card (0x210 .. 0x260), 0 for no card.
  uint16_t sb_basis = 0x220;
  // Runs of identical interrupts may be done in one step (Schnelllauf); off,
  // every interrupt goes through the handler.
  bool schnellweg = true;
  // The devices' analogue stages; off, the raw levels (for tests of the
  // devices themselves). Neither changes the number or timing of samples.
  bool analog = true;
  // Threads that make the sound ahead when the sink takes it later (a WAV
  // file) and the fast path is on: -1 as many as the machine has to spare
  // (or TALVOREX_HELFER says), 0 none (everything on the caller's thread).
  // Changes no sample.
  int helfer = -1;
};

// Switches the PC on: every register, the clock and the audio state back to
// power-on values.
void Einschalten(const PcEinstellung& einstellung = {});
const PcEinstellung& Einstellung();

// --- Ports and the CPU ----------------------------------------------------
void PortSchreiben(uint16_t port, uint8_t wert);
uint8_t PortLesen(uint16_t port);
// Interrupt flag (CLI/STI).
void Cli();
void Sti();
// Interrupt vectors: what the DOS get-vector service returns, and the entry in
// the vector table.
Unterbrechung HoleVektor(uint8_t nummer);
void SetzeVektor(uint8_t nummer, Unterbrechung handler);

// Halts until the next interrupt and runs its handler (with interrupts off
// while it runs). False, with nothing done, when no interrupt can come:
// interrupts disabled, IRQ 0 masked, or IRQ 0 still in service.
bool Warten();
// Lets clocks pass without interrupts (the warning tone): the speaker sounds
// when counter 2 runs as a square wave with gate and speaker enabled.
void Verstreichen(uint64_t takte);

// What the installed handler does, told in one piece so that a run of
// interrupts can be done without calling it: for every sample, `takte`
// interrupts in a row, each of them writing tabelle[sample] to `port` (kDsp: a
// DSP data write, command 0x10 then the value, each after waiting for the
// ready bit; kKeins: nothing) and acknowledging with a specific
// end-of-interrupt. Produces exactly the audio and the device state that the
// interrupts would. Port accesses of the run are not logged. False, with
// nothing done, when the fast path is off or the interrupt could not come
// (see Warten).
enum class Ziel { kKeins, kPort, kDsp };
struct Serie {
  Ziel ziel = Ziel::kPort;
  uint16_t port = 0;
  std::span<const uint8_t> proben;
  const uint8_t* tabelle = nullptr;  // 256 device values, one per sample value
  uint16_t takte = 1;
};
bool Schnelllauf(const Serie& serie);

// Writes what the audio path holds to the sink (complete output samples; a
// partly filled sample waits for the next sound).
void Ausgeben();

// --- Inspection for tests -----------------------------------------------
struct PortZugriff {
  uint64_t takt;  // virtual time of the access
  uint16_t port;
  uint8_t wert;
  bool schreiben;
  bool operator==(const PortZugriff&) const = default;
};
// Logs every port access while on (off after Einschalten).
void Protokollieren(bool an);
const std::vector<PortZugriff>& Protokoll();
void ProtokollLeeren();

struct Zaehler {
  uint8_t steuerwort = 0;  // last control word for this counter
  uint32_t teiler = 0;     // loaded count (0 counts as 65536)
};
struct PcBlick {
  Zaehler zaehler[3];
  uint8_t maske_master = 0;  // port 0x21
  uint8_t maske_slave = 0;   // port 0xA1
  uint8_t port61 = 0;
  Unterbrechung vektor8 = nullptr;
  Unterbrechung system_vektor8 = nullptr;  // the handler installed at power-on
  bool interrupts_an = false;
  bool irq0_in_service = false;
  uint64_t takt = 0;             // virtual clocks since power-on
  uint64_t unterbrechungen = 0;  // IRQ 0 taken
  uint64_t eois = 0;             // end-of-interrupt commands
  uint8_t lpt[3] = {};           // 0x378, 0x278, 0x3BC
  bool dsp_lautsprecher = false;
  uint8_t dsp_wert = 0x80;  // last direct-output byte
  bool dsp_beschaeftigt = false;
  // Since the program started: stretches made ahead on a guess of the
  // chain's state that proved wrong, and so made again.
  uint64_t nachgerechnet = 0;
};
PcBlick Blick();

}  // namespace pc
