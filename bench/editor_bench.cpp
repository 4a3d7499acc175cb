// The editor: loading and saving a 5 MB text file of each kind, a full
// redraw of the text window, and one page-down key in a 60 000-line text.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "editor/anzeige.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "platform/dos/dos.h"
#include "platform/screen/bildschirm.h"

namespace {

namespace fs = std::filesystem;

// A folder for the files of the run, removed at the end.
struct Ordner {
  fs::path pfad = fs::temp_directory_path() / ("talvorex_editor_bench_" + std::to_string(getpid()));
  Ordner() { fs::create_directories(pfad); }
  ~Ordner() { fs::remove_all(pfad); }
};
Ordner& Tmp() {
  static Ordner o;
  return o;
}

// About 5 MB of German text in lines of up to 100 characters, in the kinds
// of file the editor reads: UTF-8 with CR LF, a Linux file (LF), Latin-1,
// and UTF-8 with typographic characters in every line (each line keeps its
// file bytes beside its text).
enum Art { kUtf8CrLf, kUtf8Lf, kLatin1, kTypografisch };

const std::string& Datei5MB(int art = kUtf8CrLf) {
  static std::string namen[4];
  std::string& name = namen[art];
  if (name.empty()) {
    std::string zeile =
        "Der Text wird gelesen, Wort f\xC3\xBCr Wort, und die Stra\xC3\x9F"
        "e ist nass; "
        "ein Haus, zwei H\xC3\xA4user und 1234 B\xC3\xBC"
        "cher.";
    std::string ende = "\r\n";
    if (art == kUtf8Lf) ende = "\n";
    if (art == kLatin1) {
      zeile =
          "Der Text wird gelesen, Wort f\xFCr Wort, und die Stra\xDF"
          "e ist nass; ein Haus, zwei H\xE4user und 1234 B\xFC"
          "cher.";
    }
    if (art == kTypografisch) {
      zeile = "\xE2\x80\x9E" + zeile + "\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC\xE2\x80\xA6";
    }
    std::string inhalt;
    while (inhalt.size() < 5'000'000) inhalt += zeile + ende;
    name = (Tmp().pfad / ("gross" + std::to_string(art) + ".txt")).string();
    std::ofstream(name, std::ios::binary) << inhalt;
  }
  return name;
}

void Einrichten() {
  editor::EdiEinrichten();
  dos::SetzeSpeicherBudget(16ull * 1024 * 1024);
}

void BM_Laden5MB(benchmark::State& state) {
  Einrichten();
  const std::string& name = Datei5MB(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    editor::EdiText t;
    editor::EdiDateiLesen(name, &t);
    benchmark::DoNotOptimize(t.erste);
    editor::EdiTextFreigeben(t);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(name)));
}
BENCHMARK(BM_Laden5MB)->DenseRange(kUtf8CrLf, kTypografisch)->Unit(benchmark::kMillisecond);

void BM_Speichern5MB(benchmark::State& state) {
  Einrichten();
  editor::EdiText t;
  editor::EdiDateiLesen(Datei5MB(static_cast<int>(state.range(0))), &t);
  const std::string ziel = (Tmp().pfad / "kopie.txt").string();
  for (auto _ : state) editor::EdiDateiSchreiben(ziel, t);
  editor::EdiTextFreigeben(t);
}
BENCHMARK(BM_Speichern5MB)->DenseRange(kUtf8CrLf, kTypografisch)->Unit(benchmark::kMillisecond);

// Opens the window on a text of n lines of 78 characters.
editor::EdiText FensterAuf(int n) {
  Einrichten();
  bild::BildZuruecksetzen();
  editor::EdiText t;
  editor::EdiZeile* letzte = nullptr;
  for (int i = 0; i < n; ++i) {
    editor::EdiZeileEinfuegen(letzte, editor::EdiTextAnlegen(std::string(78, 'a' + i % 26)));
    if (!t.erste) t.erste = letzte;
  }
  auto& z = editor::Edi();
  z.text = &t;
  z.spalte = z.fensterzeile = z.zeilennummer = 1;
  editor::EdiFensterEinrichten();
  return t;
}

void BM_FensterZeichnen(benchmark::State& state) {
  editor::EdiText t = FensterAuf(100);
  for (auto _ : state) editor::EdiFensterZeichnen(editor::EdiFensterOben(), 1);
  editor::EdiTextFreigeben(t);
}
BENCHMARK(BM_FensterZeichnen)->Unit(benchmark::kMicrosecond);

void BM_SeiteRunter60000(benchmark::State& state) {
  editor::EdiText t = FensterAuf(60000);
  auto& z = editor::Edi();
  for (auto _ : state) {
    if (!z.aktuelle->naechste) editor::EdiTextanfang();
    z.taste = 3;
    editor::EdiSeiteRunter();
  }
  editor::EdiTextFreigeben(t);
}
BENCHMARK(BM_SeiteRunter60000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
