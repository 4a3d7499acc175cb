// Playback speed: phoneme strings through the playback engine and the virtual
// PC into a sink that only counts, on each device, with the fast path and
// with every interrupt through the handler. "echtzeit" is seconds of audio
// per second of wall time.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/audio/senke.h"
#include "platform/pc/pc.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"

namespace {

void Sprechen(benchmark::State& state) {
  const int geraet = static_cast<int>(state.range(0));
  const bool schnell = state.range(1) != 0;
  pc::Einschalten({.sb_basis = 0x220, .schnellweg = schnell});
  sound::AusgabeEinrichten();
  for (size_t i = 0; i < sound::kBankGroesse; ++i) {
    sound::Bank().proben[i] = static_cast<uint8_t>(32 + 20 * std::sin(i * 0.3));
  }
  sound::SbSuchen();
  sound::DspBefehl(0xD1);
  sound::SetzeAbspielrate(12000);
  sound::WortEinrichten();
  sound::Ausgabe().ExternerLautsprecher = geraet == 1;
  sound::Ausgabe().SoundBlasterAn = geraet == 2;
  audio::SetzeSenke(audio::StummeSenke());
  const uint64_t vorher = audio::Senke().Geschrieben();
  for (auto _ : state) sound::SprichPhoneme("ha!lo: vä:lt, di: ze:nzu:xt ist gro:s");
  const double sekunden =
      static_cast<double>(audio::Senke().Geschrieben() - vorher) / audio::Klangsenke::kRate;
  state.counters["echtzeit"] = benchmark::Counter(sekunden, benchmark::Counter::kIsRate);
  audio::SetzeSenke(nullptr);
}
BENCHMARK(Sprechen)
    ->ArgNames({"geraet", "schnell"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
