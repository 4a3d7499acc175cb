// Key to sound: the time from a reading key's arrival in the editor (F4, the
// word at the cursor; F5, the line) to the first samples handed to the sink,
// on a line of 80 characters, with a full lexicon of 32767 records in the
// current directory; and the output latency of the sound device, where this
// machine has one. The line's words all start with S and none is in the
// lexicon.
//
// In the self-voicing mode: Down in the editor to the first samples of the
// line it says, on the same path; and a key pressed while a line is spoken
// to the moment the sound stops, on the sound device's sink up to the
// device write, with a stand-in for the device (audio::OeffneErsatzgeraet:
// it takes samples in real time with a queue of 20 ms, as a device opened
// with that latency does, and drops its queue where the device's stream is
// aborted), since this machine has no sound device.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "app/sprachfuehrung.h"
#include "bench/grosses_lexikon.h"
#include "editor/anzeige.h"
#include "editor/lesen.h"
#include "editor/schleife.h"
#include "editor/tastencodes.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "lexicon/lexikon.h"
#include "platform/audio/senke.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/pc/pc.h"
#include "platform/screen/frontend.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"
#include "speech/zeile.h"

namespace {

using Uhr = std::chrono::steady_clock;

constexpr std::string_view kZeile =
    "Sieben Schwestern sangen sonntags 16 schoene Lieder, sagte Susanne zu Sebastian.";
static_assert(kZeile.size() == 80);

// A sink that notes when it is first handed samples.
class ErsterRahmen : public audio::Klangsenke {
 public:
  void Schreibe(std::span<const int16_t> proben) override {
    if (!gesehen_) {
      erster_ = Uhr::now();
      gesehen_ = true;
    }
    geschrieben_ += proben.size();
  }
  void Neu() { gesehen_ = false; }
  bool Gesehen() const { return gesehen_; }
  Uhr::time_point Erster() const { return erster_; }

 private:
  bool gesehen_ = false;
  Uhr::time_point erster_;
};

// A full lexicon in a directory of its own, made once for the run.
void LexikonAnlegen() {
  static bool fertig = false;
  if (fertig) return;
  fertig = true;
  static std::string ordner =
      (std::filesystem::temp_directory_path() / "latenzbench.XXXXXX").string();
  if (!mkdtemp(ordner.data())) std::exit(1);
  std::filesystem::current_path(ordner);
  std::atexit([] {
    std::error_code fehler;
    std::filesystem::remove_all(ordner, fehler);
  });
  if (!bench::GrossesLexikonSchreiben()) {
    std::exit(1);
  }
  // At rest, a copy in memory stands for the files.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

// The machine as the program's start-up leaves it, the editor on the line.
void Einrichten() {
  setenv("TALVOREX_DATA", TALVOREX_QUELLDATEN_BENCH, 1);
  LexikonAnlegen();
  pc::Einschalten();
  sound::AusgabeEinrichten();
  sound::SpracheEinrichten();
  sound::WortEinrichten();
  lexikon::LexEinrichten();
  lexikon::LexIndexLaden();
  editor::EdiEinrichten();
}

// range(0): the key (116 F4, 117 F5); range(1): 1 when the lexicon was
// changed a moment ago, so that every key reads the files again.
void TasteBisTon(benchmark::State& state) {
  Einrichten();
  const auto taste = static_cast<uint8_t>(state.range(0));
  const bool geaendert = state.range(1) != 0;
  if (geaendert) {
    // A modification time ahead of the clock keeps the file "just changed".
    struct timespec zeiten[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 3600, 0}};
    if (utimensat(AT_FDCWD, "LX.PDF", zeiten, 0) != 0) state.SkipWithError("utimensat");
  }
  auto senke = std::make_unique<ErsterRahmen>();
  ErsterRahmen* rahmen = senke.get();
  audio::SetzeSenke(std::move(senke));
  auto& z = editor::Edi();
  for (auto _ : state) {
    z.EdiZeilenpuffer = std::string(kZeile);
    z.EdiLeseSpalte = 3;  // on "Sieben"
    z.taste = taste;
    z.EdiErweitert = true;
    rahmen->Neu();
    const auto start = Uhr::now();
    editor::EdiTasteAusfuehren();
    if (!rahmen->Gesehen()) {
      state.SkipWithError("nothing was played");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(rahmen->Erster() - start).count());
  }
  if (geaendert == lexikon::Lex().kopie.ruhig) {
    state.SkipWithError(geaendert ? "the copy was taken as at rest" : "the copy was read again");
  }
  audio::SetzeSenke(nullptr);
}
BENCHMARK(TasteBisTon)
    ->ArgNames({"taste", "geaendert"})
    ->ArgsProduct({{116, 117}, {0, 1}})
    // Each key speaks its whole word or line after the first samples: a
    // fixed count keeps the run short.
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Self-voicing mode: Down from the first line to the second, which is said.
void SprachfuehrungTasteBisTon(benchmark::State& state) {
  Einrichten();
  app::SprachfuehrungSchalten(true);
  auto senke = std::make_unique<ErsterRahmen>();
  ErsterRahmen* rahmen = senke.get();
  audio::SetzeSenke(std::move(senke));
  auto& z = editor::Edi();
  editor::EdiText text;
  editor::EdiZeile* letzte = nullptr;
  for (std::string_view zeile : {std::string_view("Oben."), kZeile}) {
    editor::EdiZeileEinfuegen(letzte, editor::EdiTextAnlegen(zeile));
    if (!text.erste) text.erste = letzte;
  }
  z.text = &text;
  z.zeilennummer = z.spalte = z.fensterzeile = 1;
  editor::EdiFensterEinrichten();
  for (auto _ : state) {
    z.taste = editor::kStrgX;
    z.EdiErweitert = true;
    rahmen->Neu();
    const auto start = Uhr::now();
    editor::EdiTasteAusfuehren();
    if (!rahmen->Gesehen()) {
      state.SkipWithError("nothing was said");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(rahmen->Erster() - start).count());
    editor::EdiZeileHoch();  // back up, unsaid
  }
  app::SprachfuehrungSchalten(false);
  editor::EdiZeileSichern();
  z.text = nullptr;
  z.aktuelle = nullptr;
  editor::EdiTextFreigeben(text);
  audio::SetzeSenke(nullptr);
}
BENCHMARK(SprachfuehrungTasteBisTon)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A front end whose key comes at a set moment, as a user's does while the
// program speaks.
class TasteUm : public bild::Frontend {
 public:
  explicit TasteUm(Uhr::time_point wann) : wann_(wann) { bild::SetzeFrontend(this); }
  ~TasteUm() override { bild::SetzeFrontend(nullptr); }
  bool Pumpe(int /*warte_ms*/) override {
    if (!gedrueckt_ && Uhr::now() >= wann_) {
      tasten::Einspeisen('x');
      gedrueckt_ = true;
    }
    return true;
  }

