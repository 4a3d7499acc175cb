#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sndfile.h>
#include <unistd.h>

#include "platform/audio/abbruch.h"
#include "platform/audio/senke.h"

namespace {

std::vector<int16_t> LiesWav(const std::string& pfad, SF_INFO* info) {
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, info);
  if (!f) return {};
  std::vector<int16_t> proben(static_cast<size_t>(info->frames));
  sf_read_short(f, proben.data(), info->frames);
  sf_close(f);
  return proben;
}

// Sound made elsewhere, as the output stage makes it on its helpers: the
// samples come from a thread of their own, and only once the sink has said
// they are due when `erst_faellig` (a stretch still open when the sink
// closes).
class Lieferung : public audio::Nachlieferung {
 public:
  Lieferung(std::vector<int16_t> proben, bool erst_faellig)
      : proben_(std::move(proben)), erst_faellig_(erst_faellig) {
    if (!erst_faellig_) Machen();
  }
  ~Lieferung() override {
    if (macher_.joinable()) macher_.join();
  }
  void Faellig() override {
    if (erst_faellig_ && !macher_.joinable()) Machen();
  }
  bool Unterwegs() const override { return macher_.joinable(); }
  std::span<const int16_t> Proben() override {
    std::unique_lock sperre(mutex_);
    // Never delivered: the file comes out short and the test says why.
    if (!da_cv_.wait_for(sperre, std::chrono::seconds(10), [this] { return da_; })) return {};
    return proben_;
  }

 private:
  void Machen() {
    macher_ = std::thread([this] {
      const std::lock_guard sperre(mutex_);
      da_ = true;
      da_cv_.notify_all();
    });
  }
  std::vector<int16_t> proben_;
  bool erst_faellig_;
  std::mutex mutex_;
  std::condition_variable da_cv_;
  bool da_ = false;
  std::thread macher_;
};

// A step of a test: n samples written (counting up), n of silence, or the
// place of n samples (counting up) that come later.
enum class Art { kProben, kStille, kSpaeter, kZuletzt };
struct Schritt {
  Art art;
  size_t n;
};

// The test's thread on one CPU while it lives, as a sink started from it
// sees a machine of one CPU.
class AufEinerCpu {
 public:
  AufEinerCpu() {
    sched_getaffinity(0, sizeof alle_, &alle_);
    cpu_set_t eine;
    CPU_ZERO(&eine);
    CPU_SET(sched_getcpu(), &eine);
    sched_setaffinity(0, sizeof eine, &eine);
  }
  ~AufEinerCpu() { sched_setaffinity(0, sizeof alle_, &alle_); }
  AufEinerCpu(const AufEinerCpu&) = delete;
  AufEinerCpu& operator=(const AufEinerCpu&) = delete;

 private:
  cpu_set_t alle_;
};

