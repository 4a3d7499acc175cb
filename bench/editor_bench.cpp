// The editor: loading and saving a 5 MB text file, a full redraw of the text
// window, and one page-down key in a 60 000-line text.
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

// About 5 MB of German text in lines of up to 100 characters, UTF-8.
const std::string& Datei5MB() {
  static const std::string name = [] {
    const std::string zeile =
        "Der Text wird gelesen, Wort f\xC3\xBCr Wort, und die Stra\xC3\x9F"
        "e ist nass; "
        "ein Haus, zwei H\xC3\xA4user und 1234 B\xC3\xBC"
        "cher.";
    std::string inhalt;
    while (inhalt.size() < 5'000'000) inhalt += zeile + "\r\n";
    const std::string n = (Tmp().pfad / "gross.txt").string();
    std::ofstream(n, std::ios::binary) << inhalt;
    return n;
  }();
  return name;
}

void Einrichten() {
  editor::EdiEinrichten();
  dos::SetzeSpeicherBudget(16ull * 1024 * 1024);
}

void BM_Laden5MB(benchmark::State& state) {
  Einrichten();
  const std::string& name = Datei5MB();
  for (auto _ : state) {
    editor::EdiText t;
    editor::EdiDateiLesen(name, &t);
    benchmark::DoNotOptimize(t.erste);
    editor::EdiTextFreigeben(t);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(name)));
}
BENCHMARK(BM_Laden5MB)->Unit(benchmark::kMillisecond);

void BM_Speichern5MB(benchmark::State& state) {
  Einrichten();
  editor::EdiText t;
  editor::EdiDateiLesen(Datei5MB(), &t);
  const std::string ziel = (Tmp().pfad / "kopie.txt").string();
  for (auto _ : state) editor::EdiDateiSchreiben(ziel, t);
  editor::EdiTextFreigeben(t);
}
BENCHMARK(BM_Speichern5MB)->Unit(benchmark::kMillisecond);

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
