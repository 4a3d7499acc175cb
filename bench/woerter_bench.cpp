// Speed of the word-to-phoneme steps: the letter-to-sound rules over a German
// word list, number expansion, a lexicon lookup in a full lexicon, what the
// starter lexicon costs a call of one word and a run of 10 000 words, and
// 20 000 words with both lexicons.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/grosses_lexikon.h"
#include "lexicon/grundlexikon.h"
#include "lexicon/lexikon.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "sound/wort.h"
#include "speech/lautregeln.h"
#include "speech/wortwahl.h"
#include "speech/zahlen.h"

namespace {

// The words as word synthesis hands them to the rules: code page 437, a..z raised.
std::vector<std::string> Woerter() {
  std::string roh;
  if (!dos::LiesDatei(TALVOREX_WOERTER, &roh)) {
    std::fprintf(stderr, "cannot read %s\n", TALVOREX_WOERTER);
    std::exit(1);
  }
  std::vector<std::string> woerter;
  std::istringstream ein(cp437::AusUtf8(roh));
  for (std::string w; ein >> w;) {
    for (char& c : w) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    woerter.push_back(w);
  }
  return woerter;
}

void BM_LautRegeln(benchmark::State& state) {
  const std::vector<std::string> woerter = Woerter();
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(speech::LautRegeln(woerter[k]));
    if (++k == woerter.size()) k = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_LautRegeln);

void BM_ZahlZuPhonemen(benchmark::State& state) {
  const std::vector<std::string> zahlen = {
      "1",      "7",       "21",     "99",   "100", "1995",         "2026", "3.14", "10000",
      "200001", "1000000", "123456", "7,80", "14.", "999999999999", "0.5",  "42",   "1000001000"};
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(speech::ZahlZuPhonemen(zahlen[k]));
    if (++k == zahlen.size()) k = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ZahlZuPhonemen);

// --- The starter lexicon ------------------------------------------------------
// Each run in an empty directory of its own (no user lexicon: the lookup
// answers FILE ERROR, as for most users), the committed starter lexicon
// found on the data search path. Argument 1: on, 0: TALVOREX_GRUNDLEXIKON=aus.

void LeererOrdner() {
  static bool fertig = false;
  if (fertig) return;
  std::string muster = (std::filesystem::temp_directory_path() / "grundbench.XXXXXX").string();
  if (!mkdtemp(muster.data())) std::exit(1);
  std::filesystem::current_path(muster);
  // The starter lexicon of the source tree, as the built program finds it.
  setenv("TALVOREX_DATA", TALVOREX_QUELLDATEN_BENCH, 0);
  fertig = true;
}

void Schalten(const benchmark::State& state) {
  if (state.range(0) != 0) {
    unsetenv(lexikon::kGrundSchalter);
  } else {
    setenv(lexikon::kGrundSchalter, "aus", 1);
  }
  lexikon::GrundLexEinrichten();
}

// The first word of a run: the starter lexicon is read then.
void BM_ErstesWort(benchmark::State& state) {
  LeererOrdner();
  for (auto _ : state) {
    Schalten(state);
    benchmark::DoNotOptimize(speech::WaehleWortPhoneme("Zeit"));
  }
  if (state.range(0) != 0 && !lexikon::GrundLex().da) {
    state.SkipWithError("no starter lexicon on the data search path");
  }
}
BENCHMARK(BM_ErstesWort)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every later word.
void BM_Wort(benchmark::State& state) {
  LeererOrdner();
  Schalten(state);
  for (auto _ : state) benchmark::DoNotOptimize(speech::WaehleWortPhoneme("Zeit"));
}
BENCHMARK(BM_Wort)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The words of bench/texte/woerter10000.txt as the program takes them, or
// false (the benchmark skipped) when the list cannot be read.
bool Woerter10000(benchmark::State& state, std::vector<std::string>* woerter) {
  std::string roh;
  if (!dos::LiesDatei(TALVOREX_WOERTER10000, &roh)) {
    state.SkipWithError("cannot read the word list");
    return false;
  }
  std::istringstream ein(cp437::AusUtf8(roh));
  for (std::string w; ein >> w;) woerter->push_back(w);
  return true;
}

// What --phonemes does with 10 000 words of running text, its start included:
// the lexicon's files looked at once for the whole command.
void BM_Phoneme10000(benchmark::State& state) {
  LeererOrdner();
  std::vector<std::string> woerter;
  if (!Woerter10000(state, &woerter)) return;
  for (auto _ : state) {
    Schalten(state);
    const lexikon::LexStapel stapel;
    for (const std::string& w : woerter) benchmark::DoNotOptimize(speech::WaehleWortPhoneme(w));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * woerter.size()));
}
BENCHMARK(BM_Phoneme10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A full lexicon of 32767 records in a directory of its own.
class VollesLexikon : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    // One lexicon for all the lookups of the run.
    static std::filesystem::path ordner_;
    if (!ordner_.empty()) return;
    std::string muster = (std::filesystem::temp_directory_path() / "lexbench.XXXXXX").string();
    if (!mkdtemp(muster.data())) std::exit(1);
    ordner_ = muster;
    std::filesystem::current_path(ordner_);

    if (!bench::GrossesLexikonSchreiben()) {
      std::exit(1);
    }
    // A lexicon the user keeps is at rest while it is read: give the files
    // the time after which a copy in memory stands for them.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
};