// Pieces of every size around the sink's buffer, silence between them and
// places kept for sound made elsewhere arrive in the file in the order they
// were written, complete once the sink is replaced: a short sound that never
// fills the buffer, a long one that goes through it many times, a text
// made ahead a word at a time, its last word still open when the file is
// closed, and long pauses. On one CPU the sink writes on the thread that
// gathers the pieces; on a machine with CPUs to spare, a thread of its own
// writes them.
TEST(WavSenkeTest, EveryPieceArrivesInOrder) {
  const size_t kGross = size_t{1} << 17;
  struct Fall {
    const char* name;
    std::vector<Schritt> schritte;
  };
  using enum Art;
  std::vector<Schritt> lang = {{kProben, 1},          {kStille, 3},   {kProben, kGross - 1},
                               {kProben, kGross + 5}, {kProben, 7},   {kStille, 3 * kGross + 11},
                               {kProben, kGross},     {kProben, 8192}};
  for (int i = 0; i < 50; ++i) lang.push_back({kProben, 8192});
  lang.push_back({kStille, 1});
  std::vector<Schritt> woerter = {{kSpaeter, 5}, {kSpaeter, kGross + 3}, {kProben, 2}};
  for (int i = 0; i < 400; ++i) {
    woerter.push_back({kStille, 4410});
    woerter.push_back({kSpaeter, 2000 + static_cast<size_t>(i) * 37 % 9000});
    woerter.push_back({kSpaeter, 700});
  }
  woerter.push_back({kStille, 4410});
  woerter.push_back({kZuletzt, 3000});
  const Fall faelle[] = {
      {"kurz", {{kProben, 1}, {kStille, 3}, {kProben, 4410}, {kStille, 100}, {kProben, 7}}},
      {"lang", lang},
      {"woerter", woerter},
      // Long pauses are holes in the file: in a row, before a sound and at
      // the very end, where the file must still have its full length.
      {"pausen",
       {{kStille, 5000},
        {kStille, 10},
        {kProben, 5},
        {kStille, 4096},
        {kSpaeter, 300},
        {kStille, 4095},
        {kProben, 1},
        {kStille, 70000},
        {kStille, 4410}}},
  };
  for (const bool eine_cpu : {true, false})
    for (const Fall& f : faelle) {
      SCOPED_TRACE(f.name);
      SCOPED_TRACE(eine_cpu ? "one CPU" : "all CPUs");
      std::optional<AufEinerCpu> cpu;
      if (eine_cpu) cpu.emplace();
      const std::string pfad = (std::filesystem::temp_directory_path() /
                                ("wav_test_" + std::to_string(getpid()) + ".wav"))
                                   .string();
      std::string fehler;
      ASSERT_TRUE(audio::OeffneWav(pfad, &fehler)) << fehler;

      std::vector<int16_t> erwartet;
      int16_t naechste = 1;
      for (const Schritt& s : f.schritte) {
        if (s.art == kStille) {
          audio::Senke().Stille(s.n);
          erwartet.insert(erwartet.end(), s.n, 0);
          continue;
        }
        std::vector<int16_t> stueck(s.n);
        for (auto& p : stueck) {
          p = naechste;
          naechste = static_cast<int16_t>(naechste % 30000 + 1);
        }
        erwartet.insert(erwartet.end(), stueck.begin(), stueck.end());
        if (s.art == kProben) {
          audio::Senke().Schreibe(stueck);
        } else {
          ASSERT_TRUE(audio::Senke().NimmtSpaeter());
          audio::Senke().Vormerken(
              s.n, std::make_shared<Lieferung>(std::move(stueck), s.art == kZuletzt));
        }
      }
      EXPECT_EQ(audio::Senke().Geschrieben(), erwartet.size());
      audio::SetzeSenke(nullptr);

      SF_INFO info{};
      const std::vector<int16_t> datei = LiesWav(pfad, &info);
      std::remove(pfad.c_str());
      EXPECT_EQ(info.samplerate, audio::Klangsenke::kRate);
      EXPECT_EQ(info.channels, 1);
      ASSERT_EQ(datei.size(), erwartet.size());
      size_t abweichung = 0;
      while (abweichung < datei.size() && datei[abweichung] == erwartet[abweichung]) ++abweichung;
      EXPECT_EQ(abweichung, datei.size()) << "first difference at sample " << abweichung;
    }
}

std::string WavPfad(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + "_" + std::to_string(getpid()) + ".wav"))
      .string();
}