 private:
  Uhr::time_point wann_;
  bool gedrueckt_ = false;
};

// Self-voicing mode: a key 50 to 60 ms into a spoken line (several seconds
// of sound) to silence on the device: the moment its queue is dropped. The
// key comes at a different point of the device's 5 ms pieces each time.
void SprachfuehrungTasteBisStille(benchmark::State& state) {
  Einrichten();
  app::SprachfuehrungSchalten(true);
  audio::OeffneErsatzgeraet(0.020);
  int n = 0;
  double laengste = 0;
  for (auto _ : state) {
    tasten::TastaturZuruecksetzen();
    const auto versatz = std::chrono::microseconds(50'000 + (n++ * 3'700) % 10'000);
    const auto taste = Uhr::now() + versatz;
    {
      TasteUm frontend(taste);
      speech::SprichZeile(std::string(kZeile));
    }
    const auto still = audio::ErsatzgeraetStillAb();
    if (!tasten::TasteWartet() || still < taste) {
      state.SkipWithError("the line ended before the key");
      break;
    }
    const double sekunden = std::chrono::duration<double>(still - taste).count();
    laengste = std::max(laengste, sekunden);
    state.SetIterationTime(sekunden);
  }
  state.counters["laengste_ms"] = laengste * 1000;
  tasten::TastaturZuruecksetzen();
  app::SprachfuehrungSchalten(false);
  audio::SetzeSenke(nullptr);
}
BENCHMARK(SprachfuehrungTasteBisStille)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The sound device's output latency as the stream reports it once open.
void GeraeteLatenz(benchmark::State& state) {
  std::string meldung;
  if (!audio::OeffneGeraet(&meldung)) {
    state.SkipWithError(("no sound device here, not measured: " + meldung).c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(audio::GeraetLatenz());
  state.counters["latenz_ms"] = audio::GeraetLatenz() * 1000;
  audio::SetzeSenke(nullptr);
}
BENCHMARK(GeraeteLatenz)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