// Argument 0: every lookup looks at the files first (outside a batch); 1: all
// lookups in one batch, as a line or a command makes them.
void Nachschlagen(benchmark::State& state, const char* wort) {
  lexikon::LexEinrichten();
  std::optional<lexikon::LexStapel> stapel;
  if (state.range(0) != 0) stapel.emplace();
  for (auto _ : state) benchmark::DoNotOptimize(lexikon::LexSuchen(wort));
}

BENCHMARK_DEFINE_F(VollesLexikon, LetzterDerGrossenGruppe)(benchmark::State& state) {
  Nachschlagen(state, "Sort4999");
  if (lexikon::LexSuchen("Sort4999") != "vort") state.SkipWithError("not found");
}
BENCHMARK_REGISTER_F(VollesLexikon, LetzterDerGrossenGruppe)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(VollesLexikon, FehltInDerGrossenGruppe)(benchmark::State& state) {
  Nachschlagen(state, "Sonne");
  if (lexikon::LexSuchen("Sonne") != "NOT FOUND") state.SkipWithError("found");
}
BENCHMARK_REGISTER_F(VollesLexikon, FehltInDerGrossenGruppe)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Right after a change the copy stands for the files only until the next
// check, which reads them again: a modification time ahead of the clock
// keeps the file "just changed".
BENCHMARK_DEFINE_F(VollesLexikon, GleichNachEinerAenderung)(benchmark::State& state) {
  struct timespec zeiten[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 3600, 0}};
  if (utimensat(AT_FDCWD, "LX.PDF", zeiten, 0) != 0) state.SkipWithError("utimensat");
  Nachschlagen(state, "Sort4999");
  if (lexikon::Lex().kopie.ruhig) state.SkipWithError("the copy was taken as at rest");
  zeiten[1] = {std::time(nullptr) - 3600, 0};
  if (utimensat(AT_FDCWD, "LX.PDF", zeiten, 0) != 0) state.SkipWithError("utimensat");
}
BENCHMARK_REGISTER_F(VollesLexikon, GleichNachEinerAenderung)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// --phonemes for 20 000 words of running text with a full lexicon and the
// starter lexicon: one command, one batch; the first lookup reads both
// lexicons.
BENCHMARK_DEFINE_F(VollesLexikon, Phoneme20000)(benchmark::State& state) {
  std::vector<std::string> woerter;
  if (!Woerter10000(state, &woerter)) return;
  const size_t n = woerter.size();
  for (size_t i = 0; i < n; ++i) woerter.push_back(woerter[i]);
  unsetenv(lexikon::kGrundSchalter);
  setenv("TALVOREX_DATA", TALVOREX_QUELLDATEN_BENCH, 0);
  for (auto _ : state) {
    lexikon::LexEinrichten();
    lexikon::GrundLexEinrichten();
    const lexikon::LexStapel stapel;
    for (const std::string& w : woerter) benchmark::DoNotOptimize(speech::WaehleWortPhoneme(w));
  }
  if (!lexikon::GrundLex().da) {
    state.SkipWithError("no starter lexicon on the data search path");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * woerter.size()));
}
BENCHMARK_REGISTER_F(VollesLexikon, Phoneme20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