// Sound made elsewhere that comes only when the test lets it: the sink's
// writing waits for it as for a file that takes nothing (a busy disk).
class Zurueckgehalten : public audio::Nachlieferung {
 public:
  explicit Zurueckgehalten(size_t n) : proben_(n, 7) {}
  void Faellig() override {}
  std::span<const int16_t> Proben() override {
    std::unique_lock sperre(mutex_);
    cv_.wait(sperre, [this] { return frei_; });
    return proben_;
  }
  void Freigeben() {
    {
      const std::lock_guard sperre(mutex_);
      frei_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::vector<int16_t> proben_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool frei_ = false;
};

bool taste_gedrueckt = false;

// A key that stops speech is seen while the sink waits for room for more
// sound: the call returns, and what it brought is still written in its
// place once the file takes sound again.
TEST(WavSenkeTest, AKeyStopsTheWaitForRoom) {
  const std::string pfad = WavPfad("wav_halt");
  std::string fehler;
  ASSERT_TRUE(audio::OeffneWav(pfad, &fehler)) << fehler;
  auto zurueck = std::make_shared<Zurueckgehalten>(100);
  audio::Senke().Vormerken(100, zurueck);
  taste_gedrueckt = true;
  audio::SetzeAbbruchpruefung([](bool) { return taste_gedrueckt; });
  // Far more pieces than may wait.
  const std::vector<int16_t> stueck(size_t{1} << 16, 3);
  auto schreiben = std::async(std::launch::async, [&] {
    for (int i = 0; i < 16; ++i) audio::Senke().Schreibe(stueck);
  });
  const bool zurueckgekehrt =
      schreiben.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  zurueck->Freigeben();
  schreiben.wait();
  audio::SetzeAbbruchpruefung(nullptr);
  EXPECT_TRUE(zurueckgekehrt) << "the key was not seen while the sink waited";
  audio::SetzeSenke(nullptr);

  SF_INFO info{};
  const std::vector<int16_t> datei = LiesWav(pfad, &info);
  std::remove(pfad.c_str());
  ASSERT_EQ(datei.size(), 100 + 16 * stueck.size());
  EXPECT_TRUE(std::all_of(datei.begin(), datei.begin() + 100, [](int16_t p) { return p == 7; }));
  EXPECT_TRUE(std::all_of(datei.begin() + 100, datei.end(), [](int16_t p) { return p == 3; }));
}

// A WAV file's sizes have 32 bits: at its limit the file is complete and
// true to its length, what came after is left out, and completing it says
// so (a file that wrapped its sizes would claim a fraction of its length);
// also where the limit falls into sound that comes later.
TEST(WavSenkeTest, FullFileStopsAtItsLimitAndSaysSo) {
  EXPECT_LE(audio::kWavHoechstens * 2 + 36, 0xFFFFFFFFull);
  EXPECT_GT((audio::kWavHoechstens + 1) * 2 + 36, 0xFFFFFFFFull);
  struct Fall {
    size_t grenze;
    bool voll;
    bool spaeter;
  };
  for (const Fall f : {Fall{1300, false, false}, Fall{1000, true, false}, Fall{1300, false, true},
                       Fall{1000, true, true}}) {
    SCOPED_TRACE(testing::Message() << f.grenze << (f.spaeter ? " later" : ""));
    const std::string pfad = WavPfad("wav_grenze");
    std::string fehler;
    ASSERT_TRUE(audio::OeffneWav(pfad, &fehler, f.grenze)) << fehler;
    const std::vector<int16_t> eins(600, 7), zwei(400, 9);
    audio::Senke().Schreibe(eins);
    audio::Senke().Stille(300);
    if (f.spaeter) {
      audio::Senke().Vormerken(zwei.size(), std::make_shared<Lieferung>(zwei, false));
    } else {
      audio::Senke().Schreibe(zwei);
    }
    EXPECT_EQ(audio::Senke().Geschrieben(), 1300u);
    EXPECT_EQ(audio::SenkeAbschliessen(&fehler), !f.voll);
    EXPECT_EQ(fehler.find("das WAV-Format endet bei 4 GiB") == 0, f.voll) << fehler;

    SF_INFO info{};
    const std::vector<int16_t> datei = LiesWav(pfad, &info);
    std::remove(pfad.c_str());
    std::vector<int16_t> erwartet = eins;
    erwartet.insert(erwartet.end(), 300, 0);
    erwartet.insert(erwartet.end(), zwei.begin(), zwei.end());
    erwartet.resize(std::min(erwartet.size(), f.grenze));
    EXPECT_EQ(datei, erwartet);
  }
}

// A program started while the file is open (the full screen's shell) must
// not hold it.
TEST(WavSenkeTest, FileIsClosedOnExec) {
  const std::string pfad = WavPfad("wav_cloexec");
  std::string fehler;
  ASSERT_TRUE(audio::OeffneWav(pfad, &fehler)) << fehler;
  int gefunden = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code f;
    if (std::filesystem::read_symlink(e.path(), f) != pfad) continue;
    ++gefunden;
    EXPECT_NE(::fcntl(std::stoi(e.path().filename().string()), F_GETFD) & FD_CLOEXEC, 0);
  }
  EXPECT_EQ(gefunden, 1);
  audio::SetzeSenke(nullptr);
  std::remove(pfad.c_str());
}

}  // namespace
