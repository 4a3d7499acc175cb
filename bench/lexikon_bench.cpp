// Speed of lexicon updates: what the lexicon tool's import costs for a whole
// lexicon's worth of entries in one step, into an empty lexicon and into a
// full one. Each run in a directory of its own; every iteration starts from
// the same files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "bench/grosses_lexikon.h"
#include "lexicon/lexikon.h"

namespace {

void EigenerOrdner() {
  static bool fertig = false;
  if (fertig) return;
  fertig = true;
  static std::string ordner =
      (std::filesystem::temp_directory_path() / "lexikonbench.XXXXXX").string();
  if (!mkdtemp(ordner.data())) std::exit(1);
  std::filesystem::current_path(ordner);
  std::atexit([] {
    std::error_code fehler;
    std::filesystem::remove_all(ordner, fehler);
  });
}

void Leeren() {
  for (const char* name : {lexikon::kLexDaten, lexikon::kLexIndexDatei}) std::remove(name);
}

bool AlleGespeichert(const std::vector<lexikon::LexAusgang>& ausgaenge) {
  for (const lexikon::LexAusgang a : ausgaenge) {
    if (a != lexikon::LexAusgang::Eingefuegt && a != lexikon::LexAusgang::Angelegt) return false;
  }
  return true;
}

// 32767 new words that all begin with S, in one step into an empty lexicon:
// the largest letter group there can be.
void BM_EinlesenEineGruppe(benchmark::State& state) {
  EigenerOrdner();
  std::vector<lexikon::LexEintrag> eintraege;
  for (int i = 0; i < lexikon::kLexHoechstens; ++i) {
    eintraege.push_back({"Sort" + std::to_string(i), "zort"});
  }
  for (auto _ : state) {
    state.PauseTiming();
    Leeren();
    lexikon::LexEinrichten();
    state.ResumeTiming();
    if (!AlleGespeichert(lexikon::LexEintragenAlle(eintraege))) {
      state.SkipWithError("not every entry was stored");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * eintraege.size()));
}
BENCHMARK(BM_EinlesenEineGruppe)->Unit(benchmark::kMillisecond);

// 1000 words into the A group of a lexicon of 31767 records, so that every
// record of the other groups moves up.
void BM_EinlesenInsVolle(benchmark::State& state) {
  EigenerOrdner();
  std::vector<lexikon::LexEintrag> eintraege;
  for (int i = 0; i < 1000; ++i) eintraege.push_back({"Aneu" + std::to_string(i), "a:noi"});
  for (auto _ : state) {
    state.PauseTiming();
    Leeren();
    lexikon::LexEinrichten();
    if (!bench::GrossesLexikonSchreiben(lexikon::kLexHoechstens - 1000)) {
      state.SkipWithError("cannot write the lexicon");
      break;
    }
    state.ResumeTiming();
    if (!AlleGespeichert(lexikon::LexEintragenAlle(eintraege))) {
      state.SkipWithError("not every entry was stored");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * eintraege.size()));
}
BENCHMARK(BM_EinlesenInsVolle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
